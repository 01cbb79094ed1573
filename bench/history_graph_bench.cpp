// Frames of the history graph and the overview strip above it over a full day of history
// (8,640,000 values in each of the processor's five histories, written faster than real time)
// in a meter-sized window of 800 x 453 on the OpenGL software renderer: steady frames at a
// 24-hour span while values keep arriving, and the frames after a span change and after a
// resize, until the graph's and the strip's columns are complete again.
//
// Each iteration's time is the longest frame of what it measures; "max_ms" is the longest over
// all iterations, "interval_ms" the longest time between the starts of two frames (swap and
// pacing included), "frames" the frames an event took until the columns were complete, and
// "strip_ms" the longest time the strip's update thread took to complete its columns after an
// event.
// Needs a display: tests/support/with-display build/bench/history_graph_bench

#include "editor/graphs/OxHistoryGraph.h"
#include "editor/graphs/OxHistoryMacroGraph.h"
#include "processor/Lum1770Processor.h"
#include "support/GlTestWindow.h"
#include "support/TempSettingsRoot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr juce::int64 day = 8640000;
constexpr int windowWidth = 800;
constexpr int windowHeight = 453;
const juce::Rectangle<int> graphBounds{40, 170, 720, 240};
const juce::Rectangle<int> stripBounds{40, 110, 720, 50};

/** A loudness-like value: slow swells, a faster wobble and a step every few minutes. */
float levelAt (juce::int64 index, float base)
{
    const double t = (double)index / 100.0;
    const double swell = 8.0 * std::sin (t / 600.0) + 4.0 * std::sin (t / 37.0);
    const double step = ((index / 30000) % 3) * 4.0;
    return (float)(base + swell + step);
}

/** The times of frames: the first child marks the start, the overlay waits for the drawing
    to finish and marks the end. */
class FrameClock
{
public:
    struct Frame
    {
        double start;
        double end;
    };

    void frameStarted() { m_start = juce::Time::getMillisecondCounterHiRes(); }

    void frameEnded()
    {
        juce::gl::glFinish();
        const std::lock_guard<std::mutex> lock (m_lock);
        m_frames.push_back ({m_start, juce::Time::getMillisecondCounterHiRes()});
    }

    std::vector<Frame> take()
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        return std::exchange (m_frames, {});
    }

private:
    double m_start = 0.0;
    std::mutex m_lock;
    std::vector<Frame> m_frames;
};

class FrameStartMarker : public OxOglChildComponent
{
public:
    explicit FrameStartMarker (FrameClock& clock)
        : OxOglChildComponent ("Frame start"), m_clock (clock)
    {
    }
    void render (int) override { m_clock.frameStarted(); }

private:
    FrameClock& m_clock;
};

/** Longest frame and longest start-to-start interval of a list of frames. */
struct FrameFigures
{
    double longest = 0.0;
    double interval = 0.0;

    void add (const std::vector<FrameClock::Frame>& frames)
    {
        for (size_t i = 0; i < frames.size(); ++i)
        {
            longest = std::max (longest, frames[i].end - frames[i].start);
            if (i > 0)
                interval = std::max (interval, frames[i].start - frames[i - 1].start);
        }
    }
};

/** The meter processor with a full day of history, the window and the graph set up as the
    meter window sets it up. */
struct Fixture
{
    Fixture()
    {
        keepOpenGlDriverLoaded();
        for (juce::int64 i = 0; i < day; ++i)
        {
            const float momentary = levelAt (i, -23.0f);
            processor->momentaryHistory->setValue (i, momentary);
            processor->shortTermHistory->setValue (i, levelAt (i - 150, -23.0f));
            processor->truePeakHistory->setValue (i, momentary + 14.0f);
            processor->minVarianceHistory->setValue (i, momentary - 4.0f);
            processor->maxVarianceHistory->setValue (i, momentary + 3.0f);
        }
        for (juce::int64 i = 0; i < day; i += 50000)
            processor->invalidityTimeline->setRange (i, i + 3000, true);
        processor->storedValueTimeline->setRange (0, day, true);

        editor = std::make_unique<TestEditor> (*processor, windowWidth, windowHeight);
        editor->overlay = [this] { clock.frameEnded(); };
        window = std::make_unique<TestWindow> (
            *editor, juce::Rectangle<int> (40, 40, windowWidth, windowHeight), juce::Point<int>());
        marker.setBounds (0, 0, 1, 1);
        addWidget (*editor, editor->getOglComponent(), marker);
        graph.setBounds (graphBounds);
        addWidget (*editor, editor->getOglComponent(), graph);
        strip.setBounds (stripBounds);
        addWidget (*editor, editor->getOglComponent(), strip);
        configureGraph();
        configureStrip();
        editor->getOglComponent().setRenderingEnabled (true);
        waitUntilComplete();
    }

