/*
 * Prepares a speech signal that can be looped, and stores sample buffers as bare floats in the
 * machine's byte order, with no header.
 */
#include "Programme.h"

#include "support/SynthesizedSpeech.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace lumox::bench
{

std::vector<float> speechProgramme (int sampleRate)
{
    const auto speech = testing::synthesizeSpeech (
        "The meter follows the loudness of a programme as it changes. Some words are loud, "
        "others are quiet, and between the sentences there is a short pause.",
        {sampleRate});
    if (speech.empty() || speech[0].empty())
        return {};
    auto samples = speech[0];
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max (peak, std::abs (v));
    // Silence has no peak to scale by; dividing by zero would fill the signal with NaN.
    if (peak <= 0.0f)
        return {};
    for (float& v : samples)
        v /= peak;
    // Half a second of zeros, 24000 samples at 48 kHz, is the pause before the next repetition.
    samples.resize (samples.size() + (size_t)sampleRate / 2, 0.0f);
    return samples;
}

bool writeProgramme (const std::vector<float>& samples, const std::string& path)
{
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (samples.data()),
               (std::streamsize) (samples.size() * sizeof (float)));
    return (bool)out;
}

} // namespace lumox::bench
