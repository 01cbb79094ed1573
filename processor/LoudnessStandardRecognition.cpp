/*
 * Works out which loudness standard the current settings amount to and formats relative levels to
 * go with it. Stored values are first gathered into a Settings snapshot; the input channel count
 * then gets the first say, and only up to six channels is the snapshot compared with the known
 * combinations. The resulting index selects the name, while the gating mode alone selects the
 * unit. Nothing is kept between calls.
 */
#include "processor/LoudnessStandardRecognition.h"

#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770ParameterTable.h"

#include <cmath>

namespace lumox::LoudnessStandardRecognition
{

namespace
{
constexpr int offsetParamId = 4;
constexpr int scaleParamId = 5;
constexpr int truePeakClipParamId = 6;
constexpr int gatingModeParamId = 8;

enum GatingMode
{
    ungated = 0,
    gate8Lu = 1,
    gate10Lk = 2,
    gate10Lu = 3,
    dialogueGated = 4,
};

constexpr int scaleEbu9 = 0;
constexpr int scaleEbu18 = 1;
constexpr int scaleBs1771 = 2;
constexpr int maxChannelsWithoutGameAudio = 6;
} // namespace

Settings readSettings (const ParameterValueLookup& valueOf, float shortTermSeconds)
{
    Settings settings;
    settings.gatingMode =
        ParameterValue::choiceIndex (valueOf (gatingModeParamId), numGatingModes - 1);
    settings.offsetDb = ParameterValue::levelDb (valueOf (offsetParamId));
    settings.scaleIndex = ParameterValue::choiceIndex (valueOf (scaleParamId), numMeterScales - 1);
    settings.truePeakClipDb = (float)ParameterValue::truePeakClipDb (valueOf (truePeakClipParamId));
    settings.shortTermSeconds = shortTermSeconds;
    return settings;
}

int matchLoudnessStandard (int gatingMode, int offsetDb, int scaleIndex, float truePeakClipDb,
                           float shortTermSeconds)
{
    const int m = gatingMode;
    const int o = offsetDb;
    const int s = scaleIndex;
    const float t = truePeakClipDb;
    const bool standardWindow = shortTermSeconds == 3.0f;
    // Exact float comparison works here because the clip level is a whole number of dB, which
    // float represents without error.
    const bool bs1771AtMinus2 = s == scaleBs1771 && t == -2.0f && standardWindow;
    const bool offsetZeroOr24 = o == 0 || o == -24;

    // Dialogue gating is decided first, so offset, scale, clip level and window have no influence
    // on it.
    if (m == dialogueGated)
        return standardDialogueDetection;
    if (m == gate8Lu && offsetZeroOr24 && bs1771AtMinus2)
        return standardAgcom;
    if (m == gate10Lk && offsetZeroOr24 && bs1771AtMinus2)
        return standardAtscA85;
    // With mode 2, offset 0, scale 2 and a 3 s window, the clip level alone decides: -2 has
    // already returned standardAtscA85, -1 gives standardAribTrB32.
    if (m == gate10Lk && o == 0 && s == scaleBs1771 && t == -1.0f && standardWindow)
        return standardAribTrB32;
    if (m == gate10Lu && (o == 0 || o == -23) && (s == scaleEbu9 || s == scaleEbu18) &&
        t == -1.0f && standardWindow)
        return standardEbuMode;
    if (m == ungated && o == 0 && bs1771AtMinus2)
        return standardItu1770;
    // Differs from the test before it only in the offset: 0 names standardItu1770, -24 names
    // standardItu1864.
    if (m == ungated && o == -24 && bs1771AtMinus2)
        return standardItu1864;
    return standardCustom;
}

int loudnessStandardIndex (const Settings& settings, int numInputChannels)
{
    if (numInputChannels > maxChannelsWithoutGameAudio)
        return standardGameAudio71;
    return matchLoudnessStandard (settings.gatingMode, settings.offsetDb, settings.scaleIndex,
                                  settings.truePeakClipDb, settings.shortTermSeconds);
}

juce::String loudnessStandardName (int index)
{
    return loudnessStandardNames[index];
}

bool usesLkUnits (int gatingMode)
{
    return gatingMode == ungated || gatingMode == gate10Lk || gatingMode == dialogueGated;
}

juce::String relativeUnitName (int gatingMode)
{
    return usesLkUnits (gatingMode) ? "LK" : "LU";
}

// With offset -24, a level of -24.04 is -0.4 tenths and rounds to negative zero; that compares
// equal to 0.0f, so the positive zero is printed.
juce::String formatRelativeLevel (float dB, int offsetDb)
{
    // A level just under the offset rounds to zero: "0.0", never "-0.0".
    const float relative = std::round ((dB - (float)offsetDb) * 10.0f) / 10.0f;
    return juce::String (relative == 0.0f ? 0.0f : relative, 1);
}

} // namespace lumox::LoudnessStandardRecognition