    ~Fixture()
    {
        editor->getOglComponent().stopRenderThread();
        OxOglTree::removeChild (strip);
        OxOglTree::removeChild (graph);
        OxOglTree::removeChild (marker);
    }

    void configureGraph()
    {
        auto& p = *processor;
        const juce::Colour zones[] = {juce::Colour (80, 80, 200), juce::Colour (60, 180, 60),
                                      juce::Colour (230, 230, 60), juce::Colour (240, 150, 40),
                                      juce::Colour (230, 50, 50)};
        graph.addTrace ("TP", nullptr, p.truePeakHistory.get(), false);
        graph.addTrace ("M", nullptr, p.momentaryHistory.get(), true);
        graph.addTrace ("S", nullptr, p.shortTermHistory.get(), true);
        graph.addTrace ("V", p.minVarianceHistory.get(), p.maxVarianceHistory.get(), true);
        graph.addValueTrace ("Int", p.integratedValue.get());
        graph.setTraceZones ("S", zones[0], -36.0, zones[1], -26.0, zones[2], -20.0, zones[3],
                             -14.0, zones[4]);
        graph.setTraceFill ("S", true, 0.5f);
        graph.setTraceFill ("V", true, 0.3f);
        graph.setTraceMarkAbove ("TP", true, -2.0);
        graph.setLevelRanges (-45.0, -9.0, -45.0, 3.0);
        graph.setBackgroundBands (zones[0].withAlpha (0.1f), -36.0, zones[1].withAlpha (0.1f),
                                  -26.0, zones[2].withAlpha (0.1f), -20.0,
                                  zones[3].withAlpha (0.1f), -14.0, zones[4].withAlpha (0.1f));
        graph.addTimelineBand (p.invalidityTimeline.get(),
                               juce::Colour (255, 190, 255).withAlpha ((juce::uint8)100), 0.01f,
                               true);
        graph.addTimelineBand (p.storedValueTimeline.get(),
                               juce::Colours::white.withAlpha ((juce::uint8)64), 0.01f, false);
        graph.setCurrentTimeColour (juce::Colour (177, 170, 25));
        graph.setTimeMode (1);
        graph.setCurrentTime ((double)day / 100.0);
        graph.setScrollMode (3);
        graph.setTimeSpan (48);
    }

    /** The strip with the meter's ranges, threshold and bands. */
    void configureStrip()
    {
        auto& p = *processor;
        strip.setHistoryGraph (&graph);
        tick();
        strip.setRanges (-45.0f, -8.0f, -45.0f, 6.0f);
        strip.setThreshold (-2.0f);
        strip.addTimelineBand (p.invalidityTimeline.get(),
                               juce::Colour (255, 190, 255).withAlpha ((juce::uint8)100), 0.01f,
                               true);
        strip.addTimelineBand (p.storedValueTimeline.get(),
                               juce::Colours::white.withAlpha ((juce::uint8)64), 0.01f, false);
    }

    /** What the window's tick gives the strip: the series the graph draws for the short-term
        and the true-peak histories (their column stores where those hold fewer points). */
    void tick()
    {
        strip.setSource (graph.getDisplayStore (processor->shortTermHistory.get()).get());
        strip.setOverSource (graph.getDisplayStore (processor->truePeakHistory.get()).get());
    }

    /** True when the strip has a computed column for every pixel. */
    bool stripComplete() const
    {
        const auto columns = strip.getColumns();
        return (int)columns.size() == strip.getWidth() &&
               std::none_of (columns.begin(), columns.end(),
                             [] (const auto& c) { return c.dirty; });
    }

    /** Runs the message loop until the graph's and the strip's columns are complete and two
        more frames are drawn; the frames since the last take, and false when it did not get
        there. The milliseconds the strip took go to stripMs. */
    bool waitUntilComplete (std::vector<FrameClock::Frame>* frames = nullptr,
                            double* stripMs = nullptr)
    {
        const double start = juce::Time::getMillisecondCounterHiRes();
        // The completeness flags tell of the last frame: one frame first, so that they tell of
        // what happened before this call.
        waitForFrames (editor->getOglComponent(), 1);
        const auto ticked = [this] (auto&& condition)
        {
            return runUntil (
                [this, &condition]
                {
                    tick();
                    return condition();
                },
                60000);
        };
        const bool stripDone = ticked ([this] { return stripComplete(); });
        if (stripMs != nullptr)
            *stripMs = juce::Time::getMillisecondCounterHiRes() - start;
        const bool complete = stripDone && ticked ([this] { return graph.areColumnsComplete(); }) &&
                              ticked ([this] { return stripComplete(); }) &&
                              waitForFrames (editor->getOglComponent(), 3);
        auto taken = clock.take();
        if (frames != nullptr)
            *frames = std::move (taken);
        return complete;
    }

    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Lum1770Processor> processor = std::make_unique<Lum1770Processor> (1);
    FrameClock clock;
    FrameStartMarker marker{clock};
    OxHistoryGraph graph{"History graph"};
    OxHistoryMacroGraph strip{"Macro graph"};
    std::unique_ptr<TestEditor> editor;
    std::unique_ptr<TestWindow> window;
};

