#pragma once

// What the window benches play: a steady tone, or a moving programme of speech (synthesised on
// the spot by espeak-ng, converted by sox), whose level changes from syllable to syllable.

#include <string>
#include <vector>

namespace lumox::bench
{

/** Mono speech at the rate with its peak at 1, over and over with a pause between; empty when
    the tools are missing. */
std::vector<float> speechProgramme (int sampleRate);

/** Writes the samples as 32-bit floats to the file; false when it cannot. */
bool writeProgramme (const std::vector<float>& samples, const std::string& path);

} // namespace lumox::bench
