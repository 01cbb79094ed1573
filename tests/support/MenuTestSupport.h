#pragma once

// Drop-down menu tests: a listener that records choices (and renames the control, as windows
// do), mouse events made by hand, and real pointer input at points of a component.

#include "support/GlWindowTest.h"

#include "widgets/menus/OxJuceMenuControl.h"
#include "widgets/menus/OxJuceMenuPopup.h"

#include <utility>
#include <vector>

namespace lumox::testing::menu
{

/** Records every choice and shows the chosen text as the control's name. */
struct ChoiceRecorder : OxJuceMenuControl::Listener
{
    void menuItemChosen (OxJuceMenuControl* control, const juce::String& text, int id) override
    {
        choices.emplace_back (text, id);
        control->setName (text);
    }

    std::vector<std::pair<juce::String, int>> choices;
};

/** A mouse event on the component at a local position, pressed at another. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<int> position,
                                      juce::Point<int> downPosition, bool dragged)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                             juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, downPosition.toFloat(), now, 1, dragged);
}

/** Moves the real pointer to a local point of the component. (Not "--sync": that waits for
    ever when the pointer is there already; the X server keeps the order of the moves and clicks
    anyway.) */
inline bool movePointer (juce::Component& component, juce::Point<int> local)
{
    const auto p = component.getScreenPosition() + local;
    return xdotool ({"mousemove", juce::String (p.x), juce::String (p.y)});
}

/** A real left click at a local point of the component. */
inline bool clickAt (juce::Component& component, juce::Point<int> local)
{
    return movePointer (component, local) && xdotool ({"click", "1"});
}

} // namespace lumox::testing::menu
