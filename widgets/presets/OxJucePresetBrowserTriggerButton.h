#pragma once

#include "widgets/controls/OxJucePopUpTriggerButton.h"
#include "widgets/presets/OxJucePresetBrowser.h"

#include <memory>

namespace lumox
{

class OxJuceOglFont;

/**
    The button that opens the preset browser in its pop-up frame. The browser is created at the
    first opening and lives as long as the trigger; every opening gives it the trigger's
    settings (close after choice, set-as-default, parameter range, category mask) and the
    frame's bounds. The pop-up's own Close button is off: the browser draws its own.

    Message thread.
*/
class OxJucePresetBrowserTriggerButton : public OxJucePopUpTriggerButton
{
public:
    explicit OxJucePresetBrowserTriggerButton (const juce::String& name);

    /** The browser leaves the editor's tree before it goes. */
    ~OxJucePresetBrowserTriggerButton() override;

    /** Creates the browser "OxJucePresetBrowsers" once, then copies the settings into it. */
    virtual void createBrowser();

    /** The ids a factory set load sets: first to end (exclusive). */
    virtual void setPresetParameterRange (int first, int end);

    /** The browser's font; an existing browser takes it and lays itself out again. */
    void setBrowserFont (OxJuceOglFont* font);

    /** Settings copied into the browser at every opening. */
    void setCloseAfterChoice (bool close) { m_closeAfterChoice = close; }
    void setShowSetAsDefault (bool show) { m_showSetAsDefault = show; }
    void setCategoryMask (int mask) { m_categoryMask = mask; }

    /** Null before the first opening. */
    OxJucePresetBrowser* getBrowser() const { return m_browser.get(); }

    /** The browser over the frame, listened to, in the browser font (the 11 px font when none
        is set). */
    void popupOpened() override;

    /** Hides the browser. */
    void popupClosed() override;

private:
    bool m_closeAfterChoice = false;
    bool m_showSetAsDefault = false;
    int m_firstParameter = 0;
    int m_endParameter = 3000;
    int m_categoryMask = -1;
    std::unique_ptr<OxJucePresetBrowser> m_browser;
    OxJuceOglFont* m_browserFont = nullptr;
};

} // namespace lumox
