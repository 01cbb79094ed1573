#pragma once

// Tests of the small editor widgets: mouse events at chosen points with modifiers, a listener
// that records what a control tells, and counting pixels of a colour in a screenshot.

#include "support/GlWindowTest.h"

#include "widgets/controls/OxJuceControl.h"
#include "widgets/gl/OxOglComponent.h"

#include <functional>

namespace lumox::testing::editorwidgets
{

/** A mouse event on the component at a local point, pressed at another, with modifiers. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position,
                                 juce::Point<int> downPosition, juce::ModifierKeys modifiers = {},
                                 bool dragged = false)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                             modifiers, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                             0.0f, &component, &component, now, downPosition.toFloat(), now, 1,
                             dragged);
}

/** What a control told: "begin", "end" and the values it sent, in order. */
struct ControlRecorder : OxJuceControl::Listener
{
    void controlValueChanged (OxJuceControl* control) override
    {
        events.add (juce::String (control->getValue(), 3));
    }
    void controlGestureBegin (OxJuceControl*) override { events.add ("begin"); }
    void controlGestureEnd (OxJuceControl*) override { events.add ("end"); }

    juce::StringArray events;
};

/** Pixels of an area of the component (in its local coordinates) close to a colour. */
inline int countPixels (GlWindowTest& test, const juce::Image& shot, juce::Rectangle<int> area,
                        juce::Colour colour, int tolerance = 4)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += closeTo (test.pixel (shot, {x, y}), colour, tolerance) ? 1 : 0;
    return n;
}

/** Pixels of an area brighter than the threshold. */
inline int brightPixels (GlWindowTest& test, const juce::Image& shot, juce::Rectangle<int> area,
                         float threshold = 0.6f)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test.pixel (shot, {x, y}).getBrightness() > threshold ? 1 : 0;
    return n;
}

/** A colour of any opacity, for stress runs. */
inline juce::Colour randomColour (juce::Random& random)
{
    return juce::Colour ((juce::uint32)random.nextInt()).withAlpha (random.nextFloat());
}

/** One of the component's text fonts, or (one time in five) none. */
inline OxJuceOglFont* randomFont (juce::Random& random, OxOglComponent& component)
{
    static const int sizes[] = {10, 11, 12, 14, 18, 20, 22, 24, 28};
    return random.nextInt (5) == 0 ? nullptr : component.getTextFont (sizes[random.nextInt (9)]);
}

/** Makes changes without pause for at least that long, until the component has drawn that
    many frames meanwhile and that many changes are made (a loaded machine draws and changes
    slowly; gives up after 30 s), letting the message loop run between every eighth and the next;
    answers how many frames were drawn. */
inline juce::int64 changeWhileFramesRun (OxOglComponent& component, int milliseconds,
                                         int minimumFrames, const std::function<void()>& change,
                                         int minimumChanges = 0)
{
    const juce::int64 framesBefore = component.getFrameCount();
    const juce::int64 start = juce::Time::currentTimeMillis();
    const auto drawn = [&] { return component.getFrameCount() - framesBefore; };
    for (int i = 0;; ++i)
    {
        const juce::int64 elapsed = juce::Time::currentTimeMillis() - start;
        if (elapsed >= 30000 ||
            (elapsed >= milliseconds && drawn() >= minimumFrames && i >= minimumChanges))
            break;
        change();
        component.requestFrame(); // frames come only when asked for
        if (i % 8 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return drawn();
}

} // namespace lumox::testing::editorwidgets
