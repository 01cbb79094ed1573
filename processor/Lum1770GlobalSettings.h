#pragma once

#include "processor/Lum1770ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>

namespace lumox
{

/** Machine-wide settings kept in the settings store (ids 9000..9036) and the editor's view state
    and triggers that live as long as one processor (ids 9100..9119). */
constexpr int firstGlobalSettingParamId = 9000;
constexpr int numGlobalSettings = 37;
constexpr int firstUiParamId = 9100;
constexpr int numUiParameters = 20;

/** Keeps the user-interface ids contiguous: no name, no key, default 0, no control. */
constexpr int reservedUiParamId = 9107;

/** How the value of a global or user-interface parameter reads as text. */
enum class GlobalTextRule
{
    routing51,            ///< 5.1 routing name of the resolved option, empty for 7.1 options
    routing71,            ///< 7.1 routing name of the resolved option, empty for 5.1 options
    frameRate,            ///< frame-rate name of the resolved code
    persistentMapVersion, ///< always "1"
    segmentStep,          ///< meter segment step, one decimal, then the relative unit name
    toggle,               ///< "Off" for exactly 0, else "On"
    logInterval,          ///< 36000^v / 10 seconds, two decimals
    offsetHours,          ///< round (23 v) as an integer
    offsetMinutesSeconds, ///< round (59 v) as an integer
    level,                ///< level in dB, two decimals
    rearWeight,           ///< rear-surround weight, one decimal, then "dB"
    windowSize,           ///< min (round (1000 v), 1000) as an integer
    twoDecimals,          ///< the raw value, two decimals
    meterControls,        ///< "LM" for 0, else "TP"
    alertControls,        ///< "Min" for 0, else "Max"
};

/** One row of the global or user-interface table. */
struct GlobalParameterInfo
{
    int id;
    const char* name; ///< display name
    const char* key;  ///< settings-store value name
    float defaultValue;
    GlobalTextRule textRule;
};

/** The 37 global settings in id order. Any thread. */
const std::array<GlobalParameterInfo, numGlobalSettings>& globalSettingsTable();

/** The 20 user-interface parameters in id order, the reserved id included. Any thread. */
const std::array<GlobalParameterInfo, numUiParameters>& uiParametersTable();

/** The row of a global or user-interface id, or nullptr for any other id. Any thread. */
const GlobalParameterInfo* findGlobalParameter (int id);

/** The display name; empty for ids outside both tables and for the reserved id. Any thread. */
juce::String globalParameterName (int id);

/** The settings-store value name; empty for ids outside both tables and for the reserved id.
    Any thread. */
juce::String globalParameterKey (int id);

/** The default stored value; 0 for ids outside both tables. Any thread. */
float globalParameterDefault (int id);

/** The display text of a value of a global or user-interface id; any other id reads as the value
    with two decimals. The context gives the routing option and frame-rate code resolved for the
    current layout (ids 9000 to 9002) and the gating mode's unit name (9004). Any thread. */
juce::String globalParameterText (int id, float value, const ParameterTextContext& context);

} // namespace lumox
