#pragma once

// Drag-control tests: film strips whose frames have colours of their own, converters of typed
// text, and the typed-entry window.

#include "support/EditorWidgetTestSupport.h"

#include "widgets/controls/OxJuceDragControl.h"

#include <functional>
#include <limits>

namespace lumox::testing::dragcontrol
{

/** The colour of frame i of a test film strip. */
inline juce::Colour frameColour (int frame)
{
    return juce::Colour::fromHSV ((float)frame / 12.0f, 1.0f, 1.0f, 1.0f);
}

/** A film strip of count frames of width x height, each filled with its frame colour; the
    dragging strip is darker. */
inline juce::Image filmStrip (int count, int width, int height, bool dragging = false)
{
    juce::Image image (juce::Image::ARGB, width, height * count, true);
    for (int i = 0; i < count; ++i)
        image.clear ({0, i * height, width, height},
                     dragging ? frameColour (i).darker (1.0f) : frameColour (i));
    return image;
}

/** Typed text as a plain number; "inf" and "nan" give those values. */
inline float numberFromText (const juce::String& text)
{
    if (text == "inf")
        return std::numeric_limits<float>::infinity();
    if (text == "nan")
        return std::numeric_limits<float>::quiet_NaN();
    return text.getFloatValue();
}

/** A drag control whose main texture a test may look at, and that calls onFocus from its
    focusGained. */
struct InspectableDragControl : OxJuceDragControl
{
    using OxJuceDragControl::OxJuceDragControl;
    juce::Colour shownColour() { return getMainTexture().getImage().getPixelAt (0, 0); }
    void focusGained (FocusChangeType) override
    {
        if (onFocus)
            onFocus();
    }
    std::function<void()> onFocus;
};

/** Presses at a local point, drags through the offsets from it in turn, and releases. */
inline void dragBy (OxJuceDragControl& control, std::initializer_list<juce::Point<int>> offsets,
                    juce::ModifierKeys mods = {})
{
    using editorwidgets::mouseAt;
    const juce::Point<int> press (5, 5);
    control.mouseDown (mouseAt (control, press, press, mods));
    juce::Point<int> last = press;
    for (auto offset : offsets)
    {
        last = press + offset;
        control.mouseDrag (mouseAt (control, last, press, mods, true));
    }
    control.mouseUp (mouseAt (control, last, press, mods));
}

} // namespace lumox::testing::dragcontrol
