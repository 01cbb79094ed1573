#pragma once

#include "processor/LoudnessAnalysisAlgo.h"

namespace lumox
{

/** What the CSV row writer reads from a processor. Base is the processor base type. */
template <typename Base> class ExportableProcessor
{
public:
    virtual ~ExportableProcessor() = default;

    /** The engine adapter. Any thread. */
    virtual LoudnessAnalysisAlgo<Base>& getAlgorithm() = 0;

    /** The time of the current block for the CSV rows, in seconds. Message thread. */
    virtual double getCurrentTimeSeconds() = 0;

    virtual juce::String getLogFileName() = 0;

    /** Takes an instance slot once and names today's file after it. Message thread. */
    virtual void createLogFileName() = 0;

    virtual juce::String getLogFolder() = 0;

    /** Makes path the log folder: remembered in the settings store and created on disk.
        Returns false, reporting it in the process log, when the folder cannot be created or
        written; no rows are written then. Message thread. */
    virtual bool setLogFolder (const juce::String& path) = 0;

    /** Folder and file name joined; empty while either is unset or the folder is unusable. */
    virtual juce::String getLogFilePath() = 0;

    /** The alert states of the four measures: either check raised. Any thread. */
    virtual bool getMomentaryAlertState() = 0;
    virtual bool getShortTermAlertState() = 0;
    virtual bool getIntegratedAlertState() = 0;
    virtual bool getRangeAlertState() = 0;

    /** The timecode offset added to the CSV time columns, in seconds. Any thread. */
    virtual int getTimecodeOffsetSeconds() = 0;

    /** The timecode frame-rate code 0..12 of the CSV timecode column. */
    virtual int getTimecodeFrameRate() = 0;
};

} // namespace lumox
