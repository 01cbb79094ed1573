/*
 * Joins the window's menus with two picture buttons and passes clicks and double-clicks on to the
 * window. The window is both the menu model and the target of these actions, so it must outlive
 * the bar.
 */
#include "host/OrvexMenuBarComponent.h"

#include "host/MainHostWindow.h"

namespace lumox::host
{

OrvexMenuBarComponent::OrvexMenuBarComponent (MainHostWindow& window)
    : juce::MenuBarComponent (&window), m_window (window)
{
    setName ("MenuBarComponent");
    setBounds (0, 0, window.getWidth(), height);
    for (auto* button : {&m_restore, &m_quit})
    {
        // A button without a picture gets no parent and no listener, so it cannot appear or be
        // clicked.
        if (!button->hasPicture())
            continue;
        button->addListener (this);
        addChildComponent (button);
    }
    placeButtons();
    m_keepDrawing.startTimer (keepDrawingMs);
}

OrvexMenuBarComponent::~OrvexMenuBarComponent()
{
    // Ticks end before the bar is taken apart, as the timer repaints it through a reference.
    m_keepDrawing.stopTimer();
    replaceModel (nullptr);
}

// The old model is asked for its menu names, so it must still exist when it is replaced.
void OrvexMenuBarComponent::replaceModel (juce::MenuBarModel* model)
{
    if (auto* old = getModel(); old != nullptr && old != model)
    {
        juce::String names;
        for (const auto& name : old->getMenuBarNames())
            names << "\n    " << name;
        DBG ("Removing menu bar component: " << names);
    }
    setModel (model);
}

void OrvexMenuBarComponent::setFullScreenButtonsVisible (bool visible)
{
    m_restore.setVisible (visible && m_restore.hasPicture());
    m_quit.setVisible (visible && m_quit.hasPicture());
}

void OrvexMenuBarComponent::restoreWindowSize()
{
    m_window.leaveFullScreen();
}

void OrvexMenuBarComponent::resized()
{
    juce::MenuBarComponent::resized();
    placeButtons();
}

void OrvexMenuBarComponent::placeButtons()
{
    // Top-right corners at (width - 25, 4) and (width - 5, 4).
    m_restore.setTopRightPosition (getWidth() - 25, 4);
    m_quit.setTopRightPosition (getWidth() - 5, 4);
}

// Menu names sit side by side from the left, so their summed widths mark where they end. With
// widths 40 and 50, x = 89 is over a name and 90 is not. Without a model the sum is 0.
bool OrvexMenuBarComponent::isOverMenuName (int x)
{
    int right = 0;
    for (const auto& name :
         getModel() != nullptr ? getModel()->getMenuBarNames() : juce::StringArray())
        right += getLookAndFeel().getMenuBarItemWidth (*this, 0, name);
    return x < right;
}

void OrvexMenuBarComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (!isOverMenuName (event.getPosition().x))
        restoreWindowSize();
}

void OrvexMenuBarComponent::buttonClicked (juce::Button* button)
{
    if (button == &m_restore)
        restoreWindowSize();
    else if (button == &m_quit)
        m_window.saveAndQuit();
}

} // namespace lumox::host
