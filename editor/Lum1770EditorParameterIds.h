/*
 * Gives fixed integer ids names as compile-time constants, so that callers need not repeat bare
 * numbers. The ids fall into two bands, 0 to 89 and 9004 to 9119, both with gaps. Namespace-scope
 * constexpr values have internal linkage, so several source files can include the header without
 * clashing definitions.
 */
#pragma once

/** The parameter ids the meter window reads and writes beyond its bound controls. */
namespace lumox::Lum1770EditorIds
{
constexpr int routingId = 0;
constexpr int ballisticsId = 3;
constexpr int offsetId = 4;
constexpr int scaleChoiceId = 5;
constexpr int truePeakClipId = 6;
constexpr int intPlayId = 7;
// The next id named is 13, so a run of splits counted up from here has room for four, 9 to 12.
constexpr int loudnessSplit1Id = 9;
constexpr int loudnessColour0Id = 13;
constexpr int truePeakSplit1Id = 18;
// Counting up from 22, a run of colours has room for seven ids before loudnessPeakHoldId at 29.
constexpr int truePeakColour0Id = 22;
constexpr int loudnessPeakHoldId = 29;
constexpr int truePeakPeakHoldId = 30;
constexpr int truePeakTempPeakHoldId = 31;
constexpr int showMReadoutId = 33;
constexpr int loudnessUpperId = 34;
constexpr int loudnessLowerId = 35;
constexpr int truePeakUpperId = 36;
constexpr int truePeakLowerId = 37;
constexpr int graphOpacityId = 38;
/** The alerts' minimum checks (39 to 42) and maximum checks (43 to 46). */
constexpr int firstAlertActiveId = 39;
// Four above firstAlertActiveId, so the same alert's two checks differ by 4: 40 pairs with 44.
constexpr int firstAlertActiveMaxId = 43;
// Eight ids, 47 to 54, fit before the periods start at 55.
constexpr int firstAlertLevelId = 47;
constexpr int firstAlertPeriodId = 55;
constexpr int maxDisplayId = 63;
constexpr int timeModeId = 78;
constexpr int historySpanId = 79;
constexpr int ratioId = 80;
constexpr int showGraphIntId = 81;
constexpr int showGraphTpId = 82;
constexpr int showGraphMId = 83;
constexpr int showGraphSId = 84;
constexpr int showGraphVId = 85;
constexpr int showMacroId = 86;
constexpr int showShowButtonsId = 87;
constexpr int meterConfigurationId = 88;
constexpr int preRollId = 89;
constexpr int segmentsId = 9004;
constexpr int offsetHoursId = 9007;
constexpr int offsetMinutesId = 9008;
constexpr int offsetSecondsId = 9009;
// Fifteen ids, 9010 to 9024, fit before showHistoryId.
constexpr int firstExportColumnId = 9010;
constexpr int showHistoryId = 9025;
constexpr int showDistributionId = 9026;
constexpr int globalResetId = 9027;
constexpr int integratingAutoTransportId = 9030;
constexpr int audioSuiteButtonsId = 9032;
constexpr int alwaysOnTopId = 9033;
constexpr int windowWidthId = 9034;
constexpr int windowHeightId = 9035;
constexpr int hideDialogWarningId = 9036;
constexpr int showMenuId = 9100;
constexpr int unitsId = 9109;
constexpr int meterControlsId = 9110;
constexpr int alertControlsId = 9111;
constexpr int showLoudnessId = 9113;
constexpr int showLoudnessAndTruePeakId = 9114;
constexpr int showTruePeakId = 9115;
constexpr int showOptionsId = 9116;
constexpr int trackTimeId = 9117;
constexpr int sizeModeId = 9118;
constexpr int hidePopupsId = 9119;
/** The history time mode that follows the timecode. */
constexpr int timeCodeMode = 2;
} // namespace lumox::Lum1770EditorIds
