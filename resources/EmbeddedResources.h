#pragma once

// The pictures the plug-in draws, compiled into the library by the resource generator and found
// by name at run time; nothing is read from disk.
//
// Names end in "_png". Besides the fixed names, widgets compose names from a base name and a
// size or state suffix; the table holds these as well:
// - "<base>_png" of the nine-slice button sources ("ButtonVSmall", "ResizableButton", ...);
// - "<base>_S_png" (regular size mode) and "<base>_L_png" (large size mode) of the window's own
//   images: "SliderTriangle" (13 x 11, 26 x 22), "HistoryTrackTime" (14 x 20, 24 x 34),
//   "HistorySave" and "HistoryLoad" (24 x 17, 42 x 30);
// - "RadioLight<variant>_<size>_png" of the radio buttons' lights, variant "Green" or "Red",
//   size "S" or "L", each two frames stacked (off above on);
// - "MaxLabel_png", the 14 x 5 "MAX" sub-image of the maximum readouts' captions.

#include <cstdint>

namespace lumox
{

/**
    The name hash of the resource table: h := h * 31 + c for each byte c of the name up to its
    terminating zero, the byte taken as a signed 8-bit value, in wrapping unsigned 32-bit
    arithmetic. Any thread.
*/
constexpr std::uint32_t hashEmbeddedResourceName (const char* name)
{
    std::uint32_t hash = 0;
    for (; *name != 0; ++name)
        hash = hash * 31u + (std::uint32_t) (std::int32_t) (signed char)*name;
    return hash;
}

/**
    The bytes of the embedded file of exactly that name, with their count in size; null with size
    0 when the name is null, empty or not in the table. Any thread.
*/
const unsigned char* findEmbeddedResource (const char* name, int& size);

} // namespace lumox
