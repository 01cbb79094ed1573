#include "processor/CsvRowWriter.h"

#include "processor/base/TimecodeTexts.h"

#include <cmath>
#include <cstdio>

namespace lumox
{

namespace
{
const char* const columnNames[CsvRowWriter::numColumns] = {
    "System Time",     "Timecode",        "Transport Time",   "S Loudness Min",
    "S Loudness Max",  "I Loudness",      "M Loudness Min",   "M Loudness Max",
    "Loudness Range",  "True Peak Max",   "True Peak Clip",   "Warning",
    "Momentary Alert", "ShortTerm Alert", "Integrated Alert", "LRA Alert"};

// Number formats of the columns; the time columns and the clip column are written otherwise.
const char* const columnFormats[CsvRowWriter::numColumns] = {
    "",         "",         "",     "%+07.2f,", "%+07.2f,", "%+07.2f,", "%+07.2f,", "%+07.2f,",
    "%+07.1f,", "%+07.1f,", "%1f,", "%1f,",     "%1f,",     "%1f,",     "%1f,",     "%1f,"};

juce::String formatNumber (const char* format, float value)
{
    char text[64];
    std::snprintf (text, sizeof (text), format, (double)value);
    return text;
}
} // namespace

CsvRowWriter::CsvRowWriter (Source& source) : m_source (source)
{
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

void CsvRowWriter::writeRow (float /*elapsedSeconds*/)
{
    if (!(m_interval > 0.0f))
        return;
    const double interval = m_interval;
    const double t = m_source.getCurrentTimeSeconds();
    auto slot = (juce::int64) (t / interval);
    if (t < 0.0)
        --slot;
    const double start = (double)slot * interval;
    if (m_firstRow)
    {
        m_rowStart = start - interval;
        m_firstRow = false;
    }
    if (start >= m_rowStart && start < m_rowStart + interval)
        return; // still the interval of the last row

    m_rowStart = start;
    m_currentPath = m_source.getLogFilePath();
    if (m_currentPath.isEmpty())
        return;
    m_logger.openFile (m_currentPath);
    bool header = !m_logger.hasFileOrPendingLines();
    for (int c = 0; c < numColumns; ++c)
    {
        header = header || m_columnEnabled[c] != m_lastColumnEnabled[c];
        m_lastColumnEnabled[c] = m_columnEnabled[c];
    }

    readValues();
    if (header)
        m_logger.writeLine (headerLine());
    m_logger.writeLine (rowLine());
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
    const double rowTime = offset + m_rowStart;
    juce::String line;
    for (int c = 0; c < numColumns; ++c)
    {
        if (!m_columnEnabled[c])
            continue;
        if (c == systemTimeColumn)
        {
            const auto now = juce::Time::getCurrentTime();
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
