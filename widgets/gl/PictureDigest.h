#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/**
    One number for the values a picture is drawn from (FNV-1a over their bytes): two pictures
    drawn from the same values have the same digest, so that a frame is asked for only when the
    digest changed. Any thread; one owner.
*/
class PictureDigest
{
public:
    PictureDigest& add (juce::uint32 word)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_value ^= (word >> (8 * i)) & 0xff;
            m_value *= prime;
        }
        return *this;
    }

    PictureDigest& add (int value) { return add ((juce::uint32)value); }
    PictureDigest& add (bool value) { return add ((juce::uint32) (value ? 1 : 0)); }
    PictureDigest& add (juce::Colour colour) { return add (colour.getARGB()); }

    juce::uint64 value() const { return m_value; }

private:
    static constexpr juce::uint64 offsetBasis = 14695981039346656037ull;
    static constexpr juce::uint64 prime = 1099511628211ull;

    juce::uint64 m_value = offsetBasis;
};

} // namespace lumox
