#pragma once

#include "widgets/meters/OxJuceLabel.h"

namespace lumox
{

/** A label whose text sits 6 pixels higher: the captions under the settings controls. Message
    thread. */
class OxJuceOffsetLabel : public OxJuceLabel
{
public:
    static constexpr int textRise = 6;

    explicit OxJuceOffsetLabel (const juce::String& name);
};

} // namespace lumox