std::unique_ptr<Fixture> theFixture;

/** Built by the first benchmark that runs, gone before JUCE's statics. */
Fixture& fixture()
{
    if (theFixture == nullptr)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void report (benchmark::State& state, const FrameFigures& figures, double frames,
             double stripMs = 0.0)
{
    state.counters["max_ms"] = figures.longest;
    state.counters["interval_ms"] = figures.interval;
    state.counters["frames"] = benchmark::Counter (frames, benchmark::Counter::kAvgIterations);
    state.counters["strip_ms"] = stripMs;
}

/** Frames at a 24-hour span while an audio thread appends values in real time. */
void BM_SteadyFrames24Hours (benchmark::State& state)
{
    auto& f = fixture();
    f.graph.setTimeSpan (48);
    f.waitUntilComplete();
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            for (juce::int64 i = day; !done.load(); ++i)
            {
                for (int h = 0; h < ExportableProcessorBase::numHistories; ++h)
                    f.processor->histories (h)->setValue (i, levelAt (i, -23.0f));
                f.graph.setCurrentTime ((double)i / 100.0);
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
    f.clock.take();
    std::vector<FrameClock::Frame> all;
    for (auto _ : state)
    {
        f.tick();
        waitForFrames (f.editor->getOglComponent(), 1);
        const auto taken = f.clock.take();
        FrameFigures one;
        one.add (taken);
        all.insert (all.end(), taken.begin(), taken.end());
        state.SetIterationTime (one.longest / 1000.0);
    }
    done = true;
    audio.join();
    FrameFigures figures;
    figures.add (all);
    report (state, figures, (double)all.size());
}

/** Runs the event once per iteration and measures the frames until the columns are complete
    again. */
template <typename Event> void measureEvents (benchmark::State& state, Event&& event)
{
    auto& f = fixture();
    FrameFigures figures;
    double frames = 0;
    double stripMs = 0.0;
    for (auto _ : state)
    {
        event (f);
        std::vector<FrameClock::Frame> taken;
        double ms = 0.0;
        if (!f.waitUntilComplete (&taken, &ms))
            state.SkipWithError ("columns not complete");
        FrameFigures one;
        one.add (taken);
        figures.add (taken);
        frames += (double)taken.size();
        stripMs = std::max (stripMs, ms);
        state.SetIterationTime (one.longest / 1000.0);
    }
    report (state, figures, frames, stripMs);
}

/** From a 24-hour span to the span of the argument: the frames after each change. */
void BM_SpanChangeFrom24Hours (benchmark::State& state)
{
    const int target = (int)state.range (0);
    measureEvents (state,
                   [target] (Fixture& f)
                   {
                       f.graph.setTimeSpan (48);
                       f.waitUntilComplete();
                       f.clock.take();
                       f.graph.setTimeSpan (target);
                   });
}

/** A resize of the window, the graph and the strip at the span of the argument: the frames
    after it. */
void BM_ResizeAtSpan (benchmark::State& state)
{
    fixture().graph.setTimeSpan ((int)state.range (0));
    fixture().waitUntilComplete();
    int step = 0;
    measureEvents (
        state,
        [&step] (Fixture& f)
        {
            const int grow = ++step % 2 == 0 ? 0 : 40;
            {
                const OxOglTree::ScopedLock tree (f.graph);
                f.window->setSize (windowWidth + grow, windowHeight + grow / 4);
                f.editor->setSize (windowWidth + grow, windowHeight + grow / 4);
                f.graph.setBounds (graphBounds.withWidth (graphBounds.getWidth() + grow));
                f.strip.setBounds (stripBounds.withWidth (stripBounds.getWidth() + grow));
            }
            f.editor->getOglComponent().setViewportDirty();
        });
}
} // namespace

BENCHMARK (BM_SteadyFrames24Hours)
    ->UseManualTime()
    ->Iterations (300)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SpanChangeFrom24Hours)
    ->Arg (0)
    ->Arg (5)
    ->Arg (25)
    ->UseManualTime()
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ResizeAtSpan)
    ->Arg (48)
    ->Arg (25)
    ->Arg (0)
    ->UseManualTime()
    ->Iterations (6)
    ->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    theFixture.reset();
    benchmark::Shutdown();
    return 0;
}
