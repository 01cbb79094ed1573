#pragma once

#include <cstdint>
#include <string>

namespace lumox::aax
{

/** How a parameter's value is spread over its range. */
enum class AaxTaper
{
    linear,
};

/** Continuous parameters move freely; discrete ones step through their number of steps. */
enum class AaxParameterType
{
    continuous,
    discrete,
};

/** The description of one parameter an effect registers, as plain data. */
struct AaxParameterInfo
{
    std::string identifier;
    std::string name;
    double defaultValue = 0.0;
    double minimum = 0.0;
    double maximum = 1.0;
    AaxTaper taper = AaxTaper::linear;
    /** The value is shown as a number with this many decimals. */
    int displayDecimals = 3;
    bool automatable = true;
    std::int32_t numberOfSteps = 0;
    AaxParameterType type = AaxParameterType::continuous;
};

} // namespace lumox::aax
