/*
 * Keeps one preset browser for a pop-up trigger and shows or hides it as the pop-up opens and
 * closes. The settings are held here, so they can be set before a browser exists. The parameter
 * range and the font also go straight to an existing browser, while the other settings wait for
 * the next opening.
 */
#include "widgets/presets/OxJucePresetBrowserTriggerButton.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

OxJucePresetBrowserTriggerButton::OxJucePresetBrowserTriggerButton (const juce::String& name)
    : OxJucePopUpTriggerButton (name)
{
    setShowCloseButton (false);
}

OxJucePresetBrowserTriggerButton::~OxJucePresetBrowserTriggerButton()
{
    OxOglTree::destroy (m_browser);
}

void OxJucePresetBrowserTriggerButton::createBrowser()
{
    // An existing browser is kept, along with the editor it was given when it was made; the
    // setters below run either way.
    if (m_browser == nullptr)
        m_browser =
            std::make_unique<OxJucePresetBrowser> (this, getEditor(), "OxJucePresetBrowsers");
    m_browser->setCloseAfterChoice (m_closeAfterChoice);
    m_browser->setShowSetAsDefault (m_showSetAsDefault);
    m_browser->setParameterRange (m_firstParameter, m_endParameter);
    m_browser->setCategoryMask (m_categoryMask);
    m_browser->setNotice ({});
}

void OxJucePresetBrowserTriggerButton::setPresetParameterRange (int first, int end)
{
    m_firstParameter = first;
    m_endParameter = end;
    if (m_browser != nullptr)
        m_browser->setParameterRange (first, end);
}

void OxJucePresetBrowserTriggerButton::setBrowserFont (OxJuceOglFont* font)
{
    m_browserFont = font;
    if (m_browser == nullptr)
        return;
    m_browser->setFont (font);
    m_browser->layoutOptions();
}

void OxJucePresetBrowserTriggerButton::popupOpened()
{
    // Every opening copies the settings in, the first one creates the browser too.
    createBrowser();
    // The browser exists by now even without an editor, but the rest needs the editor's tree and
    // fonts.
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    m_browser->addListener (this);
    m_browser->setBounds (getFrame().getBounds());
    editor->addOglChild (*m_browser);
    m_browser->setFont (m_browserFont != nullptr ? m_browserFont
                                                 : editor->getOglComponent().getTextFont (11));
    m_browser->layoutOptions();
}

void OxJucePresetBrowserTriggerButton::popupClosed()
{
    // Hidden, not destroyed, so the next opening finds the same browser.
    if (m_browser != nullptr)
        m_browser->setVisible (false);
}

} // namespace lumox
