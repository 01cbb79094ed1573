#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/*
    The meter's automatable parameters (ids 0 to 89): display names, persistent keys, defaults,
    value encodings, display texts, behaviour flags and the ids of the processor base's special
    roles. Everything here is constant and free of processor state: what a text needs from a
    running processor comes in through ParameterTextContext.

    The global settings (9000 to 9036) and user-interface parameters (9100 to 9119) are not in
    this table: the name, key and default functions answer empty texts and 0 for them, so the
    processor asks the global-settings table for those ranges. The flag functions and
    formatParameterValue do cover every id and every text rule shared by all ranges.
*/

constexpr int numAutomatableParameters = 90;

/** The parameter-map versions of this build (both maps). */
constexpr int lum1770ParamMapVersion = 1;
constexpr int lum1770PersistentParamMapVersion = 1;

/** The ids that carry the processor base's special roles. */
namespace ParameterRoleId
{
constexpr int showMenu = 9100;
constexpr int undo = 9101;
constexpr int redo = 9102;
constexpr int ab = 9103;
constexpr int aToB = 9104;
constexpr int presetNext = 9105;
constexpr int presetPrev = 9106;
constexpr int profiling = 9108;
constexpr int routing = 0;
constexpr int defaultRouting = 9000;   ///< layouts of up to six channels
constexpr int defaultRouting71 = 9001; ///< layouts of seven or eight channels
constexpr int frameRate = 1;
constexpr int defaultFrameRate = 9002;
constexpr int paramMapVersion = 2;
constexpr int persistentParamMapVersion = 9003;
constexpr int excluded = 9999; ///< the base's no-parameter id, kept
} // namespace ParameterRoleId

/** How a stored 0..1 value encodes its meaning. */
enum class ParameterEncoding
{
    choice,              ///< option index / 1000
    level,               ///< (dB + 70) / 190
    toggle,              ///< 0 or 1, off exactly at 0.0
    truePeakClip,        ///< (dBTP + 20) / 20
    holdTime,            ///< seconds / 10
    alertPeriod,         ///< index into alertPeriodSeconds / 38
    shortTermWindow,     ///< (seconds - 1) / 59
    automationLevel,     ///< (dB + 100) / 100
    colour,              ///< palette index / 1000
    historySpan,         ///< index into historySpanSeconds / 1000
    preRoll,             ///< half-seconds / 1000
    plain,               ///< the value itself
    logarithmicInterval, ///< ln (10 x seconds) / ln (36000)
    segmentStep,         ///< index into meterSegmentSteps / 9
};

/** How a value is shown as text. */
enum class ParameterTextRule
{
    onOff,           ///< "Off" at 0.0, else "On"
    twoDecimals,     ///< the raw value, "0.20"
    optionName,      ///< the option list's name at the read-back index
    levelDb,         ///< whole dB, "-23"
    offset,          ///< whole dB, "none" at 0
    relativeLevel,   ///< whole dB and the relative unit, "-26LU"
    truePeakClip,    ///< "-1dBTP"
    holdTime,        ///< "5.0s"
    alertPeriod,     ///< "Instant", "10s", "30m"
    maxDisplay,      ///< "M" at 0.0, else "S"
    shortTermWindow, ///< "3 sec"
    automationLevel, ///< "-100.00"
    historySpan,     ///< the span in whole seconds, "30"
    preRoll,         ///< min (round (1000 v), 1000), "6"
    routing,         ///< the name of the resolved routing option
    frameRate,       ///< the name of the resolved frame-rate code
    mapVersion,      ///< the build's parameter-map version, "1"
};

/** Behaviour flag bits of a parameter. */
namespace ParameterFlag
{
constexpr unsigned hiddenFromHost = 1u << 0;
constexpr unsigned notAutomatable = 1u << 1;
constexpr unsigned levelDb = 1u << 2;
constexpr unsigned excludedFromPresets = 1u << 3;
} // namespace ParameterFlag

/** One row of the parameter table. */
struct ParameterDefinition
{
    int id;
    const char* name; ///< display name, exact (some end with a blank)
    const char* key;  ///< persistent key
    float defaultValue;
    ParameterEncoding encoding;
    ParameterTextRule textRule;
    /** The option list of a choice, or nullptr: routing spans routing51Names and routing71Names
        (see routingOptionName), the meter configurations are the editor's. */
    const juce::StringArray* options;
    unsigned flags; ///< ParameterFlag bits
};

/** The rows of ids 0 to 89, row i holding id i. */
extern const ParameterDefinition lum1770Parameters[numAutomatableParameters];

/** The row of id, or nullptr for any id outside 0 to 89. Any thread. */
const ParameterDefinition* findParameterDefinition (int id);

/** The display name of id 0 to 89; an empty text for any other id. Any thread. */
juce::String parameterName (int id);

/** The persistent key of id 0 to 89; an empty text for any other id. Any thread. */
juce::String parameterKey (int id);

/** The built-in default of id 0 to 89; 0 for any other id. Any thread. */
float parameterDefault (int id);

/** Processor state that some texts show instead of the stored value. */
struct ParameterTextContext
{
    int routingOption = 100;              ///< resolved for the current channel count, 0 to 8
    int frameRateCode = 6;                ///< resolved timecode frame-rate code, 0 to 12
    juce::String relativeUnitName = "LU"; ///< "LU" or "LK", by gating mode
};

/** The display text of value under rule; options serve optionName. Any thread. */
juce::String formatParameterValue (ParameterTextRule rule, float value,
                                   const ParameterTextContext& context,
                                   const juce::StringArray* options = nullptr);

/** The display text of value for id 0 to 89; any other id shows value with two decimals (the
    caller answers the global and user-interface ranges from their own table). Any thread. */
juce::String parameterText (int id, float value, const ParameterTextContext& context);

/** False for 0, 1, 2, 89, 9034 and 9035; for the excluded id 9999 the answer is hostIsProTools;
    true for every other id. Any thread. */
bool parameterIsAutomatable (int id, bool hostIsProTools);

/** False for 0, 1, 2, 9034 and 9035; true for every other id. Any thread. */
bool parameterIsExposedToHost (int id);

/** True for the meter zone thresholds and scale ranges (9 to 12, 18 to 21, 34 to 37).
    Any thread. */
bool parameterIsLevelDb (int id);

/** True only for "History Time Mode" (78). Any thread. */
bool parameterIsExcludedFromPresets (int id);

/** Read-back of stored values by encoding. The indexed and whole-number read-backs stay within
    their range for any value, also one outside 0..1 or not a number. Any thread. */
namespace ParameterValue
{
/** round (1000 v), capped at lastIndex. */
int choiceIndex (float value, int lastIndex);

/** Whole dB from -70 to +120. */
int levelDb (float value);

/** Whole dBTP from -20 to 0. */
int truePeakClipDb (float value);

/** 10 v seconds. */
float holdTimeSeconds (float value);

/** Whole seconds from alertPeriodSeconds. */
int alertPeriodInSeconds (float value);

/** Whole seconds from 1 to 60. */
int shortTermWindowSeconds (float value);

/** 100 v - 100 dB, kept within -100..0. */
float automationLevelDb (float value);

/** Palette index 0 to 1000. */
int colourIndex (float value);

/** Whole seconds from historySpanSeconds. */
int historySpanInSeconds (float value);

/** Half-seconds 0 to 1000. */
int preRollHalfSeconds (float value);

/** 36000^v / 10 seconds. */
float logarithmicIntervalSeconds (float value);

/** LU from meterSegmentSteps. */
float segmentStep (float value);
} // namespace ParameterValue

} // namespace lumox
