#pragma once

#include "engine/OxJuceObserver.h"
#include "widgets/gl/OxOglChildComponent.h"

#include <atomic>

namespace lumox
{

/**
    The base of the widgets that show a changing value read from a data source: the level
    meters and the meter window's history and distribution views. Owners set the source and the
    colour directly (message thread, the colour before the widget is shown or under its widget
    lock; the source at any time, as it is an atomic pointer); frames read them on the render
    thread.
*/
class OxJuceDynamicDisplay : public OxOglChildComponent
{
public:
    /** The component gets the name. Message thread. */
    explicit OxJuceDynamicDisplay (const juce::String& name) : OxOglChildComponent (name) {}

    /** The data source; null shows nothing. */
    std::atomic<OxJuceObserver*> source{nullptr};

    /** The display's colour. */
    juce::Colour colour{juce::Colours::black};
};

} // namespace lumox
