#pragma once

#include "platform/aax/AaxTypes.h"

namespace lumox
{

/** One channel configuration the plug-in offers: equal input and output channels. */
struct AaxChannelConfiguration
{
    int channels;
    aax::AAX_EStemFormat stemFormat;
};

constexpr int numAaxChannelConfigurations = 9;

/** One configuration per channel count from 1 to 8, then a second 7.1 in SDDS order. */
extern const AaxChannelConfiguration aaxChannelConfigurations[numAaxChannelConfigurations];

/** The channel count of a stem format; 0 for "none" and for any format the plug-in does not
    know. Any thread. */
int channelCountOfStemFormat (std::uint32_t stemFormat);

} // namespace lumox
