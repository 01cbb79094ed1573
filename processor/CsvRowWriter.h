#pragma once

#include "processor/ExportableProcessor.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "processor/logging/OxJuceLogger.h"

namespace lumox
{

/**
    Writes the CSV loudness log: one row per interval of the source's time, with the chosen
    columns, into the source's log file; a header line starts every new file and follows every
    change of the column set. Lines go to disk through the process-wide log thread.

    Message thread, or the thread of an offline pass between chunks.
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
    float getInterval() const { return m_interval; }
    void setColumnEnabled (int column, bool enabled);
    bool isColumnEnabled (int column) const;

    /** The path of the last row's file; empty before the first row. */
    const juce::String& getCurrentPath() const { return m_currentPath; }

private:
    void readValues();
    juce::String headerLine() const;
    juce::String rowLine();
    juce::String clipText (juce::uint32 mask);

    Source& m_source;
    juce::String m_currentPath;
    float m_interval = 10.0f;
    bool m_columnEnabled[numColumns];
    bool m_lastColumnEnabled[numColumns] = {};
    float m_values[numColumns] = {};
    juce::uint32 m_clipMask = 0;
    double m_rowStart = 0.0;
    bool m_firstRow = true;
    OxJuceLogger m_logger;

    JUCE_DECLARE_NON_COPYABLE (CsvRowWriter)
};

} // namespace lumox
