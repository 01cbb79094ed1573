/*
 * Turns the passing of the source's time into CSV lines handed to a file logger. writeRow() first
 * asks enterRowInterval() whether a row is due, then either queues it through queueRow() or counts
 * it as lost. Within queueRow() the order matters: the file is opened, the header decision is
 * taken, readValues() fills m_values and m_clipMask, and only then does rowLine() format them. The
 * row's time comes from m_rowStart, which enterRowInterval() has just set. Losses from both paths
 * gather in noteLostRows() and reach the process log through reportLostRows().
 */
#include "processor/CsvRowWriter.h"

#include "processor/base/TimecodeTexts.h"

#include <cmath>
#include <cstdio>

namespace lumox
{

namespace
{
// The position in this table is the column number shared by columnFormats, m_values, the enabled
// flags and the Column enum, so a column can only be moved in all of them together.
const char* const columnNames[CsvRowWriter::numColumns] = {
    "System Time",     "Timecode",        "Transport Time",   "S Loudness Min",
    "S Loudness Max",  "I Loudness",      "M Loudness Min",   "M Loudness Max",
    "Loudness Range",  "True Peak Max",   "True Peak Clip",   "Warning",
    "Momentary Alert", "ShortTerm Alert", "Integrated Alert", "LRA Alert"};

// Number formats of the columns; the time columns and the clip column are written otherwise.
const char* const columnFormats[CsvRowWriter::numColumns] = {
    "",         "",         "",     "%+07.2f,", "%+07.2f,", "%+07.2f,", "%+07.2f,", "%+07.2f,",
    "%+07.1f,", "%+07.1f,", "%1f,", "%1f,",     "%1f,",     "%1f,",     "%1f,",     "%1f,"};

/** While rows go on being lost, at most one report a minute. */
constexpr juce::uint32 lossReportIntervalMs = 60000;

// The format brings its own trailing comma, so the caller adds none. "%+07.2f," pads with zeros to
// seven characters including the sign: -23.5 becomes "-023.50,". "%1f," keeps the default six
// decimals: 1 becomes "1.000000,".
juce::String formatNumber (const char* format, float value)
{
    char text[64];
    std::snprintf (text, sizeof (text), format, (double)value);
    return text;
}
} // namespace

CsvRowWriter::CsvRowWriter (Source& source) : m_source (source)
{
    // Columns 0 and 2 to 10 start enabled; the timecode, warning and four alert columns start
    // disabled.
    for (int c = 0; c < numColumns; ++c)
        m_columnEnabled[c] = c != timecodeColumn && c < warningColumn;
}

juce::String CsvRowWriter::columnName (int column)
{
    return column >= 0 && column < numColumns ? columnNames[column] : "";
}

void CsvRowWriter::setColumnEnabled (int column, bool enabled)
{
    if (column >= 0 && column < numColumns)
        m_columnEnabled[column] = enabled;
}

bool CsvRowWriter::isColumnEnabled (int column) const
{
    return column >= 0 && column < numColumns && m_columnEnabled[column];
}

juce::String CsvRowWriter::getCurrentPath() const
{
    // The copy is made under the lock because a juce::String must not be read while another thread
    // assigns to it.
    const juce::SpinLock::ScopedLockType lock (m_currentPathLock);
    return m_currentPath;
}

void CsvRowWriter::setCurrentPath (const juce::String& path)
{
    const juce::SpinLock::ScopedLockType lock (m_currentPathLock);
    m_currentPath = path;
}

void CsvRowWriter::writeRow (float /*elapsedSeconds*/)
{
    // The interval is used up here even if no row can be written below, so a lost row is not tried
    // again on the next call within it.
    if (!enterRowInterval())
        return;
    const juce::String path = m_source.getLogFilePath();
    // Compared before the stored path is replaced; queueRow() uses the result to tell whether its
    // remembered drop count belongs to this file.
    const bool samePath = path == getCurrentPath();
    setCurrentPath (path);
    if (path.isNotEmpty())
    {
        queueRow (path, samePath);
        return;
    }
    // No folder or file name: no row is due. A folder that cannot be written: the row is lost.
    const juce::String folder = m_source.getLogFolder();
    if (folder.isNotEmpty() && m_source.getLogFileName().isNotEmpty())
        noteLostRows (1, folder);
    reportLostRows (false);
}

bool CsvRowWriter::enterRowInterval()
{
    const double interval = m_interval.load();
    // Written as a negation so that a NaN interval is turned away along with zero and negative
    // ones, ahead of the division.
    if (!(interval > 0.0))
        return false;
    const double t = m_source.getCurrentTimeSeconds();
    // The cast rounds toward zero, so times below zero are moved down one slot. At an interval of
    // 10, a time of -3 gives slot -1 starting at -10, instead of sharing slot 0 with a time of 3.
    auto slot = (juce::int64) (t / interval);
    if (t < 0.0)
        --slot;
    const double start = (double)slot * interval;
    if (m_firstRow)
    {
        // Places the last row one interval back so that the test below lets the very first call
        // through.
        m_rowStart = start - interval;
        m_firstRow = false;
    }
    // With the last row at 20 and an interval of 10, a time of 27 still starts at 20 and is
    // skipped, while 31 (start 30) and 12 (start 10) both get a row.
    if (start >= m_rowStart && start < m_rowStart + interval)
        return false; // still the interval of the last row
    m_rowStart = start;
    return true;
}

void CsvRowWriter::queueRow (const juce::String& path, bool samePath)
{
    m_logger.openFile (path);
    // On a change of file the logger's present count becomes the baseline, so that earlier drops
    // are not counted as losses of this row.
    if (!samePath)
        m_droppedLinesSeen = m_logger.getDroppedLineCount();
    bool header = !m_logger.hasFileOrPendingLines();
    for (int c = 0; c < numColumns; ++c)
    {
        // The loop runs on after a difference is found, because the whole column set must be
        // remembered for the next row. The remembered set starts all off, so the first row gets a
        // header if any column is enabled.
        header = header || m_columnEnabled[c] != m_lastColumnEnabled[c];
        m_lastColumnEnabled[c] = m_columnEnabled[c];
    }

    readValues();
    if (header)
        m_logger.writeLine (headerLine());
    m_logger.writeLine (rowLine());

    // Lines the log thread had to drop since the last row (it keeps at most so many for a file
    // it cannot write) are rows lost as well.
    const int dropped = m_logger.getDroppedLineCount();
    // The logger's count is a running total: 7 now against 4 already seen means 3 newly lost.
    const int newlyDropped = dropped - m_droppedLinesSeen;
    m_droppedLinesSeen = dropped;
    if (newlyDropped > 0)
        noteLostRows (newlyDropped, path);
    reportLostRows (newlyDropped <= 0);
}

void CsvRowWriter::noteLostRows (int count, const juce::String& where)
{
    m_unreportedLost += count;
    m_lossLocation = where;
}

void CsvRowWriter::reportLostRows (bool kept)
{
    if (m_unreportedLost == 0)
    {
        // With nothing left to report, a kept row ends the loss period, so the next loss is
        // reported at once instead of waiting out the minute.
        m_lossReported = m_lossReported && !kept;
        return;
    }
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    // Held-back losses stay in m_unreportedLost. If every row is lost at a 10 s interval, the
    // first is reported alone and the report a minute later covers 6. The unsigned subtraction
    // stays right when the millisecond counter wraps.
    if (!kept && m_lossReported && now - m_lastLossReportMs < lossReportIntervalMs)
        return;
    juce::Logger::writeToLog ("CSV log: " + juce::String (m_unreportedLost) +
                              (m_unreportedLost == 1 ? " row" : " rows") + " lost, \"" +
                              m_lossLocation + "\" cannot be written");
    m_unreportedLost = 0;
    m_lossReported = !kept;
    m_lastLossReportMs = now;
}

void CsvRowWriter::readValues()
{
    auto& engine = *m_source.getAlgorithm().getEngine();
    using Slot = SLum1770ChannelMaster::ReaderSlot;
    engine.getShortTermLoudness();
    m_values[3] = engine.takeReaderSlot (Slot::shortTermMinSlot, 0);
    m_values[4] = engine.takeReaderSlot (Slot::shortTermMaxSlot, 0);
    m_values[5] = engine.getIntegratedLoudness();
    engine.getMomentaryLoudness();
    m_values[6] = engine.takeReaderSlot (Slot::momentaryMinSlot, 0);
    m_values[7] = engine.takeReaderSlot (Slot::momentaryMaxSlot, 0);
    m_values[8] = engine.getLoudnessRange();
    m_values[9] = engine.takeTruePeakMaxDb();
    m_clipMask = engine.takeClipMask (0);
    m_values[truePeakClipColumn] = (float)m_clipMask;
    // The order must match columns 12 to 15: momentary, short-term, integrated, range.
    const bool alerts[] = {m_source.getMomentaryAlertState(), m_source.getShortTermAlertState(),
                           m_source.getIntegratedAlertState(), m_source.getRangeAlertState()};
    for (int k = 0; k < 4; ++k)
        m_values[firstAlertColumn + k] = alerts[k] ? 1.0f : 0.0f;
}

juce::String CsvRowWriter::headerLine() const
{
    juce::String line;
    for (int c = 0; c < numColumns; ++c)
        if (m_columnEnabled[c])
            line << columnNames[c] << ",";
    return line;
}

juce::String CsvRowWriter::rowLine()
{
    const int offset = m_source.getTimecodeOffsetSeconds();
    // The row carries the start of its interval, not the moment of writing: at 12.4 s with an
    // interval of 10 and an offset of 3600, the time is 3610.
    const double rowTime = offset + m_rowStart;
    juce::String line;
    for (int c = 0; c < numColumns; ++c)
    {
        if (!m_columnEnabled[c])
            continue;
        if (c == systemTimeColumn)
        {
            const auto now = juce::Time::getCurrentTime();
            // Intervals of a minute or more leave out the seconds.
            line << (m_interval >= 60.0f
                         ? juce::String::formatted ("%02i:%02i,", now.getHours(), now.getMinutes())
                         : juce::String::formatted ("%02i:%02i:%02i,", now.getHours(),
                                                    now.getMinutes(), now.getSeconds()));
        }
        else if (c == timecodeColumn)
            line << formatTimecode (rowTime, m_source.getTimecodeFrameRate()) << ",";
        else if (c == transportTimeColumn)
            line << formatHms (rowTime) << ",";
        else if (c == truePeakClipColumn)
            line << clipText (m_clipMask) << ",";
        else
            line << formatNumber (columnFormats[c], m_values[c]);
    }
    return line;
}

// Bit b of the mask stands for channel b, named according to the current routing: mask 5 lists
// channels 0 and 2, each followed by a space, and mask 0 gives an empty text.
juce::String CsvRowWriter::clipText (juce::uint32 mask)
{
    const int routing = m_source.getAlgorithm().getEngine()->getRoutingOption();
    juce::String text;
    for (int b = 0; b < SLum1770ChannelMaster::numChannels; ++b)
        if ((mask & (1u << b)) != 0)
            text << channelRoleName (routing, b) << " ";
    return text;
}

} // namespace lumox
