#pragma once

// The typeface of the texts JUCE draws itself (typed entry) and measures (tab lengths).

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/** DejaVu Sans, which the project's scripts install. */
constexpr const char* systemTextTypefaceName = "DejaVu Sans";

/** The plain system text typeface at that height. Message thread. */
juce::Font systemTextFont (float height);

} // namespace lumox
