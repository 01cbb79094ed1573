#pragma once

#include "platform/aax/AaxEffectDescriptor.h"

namespace lumox::aax
{

/** Everything a module describes: its maker, its package and its effects. */
struct AaxCollection
{
    std::string manufacturerName;
    std::vector<std::string> packageNames;
    std::uint32_t packageVersion = 0;
    std::vector<AaxEffectDescriptor> effects;
};

} // namespace lumox::aax
