#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours and the text that several widgets share, built once when the library loads.
    Any thread. */
namespace lumox
{

/** The menu's dimming backdrop and the preset browser's: black at alpha 128. */
inline const juce::Colour colourBackdrop{(juce::uint8)0, 0, 0, (juce::uint8)128};

/** The menu panel and the selectors' and pop-up triggers' frames: (64, 64, 64) at alpha 240. */
inline const juce::Colour colourPanel{(juce::uint8)64, 64, 64, (juce::uint8)240};

/** The menu header's title: opaque white. */
inline const juce::Colour colourTitle{(juce::uint8)255, 255, 255, (juce::uint8)255};

/** The menu's text lines: (200, 200, 200). */
inline const juce::Colour colourMenuText{(juce::uint8)200, 200, 200, (juce::uint8)255};

/** Menu buttons when off and the pop-up triggers' buttons: (255, 128, 64) at alpha 100. */
inline const juce::Colour colourAccentDim{(juce::uint8)255, 128, 64, (juce::uint8)100};

/** Menu buttons when on: opaque (255, 128, 64). */
inline const juce::Colour colourAccent{(juce::uint8)255, 128, 64, (juce::uint8)255};

/** Borders, disabled rows and dimmed text and thumbs: opaque (128, 128, 128). */
inline const juce::Colour colourGrey{(juce::uint8)128, 128, 128, (juce::uint8)255};

/** Pressed buttons, the pop-up menu and the text entries: opaque (80, 80, 80). */
inline const juce::Colour colourFill{(juce::uint8)80, 80, 80, (juce::uint8)255};

/** Outlines and panel text: opaque (86, 86, 86). */
inline const juce::Colour colourOutline{(juce::uint8)86, 86, 86, (juce::uint8)255};

/** The resizers' middle line and the window's light lines: opaque (211, 211, 211). */
inline const juce::Colour colourLightGrey{(juce::uint8)211, 211, 211, (juce::uint8)255};

/** The radio buttons' labels and the window's labels: opaque (0, 116, 156). */
inline const juce::Colour colourLabelBlue{(juce::uint8)0, 116, 156, (juce::uint8)255};

/** The name of the component property that marks a tabbed component's page as its own to
    delete when the tabs are cleared or the tabbed component goes. */
inline constexpr const char* tabComponentIdPrefix = "deleteByTabComp_";

} // namespace lumox
