#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace lumox
{

/** Positions in `loudnessStandardNames`. */
enum LoudnessStandardIndex
{
    standardAgcom = 0,
    standardAtscA85 = 1,
    standardEbuMode = 2,
    standardItu1770 = 3,
    standardAribTrB32 = 4,
    standardItu1864 = 5,
    standardDialogueDetection = 6,
    standardCustom = 7,
    standardGameAudio71 = 8,
};

/** The meter does not ask for a loudness standard: it names the one its settings amount to, and
    the gating mode picks the unit name ("LK" or "LU") of relative levels. */
namespace LoudnessStandardRecognition
{
/** The settings the recognition compares, read back from the parameter values. */
struct Settings
{
    int gatingMode = 3;            ///< index of `gatingModeNames`, 0..4
    int offsetDb = 0;              ///< scale offset, whole dB
    int scaleIndex = 1;            ///< index of `meterScaleNames`, 0..5
    float truePeakClipDb = -1.0f;  ///< whole dBTP, -20..0
    float shortTermSeconds = 3.0f; ///< the engine's current short-term window
};

/** The stored value of an automatable parameter by id. */
using ParameterValueLookup = std::function<float (int id)>;

/** Reads mode (id 8), offset (4), scale (5) and true-peak clip (6) through valueOf; the window
    is the engine's, not the parameter's, since the engine follows the parameter a refresh late.
    Message thread. */
Settings readSettings (const ParameterValueLookup& valueOf, float shortTermSeconds);

/** The standard the settings match, or `standardCustom`; comparisons are exact. Any thread. */
int matchLoudnessStandard (int gatingMode, int offsetDb, int scaleIndex, float truePeakClipDb,
                           float shortTermSeconds);

/** `standardGameAudio71` for more than six input channels, whatever the settings; otherwise
    the match of the settings. Any thread. */
int loudnessStandardIndex (const Settings& settings, int numInputChannels);

/** The name at a `loudnessStandardNames` position; empty outside the list. Any thread. */
juce::String loudnessStandardName (int index);

/** True for "Ungated", "G10 LK" and "Dial LK"; false for "G8 LU" and "G10 LU". Any thread. */
bool usesLkUnits (int gatingMode);

/** "LK" or "LU" by the gating mode. Any thread. */
juce::String relativeUnitName (int gatingMode);

/** dB minus the offset, one decimal ("-1.0"). Any thread. */
juce::String formatRelativeLevel (float dB, int offsetDb);
} // namespace LoudnessStandardRecognition

} // namespace lumox
