/*
 * Raises the label's text with a fixed negative y offset.
 */
#include "widgets/meters/OxJuceOffsetLabel.h"

namespace lumox
{

OxJuceOffsetLabel::OxJuceOffsetLabel (const juce::String& name) : OxJuceLabel (name)
{
    setTextOffset ({0, -textRise});
}

} // namespace lumox
