#pragma once

namespace lumox
{
class OxJuceProcessorBase;

/** The 32-bit unique ID of the VST2 effect: "LVX2", plus 0x4000 for the 5.1 and 0x8000 for the
    7.1 layout. Any thread. */
int vst2UniqueId (int layoutChannelCount);

/** The VST2 effect and vendor version. */
constexpr int vst2Version = 2028;

} // namespace lumox
