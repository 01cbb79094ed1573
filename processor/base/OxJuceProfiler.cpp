/*
 * Times recurring work and turns the results into a line of text. OxJuceProfilerScope calls
 * beginScope when constructed and endScope when destroyed; the start time and budget wait between
 * the two in plain members, which only works while one thread runs the item's scopes one after
 * another. endScope folds the result into atomics that describeItem can read from another thread.
 */
#include "processor/base/OxJuceProfiler.h"

#include <algorithm>

namespace lumox
{

namespace
{
void storeRelaxed (std::atomic<double>& target, double value)
{
    target.store (value, std::memory_order_relaxed);
}
} // namespace

OxJuceProfilerItem::OxJuceProfilerItem (const juce::String& name, bool showFrequency,
                                        ProfilerTimeSource clock)
    : m_showFrequency (showFrequency), m_name (name), m_clock (std::move (clock))
{
}

double OxJuceProfilerItem::now() const
{
    return m_clock ? m_clock() : juce::Time::getMillisecondCounterHiRes();
}

void OxJuceProfilerItem::beginScope (double periodMs)
{
    if (!isEnabled())
    {
        m_start = 0.0; // a scope begun before a disable must not be ended after a re-enable
        return;
    }
    m_start = now();
    m_period = periodMs;
}

void OxJuceProfilerItem::endScope()
{
    if (!isEnabled() || m_start == 0.0)
        return;
    // The old mean weighs 0.45 and the new sample 0.55: from 0, two durations of 10 ms give 5.5,
    // then 7.975.
    const double a = m_smoothing;
    const double b = 1.0 - a;
    const double d = now() - m_start;
    storeRelaxed (m_meanDuration, a * getMeanDuration() + b * d);
    storeRelaxed (m_maxDuration, std::max (getMaxDuration(), d));
    // A 5 ms run on a 10 ms budget is a ratio of 0.5; without a budget the ratios stay as they
    // are.
    if (m_period != 0.0)
    {
        const double r = d / m_period;
        storeRelaxed (m_meanRatio, a * getMeanRatio() + b * r);
        storeRelaxed (m_maxRatio, std::max (getMaxRatio(), r));
        m_period = 0.0;
    }
    updateInterval (m_start);
    m_start = 0.0;
}

void OxJuceProfilerItem::updateInterval (double start)
{
    const double a = m_smoothing;
    storeRelaxed (m_meanInterval, a * getMeanInterval() + (1.0 - a) * (start - m_previousStart));
    m_previousStart = start;
}

OxJuceProfiler::OxJuceProfiler (ProfilerTimeSource clock)
{
    // The order must match ItemIndex, because getItem uses those values as array positions.
    m_items.add (new OxJuceProfilerItem ("Processor_processBlock (vs sampleRate)", false, clock));
    m_items.add (new OxJuceProfilerItem ("Processor_timerCallback", false, clock));
    m_items.add (new OxJuceProfilerItem ("Editor_render", true, clock));
    m_items.add (new OxJuceProfilerItem ("Editor_updateGui", false, clock));
}

void OxJuceProfiler::setEnabled (bool on)
{
    m_enabled.store (on, std::memory_order_relaxed);
    // Scopes test only their item's flag, so each item needs its own copy.
    for (auto* item : m_items)
        item->setEnabled (on);
}

juce::String OxJuceProfiler::describeItem (const OxJuceProfilerItem& item)
{
    const bool hasRatio = item.getMaxRatio() != 0.0;
    const double mean = hasRatio ? item.getMeanRatio() : item.getMeanDuration();
    const double max = hasRatio ? item.getMaxRatio() : item.getMaxDuration();
    auto text = item.getName() + " " + juce::String (mean, 2) + " (" + juce::String (max, 2) + ")";
    // A mean interval of 20 ms reads as 50.0Hz; the zero test prevents a division by zero.
    if (item.showsFrequency() && item.getMeanInterval() != 0.0)
        text << ", freq = " << juce::String (1000.0 / item.getMeanInterval(), 1) << "Hz";
    return text;
}

OxJuceProfilerScope::OxJuceProfilerScope (OxJuceProfilerItem& item, double periodMs) : m_item (item)
{
    m_item.beginScope (periodMs);
}

OxJuceProfilerScope::~OxJuceProfilerScope()
{
    m_item.endScope();
}

} // namespace lumox
