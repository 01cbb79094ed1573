#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace lumox
{

/** A clock in milliseconds; by default JUCE's high-resolution millisecond counter. */
using ProfilerTimeSource = std::function<double()>;

/**
    Timing of one recurring piece of work: smoothed and largest duration, the duration as a
    share of the work's time budget, and the smoothed time between starts.

    Written only by the thread that runs the work (through OxJuceProfilerScope) and read by the
    editor on the message thread without a lock, so a text may mix two measurements. The values
    the editor reads are relaxed atomics to keep those reads well defined.
*/
class OxJuceProfilerItem
{
public:
    /** An item that does not measure until enabled. Any thread. */
    OxJuceProfilerItem (const juce::String& name, bool showFrequency, ProfilerTimeSource clock);
    virtual ~OxJuceProfilerItem() = default;

    /** Starts or stops measuring; stopping keeps the values. Message thread. */
    void setEnabled (bool on) { m_enabled.store (on, std::memory_order_relaxed); }
    bool isEnabled() const { return m_enabled.load (std::memory_order_relaxed); }

    /** Marks the start of a measured scope with its time budget in ms (0 = none). Does nothing,
        and reads no clock, while disabled. Thread of the work. */
    void beginScope (double periodMs);

    /** Ends the scope begun last and folds its duration into the values. Does nothing, and
        reads no clock, while disabled or when no scope was begun. Thread of the work. */
    void endScope();

    const juce::String& getName() const { return m_name; }
    bool showsFrequency() const { return m_showFrequency; }
    float getSmoothing() const { return m_smoothing; }

    /** The values below: any thread, ms where a time. */
    double getMeanDuration() const { return m_meanDuration.load (std::memory_order_relaxed); }
    double getMaxDuration() const { return m_maxDuration.load (std::memory_order_relaxed); }
    double getMeanRatio() const { return m_meanRatio.load (std::memory_order_relaxed); }
    double getMaxRatio() const { return m_maxRatio.load (std::memory_order_relaxed); }
    double getMeanInterval() const { return m_meanInterval.load (std::memory_order_relaxed); }

private:
    double now() const;
    void updateInterval (double start);

    std::atomic<bool> m_enabled{false};
    const bool m_showFrequency;
    const float m_smoothing = 0.45f;
    const juce::String m_name;
    double m_start = 0.0; ///< 0 while no scope is open
    double m_previousStart = 0.0;
    std::atomic<double> m_meanDuration{0.0};
    std::atomic<double> m_meanRatio{0.0};
    std::atomic<double> m_meanInterval{0.0};
    std::atomic<double> m_maxDuration{0.0};
    std::atomic<double> m_maxRatio{0.0};
    double m_period = 0.0; ///< budget of the open scope, 0 = none
    const ProfilerTimeSource m_clock;
};

/**
    The processor's profiler: four items for the block processing, the timer work, the editor's
    OpenGL frame and the editor's refresh. Off until enabled; while off, measuring costs one
    flag test per scope.
*/
class OxJuceProfiler
{
public:
    enum ItemIndex
    {
        processBlockItem = 0,
        timerItem,
        editorRenderItem,
        editorUpdateGuiItem
    };

    /** The four items, all disabled, timed by the clock (JUCE's high-resolution millisecond
        counter when empty; a clock must never return 0). Any thread. */
    explicit OxJuceProfiler (ProfilerTimeSource clock = {});

    /** Sets the profiler's and every item's enabled flag. Message thread. */
    void setEnabled (bool on);
    bool isEnabled() const { return m_enabled.load (std::memory_order_relaxed); }

    int getNumItems() const { return m_items.size(); }

    /** The item at an ItemIndex. Any thread. */
    OxJuceProfilerItem& getItem (int index) { return *m_items[index]; }
    const OxJuceProfilerItem& getItem (int index) const { return *m_items[index]; }

    /** The overlay line of the item: name, then mean and largest ratio when the item has ever
        had a budget, otherwise mean and largest duration (2 decimals), then ", freq = <Hz>Hz"
        (1 decimal) for an item that shows its frequency once it has one. Message thread. */
    static juce::String describeItem (const OxJuceProfilerItem& item);

private:
    std::atomic<bool> m_enabled{false};
    juce::OwnedArray<OxJuceProfilerItem> m_items;
};

/**
    Measures the work of its own lifetime on one item: begins a scope on construction and ends
    it on destruction, also when the work is left by an exception. Thread of the work.
*/
class OxJuceProfilerScope
{
public:
    /** Begins a scope with the time budget in ms (block length for the block processing, 0 for
        work without a budget). */
    OxJuceProfilerScope (OxJuceProfilerItem& item, double periodMs);
    ~OxJuceProfilerScope();

    OxJuceProfilerScope (const OxJuceProfilerScope&) = delete;
    OxJuceProfilerScope& operator= (const OxJuceProfilerScope&) = delete;

private:
    OxJuceProfilerItem& m_item;
};

} // namespace lumox
