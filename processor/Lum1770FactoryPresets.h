#pragma once

#include "processor/base/ParameterRecord.h"

#include <array>

namespace lumox
{

/** Category bits of the read-only sets, by which the preset browser filters. */
constexpr juce::uint32 factoryPresetCategoryStandards = 1;
constexpr juce::uint32 factoryPresetCategoryDelivery = 2;

constexpr int numFactoryPresets = 27;

/** A read-only parameter set shipped with the meter: the values that a loudness standard or a
    broadcaster's delivery rules fix, and its category bits. Every id it does not name keeps the
    built-in default. */
struct FactoryPreset
{
    FactoryPresetDefinition definition;
    juce::uint32 category;
};

/** The factory presets in registration order, which is also their read-only set index. The data
    are compile-time constants shared by every processor of the process. Any thread. */
const std::array<FactoryPreset, numFactoryPresets>& factoryPresets();

} // namespace lumox
