/*
 * Two simple widgets draw what a test gives them, and the functions drive them from outside:
 * pointer input goes through xdotool, the message loop runs until its effects arrive, and the
 * virtual display is grabbed into an image. The comparison helpers then judge areas of such grabs
 * within a tolerance. runUntil is the waiting step beneath both waitForFrames and clickOn, so
 * those need the message thread. Text and colour change together under the widget lock.
 */
#include "support/GlTestWindow.h"

#include "widgets/gl/OxOglComponent.h"

#include <cstdint>
#include <dlfcn.h>
#include <thread>
#include <vector>

using namespace juce::gl;

namespace lumox::testing
{

void ColourBox::render (int)
{
    auto* owner = getOwner();
    owner->getRequestedState().colour = m_colour;
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
}

void TextLine::setTextAndColour (const juce::String& text, juce::Colour colour)
{
    // Held across both setters, so a thread that takes the same lock cannot meet the new text with
    // the old colour.
    const juce::ScopedLock sl (getWidgetLock());
    setText (text);
    setFontColour (colour);
}

void TextLine::render (int)
{
    if (checkPairs)
    {
        // The text "red" belongs with the colour red, and other texts with other colours. "red"
        // shown in blue gives true != false and counts as a mismatch, as does "blue" shown in red.
        const bool red = getText() == "red";
        if (red != (getFontColour() == juce::Colours::red))
            ++mismatches;
        // Zero mismatches prove something only when this count has risen.
        ++checks;
    }
    if (m_widthReference.isEmpty())
        drawString (getText(), getLocalBounds(), nullptr);
    else
        drawColouredText (getLocalBounds(), getText(), getFontColour(), getJustification(),
                          m_widthReference);
}

void keepOpenGlDriverLoaded()
{
    // The static makes the load happen once, and RTLD_NODELETE keeps the library mapped even after
    // a dlclose. Where the file does not exist the result is null and the call changes nothing.
    static void* const driver =
        dlopen ("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    juce::ignoreUnused (driver);
}

bool runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0. Time is looked at only between slices of the message loop.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

bool waitForFrames (OxOglComponent& component, int frames)
{
    // Counted from the frames drawn so far: at 100 frames, a wait for 3 ends at 103.
    const juce::int64 target = component.getFrameCount() + frames;
    // Frames come only when asked for: the wait asks for each.
    return runUntil (
        [&]
        {
            component.requestFrame();
            return component.getFrameCount() >= target;
        });
}

juce::Image takeScreenshot (const juce::String& name)
{
    const juce::File folder (LUMOX_SCREENSHOT_DIR);
    folder.createDirectory();
    const juce::File file = folder.getChildFile (name + ".png");
    // An import that writes nothing would otherwise leave the picture of an earlier run to be
    // loaded as the new one.
    file.deleteFile();
    juce::ChildProcess import;
    if (!import.start (juce::StringArray{"import", "-window", "root", file.getFullPathName()}))
        return {};
    import.waitForProcessToFinish (120000);
    return juce::ImageFileFormat::loadFrom (file);
}

void addWidget (OxJuceEditorBase& editor, juce::Component& parent, OxOglChildComponent& widget)
{
    widget.setEditor (&editor);
    OxOglTree::addChild (parent, widget);
}

bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command{"xdotool"};
    command.addArray (arguments);
    juce::ChildProcess process;
    if (!process.start (command))
        return false;
    // The exit code is read only once the process has finished; running past 10 s counts as
    // failure.
    return process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

bool moveTo (juce::Component& component)
{
    const auto centre = component.getScreenBounds().getCentre();
    // No --sync: it waits for a motion that never comes when the pointer is there already.
    return xdotool ({"mousemove", juce::String (centre.x), juce::String (centre.y)});
}

namespace
{
/** Notes when a click reached a component or one of its children. */
struct ClickSeen : juce::MouseListener
{
    void mouseDown (const juce::MouseEvent&) override
    {
        pressedAt = juce::Time::getMillisecondCounter();
    }
    void mouseUp (const juce::MouseEvent&) override { released = true; }

    /** Released, or pressed long enough ago that the release went elsewhere (a pop-up). */
    bool done() const
    {
        // A press at 1000 ms without a release counts as done from 1501 ms; 0 in pressedAt means
        // no press yet.
        return released ||
               (pressedAt != 0 && juce::Time::getMillisecondCounter() > pressedAt + 500);
    }

    juce::uint32 pressedAt = 0;
    bool released = false;
};
} // namespace

bool clickOn (juce::Component& component)
{
    ClickSeen click;
    // The click may delete the component, as a close button might. The pointer then turns null,
    // which ends the wait and skips the listener's removal.
    const juce::Component::SafePointer<juce::Component> target (&component);
    component.addMouseListener (&click, true);
    // A failed move sends no click, which would land wherever the pointer happens to be. The
    // result tells only that the input was sent, not that it arrived.
    const bool sent = moveTo (component) && xdotool ({"click", "1"});
    // A loaded machine delivers the click later than xdotool returns: wait for it, and for
    // what its handlers post, so that the caller sees the click's effect.
    if (sent)
        runUntil ([&] { return click.done() || target == nullptr; }, 5000);
    if (target != nullptr)
        target->removeMouseListener (&click);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return sent;
}

bool pressOn (juce::Component& component)
{
    // The button stays down until releaseButton is called.
    return moveTo (component) && xdotool ({"mousedown", "1"});
}

bool releaseButton()
{
    return xdotool ({"mouseup", "1"});
}

juce::MouseEvent mouseEventFor (juce::Component& component, juce::ModifierKeys modifiers,
                                bool dragged)
{
    // Serves as both the current and the pressed position, so even a dragged event has a drag
    // distance of zero.
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, centre, now, 1, dragged);
}

juce::Component* findComponent (juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        return &root;
    // Depth first: a match deep inside an earlier child wins over a later direct child.
    for (auto* child : root.getChildren())
        if (auto* found = findComponent (*child, name))
            return found;
    return nullptr;
}

bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Alpha is not compared. The channels are subtracted as int, so 10 - 12 gives -2 and does not
    // wrap.
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs (actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

namespace
{
/** The places (in the area) of the area's pixels that differ by more than a trace, the first
    `most` of them. */
std::vector<juce::Point<int>> differingPlaces (const juce::Image& a, juce::Rectangle<int> area,
                                               const juce::Image& b, juce::Point<int> placeInB,
                                               size_t most)
{
    constexpr int trace = 8;
    // With the area at (100, 50) and placeInB (10, 20) the offset is (-90, -30): pixel (105, 52)
    // of a is compared with (15, 22) of b and noted as place (5, 2).
    const auto offset = placeInB - area.getPosition();
    std::vector<juce::Point<int>> places;
    for (int y = area.getY(); y < area.getBottom() && places.size() < most; ++y)
        for (int x = area.getX(); x < area.getRight() && places.size() < most; ++x)
            if (!closeTo (a.getPixelAt (x, y), b.getPixelAt (x + offset.x, y + offset.y), trace))
                places.push_back (juce::Point<int> (x, y) - area.getPosition());
    return places;
}
} // namespace

int differingPixels (const juce::Image& a, juce::Rectangle<int> area, const juce::Image& b,
                     juce::Point<int> placeInB)
{
    return (int)differingPlaces (a, area, b, placeInB, SIZE_MAX).size();
}

juce::String whereTheyDiffer (const juce::Image& a, juce::Rectangle<int> area, const juce::Image& b,
                              juce::Point<int> placeInB)
{
    juce::StringArray listed;
    for (const auto place : differingPlaces (a, area, b, placeInB, 8))
        listed.add (
            place.toString() + " " +
            a.getPixelAt (area.getX() + place.x, area.getY() + place.y).toDisplayString (false) +
            " / " +
            b.getPixelAt (placeInB.x + place.x, placeInB.y + place.y).toDisplayString (false));
    // Empty when the areas match.
    return listed.joinIntoString ("; ");
}

juce::Colour blendOver (juce::Colour background, juce::Colour source)
{
    const float a = source.getFloatAlpha();
    // Background 40 under source 200 at alpha 0.2 gives 40 + 160 * 0.2 = 72. The result is opaque,
    // whatever the background's alpha.
    const auto mix = [a] (juce::uint8 bg, juce::uint8 src)
    { return (juce::uint8)juce::roundToInt (bg + (src - bg) * a); };
    return juce::Colour (mix (background.getRed(), source.getRed()),
                         mix (background.getGreen(), source.getGreen()),
                         mix (background.getBlue(), source.getBlue()));
}

} // namespace lumox::testing
