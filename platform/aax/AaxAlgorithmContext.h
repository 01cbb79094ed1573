#pragma once

#include <cstdint>

namespace lumox::aax
{

/**
    What the host hands the algorithm for one instance and one buffer, field by field in the order
    the component describes them: 0 the audio inputs, 1 the audio outputs (one buffer per channel
    of the component's stem formats), 2 the buffer length in samples, 3 the effect's private data,
    which the host fills through the effect parameters' ResetFieldData.
*/
struct AaxAlgorithmContext
{
    const float* const* audioInputs = nullptr;
    float* const* audioOutputs = nullptr;
    const std::int32_t* bufferLength = nullptr;
    void* privateData = nullptr;
};

/** The algorithm's process procedure: one call for a set of instances. Audio thread. */
using AaxProcessProc = void (*) (AaxAlgorithmContext* const instances[], std::int32_t count);

} // namespace lumox::aax
