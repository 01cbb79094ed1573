#pragma once

#include "platform/aax/AaxTypes.h"

namespace lumox::aax
{

/** What the host tells an effect about the instance it creates: the component's stem formats,
    the sample rate and the longest buffer it will process. */
struct AaxController
{
    std::uint32_t inputStemFormat = AAX_eStemFormat_Stereo;
    std::uint32_t outputStemFormat = AAX_eStemFormat_Stereo;
    double sampleRate = 48000.0;
    std::int32_t maxBufferLength = 1024;
};

} // namespace lumox::aax
