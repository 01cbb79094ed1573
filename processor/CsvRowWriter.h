#pragma once

#include "processor/ExportableProcessor.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "processor/logging/OxJuceLogger.h"

#include <atomic>

namespace lumox
{

/**
    Writes the CSV loudness log: one row per interval of the source's time, with the chosen
    columns, into the source's log file; a header line starts every new file and follows every
    change of the column set. Lines go to disk through the process-wide log thread.

    A row that cannot be kept (its folder cannot be written, or the log thread had to drop lines
    of a file it cannot write) is lost; the losses are told to the process log with their count:
    the first at once, then at most once a minute while they go on, and the rest when rows are
    kept again.

    Message thread, or the thread of an offline pass between chunks; the interval and the current
    path may be set and read on the message thread meanwhile.
*/
class CsvRowWriter
{
public:
    using Source = ExportableProcessor<OxJuceProcessorBase>;

    static constexpr int numColumns = 16;
    enum Column
    {
        systemTimeColumn = 0,
        timecodeColumn = 1,
        transportTimeColumn = 2,
        truePeakClipColumn = 10,
        warningColumn = 11,
        firstAlertColumn = 12,
    };

    explicit CsvRowWriter (Source& source);

    /** The header name of a column ("System Time" .. "LRA Alert"); empty outside 0..15. */
    static juce::String columnName (int column);

    /** Writes a row when the source's time has entered another interval, forwards or
        backwards, since the last row. elapsedSeconds is the analysed audio since the last tick
        (not used by the row itself). */
    void writeRow (float elapsedSeconds);

    void setInterval (float seconds) { m_interval = seconds; }
    float getInterval() const { return m_interval.load(); }
    void setColumnEnabled (int column, bool enabled);
    bool isColumnEnabled (int column) const;

    /** The path of the last row's file; empty before the first row. Any thread. */
    juce::String getCurrentPath() const;

private:
    /** True when the source's time has entered another row interval; it becomes the row's. */
    bool enterRowInterval();
    void queueRow (const juce::String& path, bool samePath);
    void setCurrentPath (const juce::String& path);
    void noteLostRows (int count, const juce::String& where);
    void reportLostRows (bool kept);
    void readValues();
    juce::String headerLine() const;
    juce::String rowLine();
    juce::String clipText (juce::uint32 mask);

    Source& m_source;
    juce::String m_currentPath;
    mutable juce::SpinLock m_currentPathLock;
    std::atomic<float> m_interval{10.0f};
    bool m_columnEnabled[numColumns];
    bool m_lastColumnEnabled[numColumns] = {};
    float m_values[numColumns] = {};
    juce::uint32 m_clipMask = 0;
    double m_rowStart = 0.0;
    bool m_firstRow = true;
    OxJuceLogger m_logger;
    int m_droppedLinesSeen = 0;       // the bound file's dropped lines counted as lost so far
    juce::int64 m_unreportedLost = 0; // rows lost since the last report
    juce::String m_lossLocation;      // what could not be written
    bool m_lossReported = false;      // a report was made since rows were last kept
    juce::uint32 m_lastLossReportMs = 0;

    JUCE_DECLARE_NON_COPYABLE (CsvRowWriter)
};

} // namespace lumox
