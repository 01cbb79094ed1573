#pragma once

#include "editor/graphs/ColumnRectMerger.h"
#include "editor/graphs/HistoryObservation.h"
#include "editor/graphs/HistoryReadout.h"
#include "editor/graphs/HistoryTimeGrid.h"
#include "editor/graphs/HistoryTimeMapping.h"
#include "editor/graphs/HistoryTimeText.h"
#include "editor/graphs/HistoryTimelineBand.h"
#include "editor/graphs/HistoryTrace.h"
#include "editor/graphs/HistoryViewState.h"
#include "processor/stores/OxHistoryData.h"
#include "processor/stores/OxHistoryValue.h"
#include "processor/stores/RunLengthEncoding.h"
#include "widgets/meters/OxJuceDynamicDisplay.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace lumox
{

class OxJuceOglFont;

/**
    The scrolling time graph of the measurement history: loudness and true-peak traces over a
    chosen span, filled bands, value bars, level and time grids with labels, background bands,
    timeline bands, marks, the current-time line and a hover readout.

    Traces are drawn from per-pixel column stores (HistoryColumnStore) that frames fill from the
    sources' changed index ranges; drawing never reads the full-rate histories beyond what a
    frame's changes and the shown stretch need.

    Threads and locks:
    - Observer callbacks (audio thread) only widen a trace's dirty range under its spin lock and
      set atomics (the newest time, a trace's rebuild flag); they never take the widget lock, so
      they never wait behind a frame.
    - Frames (render thread) run render under the widget lock; the spin locks of the dirty
      ranges and of the column store pointers are held by them only for a take or a swap.
    - Configuration, mouse handling and the getters run on the message thread; every one that
      touches what frames read holds the widget lock (waiting for at most one frame).
      getDisplayStore and setCurrentTime do not wait for frames.
*/
class OxHistoryGraph : public OxJuceDynamicDisplay, public OxHistoryData::Observer
{
public:
    static constexpr int maxTraces = 16;
    /** Width of the boxes that level and time labels are right-aligned in. */
    static constexpr int labelBoxWidth = 36;
    /** Time labels sit this far below the graph's bottom edge. */
    static constexpr int timeLabelGap = 6;
    /** Right level labels start this far left of the right edge. */
    static constexpr int rightLabelInset = 50;
    /** Pixel size of the owner's font used while no label font is set. */
    static constexpr int defaultLabelFontSize = 11;
    /** Milliseconds a frame spends filling column stores beyond their changes. */
    static constexpr double fillMillisecondsPerFrame = 8.0;

    /** What the last frame showed, for labels, the readout, marks and the overview strip. */
    struct DrawnView
    {
        double currentTime = 0.0;
        double viewStart = 0.0;
        double viewEnd = 0.0;
        double dataStart = 0.0;
        double dataEnd = 0.0;
    };

    /** A time label of the last frame: the column of its major line and its text. */
    struct TimeLabel
    {
        int x;
        juce::String text;
    };

    /** Message thread. */
    explicit OxHistoryGraph (const juce::String& name);
    /** Stops observing every source. Message thread, after the graph left its window's tree. */
    ~OxHistoryGraph() override;

    //==============================================================================
    // Traces. Message thread.

    /** A trace drawn from the lowest values of `lowerSource` and the highest of `upperSource`
        per column (either may be null), on the left (loudness) or right (true-peak) axis: line
        width 2, no fill. A new name is appended (at most maxTraces); an existing one is replaced
        in place with these defaults, and observation moves to the new sources. */
    void addTrace (const juce::String& name, OxHistoryData* lowerSource, OxHistoryData* upperSource,
                   bool leftAxis);

    /** A trace that shows only a value holder, as a horizontal bar on the left axis. */
    void addValueTrace (const juce::String& name, OxHistoryValue* valueHolder);

    /** The trace's colours in its five level zones: colour0 below level0, colour1 from level0
        to level1, … colour4 from level3 up. */
    void setTraceZones (const juce::String& name, juce::Colour colour0, double level0,
                        juce::Colour colour1, double level1, juce::Colour colour2, double level2,
                        juce::Colour colour3, double level3, juce::Colour colour4);
    /** Back to white alpha 100 in one zone. */
    void resetTraceZones (const juce::String& name);

    void setTraceVisible (const juce::String& name, bool visible);
    void setTraceInReadout (const juce::String& name, bool inReadout);
    /** Fill between the lower and upper columns (down to the bottom for a trace without lower
        source), in the zone colours times `alpha`. */
    void setTraceFill (const juce::String& name, bool fill, float alpha);
    void setTraceLineWidth (const juce::String& name, int width);
    /** 0 for a trace the graph does not have. */
    int getTraceLineWidth (const juce::String& name) const;
    /** Red points where the upper columns exceed the level, drawn also while the trace's
        lines are hidden. */
    void setTraceMarkAbove (const juce::String& name, bool mark, double level);
    /** Red points where the lower columns are below the level, likewise. */
    void setTraceMarkBelow (const juce::String& name, bool mark, double level);

    //==============================================================================
    // Levels, grid and background. Message thread.

    /** The left (loudness) and right (true-peak) axes' ranges, bottom to top. */
    void setLevelRanges (double leftMin, double leftMax, double rightMin, double rightMax);
    void setLeftGridLevels (const juce::Array<double>& levels);
    /** Added to the left grid levels' and the background bands' places (not their labels). */
    void setGridLevelOffset (int offset);
    /** The font of level labels, time labels and the readout; null: the owner's 11-pixel
        font. */
    void setLabelFont (OxJuceOglFont* font);
    /** Which labels are drawn: left levels (initially on), right levels (off), times (on). */
    void setLabelsShown (bool leftLevels, bool rightLevels, bool times);
    /** Five background bands between four levels of the left axis (turns the bands on). */
    void setBackgroundBands (juce::Colour colour0, double level0, juce::Colour colour1,
                             double level1, juce::Colour colour2, double level2,
                             juce::Colour colour3, double level3, juce::Colour colour4);

    //==============================================================================
    // Time. Message thread, unless noted.

    /** A span of the table (HistorySpans), keeping the scroll mode's anchor in place. */
    void setTimeSpan (int index);
    int getTimeSpan() const;
    double getTimeSpanSeconds() const;

    /** 0 "System", 1 "Elapsed", 2 "Time Code". */
    void setTimeMode (int mode);
    int getTimeMode() const;

    /** HistoryViewState::ScrollMode. */
    void setScrollMode (int mode);
    int getScrollMode() const;

    /** Manual scrolling towards the view end `seconds`; moveNow jumps there. */
    void setManualPosition (double seconds, bool moveNow);

    /** Added to times in "Time Code" labels. */
    void setTimecodeOffset (int hours, int minutes, int seconds);

    /** The processor's current position on the history timeline. Any thread. */
    void setCurrentTime (double seconds) { m_currentTime.store (seconds); }

    /** The current-time line's colour; fully transparent (the start) draws no line. */
    void setCurrentTimeColour (juce::Colour colour);
    juce::Colour getCurrentTimeColour() const;

    //==============================================================================
    // Marks and timeline bands. Message thread.

    /** A mark at the time, kept in ascending order. */
    void addMark (double seconds);
    void clearMarks();
    juce::Array<double> getMarks() const;

    /** Marks the stretches where the timeline has `value`; positions times secondsPerIndex are
        seconds. Drawn behind the traces unless told otherwise. */
    void addTimelineBand (RunLengthEncoding* timeline, juce::Colour colour, float secondsPerIndex,
                          bool value, bool behindTraces = true);

    //==============================================================================
    // What frames show. Message thread (any thread for getDisplayStore).

    /** The series the graph draws for a store: the column store of the first trace that has it
        as a source (lower before upper) when that store's rate is below the source's; else the
        store itself. The reference stays valid however frames rebuild their columns. */
    OxHistoryData::Ptr getDisplayStore (OxHistoryData* store) const;

    DrawnView getDrawnView() const;
    std::vector<TimeLabel> getTimeLabels() const;
    std::vector<HistoryTimeGrid::Line> getGridLines() const;
    /** Where the last frame drew the readout box; empty while it is hidden. */
    juce::Rectangle<int> getReadoutBounds() const;
    /** Pixels per second of the current width and span. */
    double getPixelsPerSecond() const;
    /** True when every trace's columns hold all they should (fills spread over frames). */
    bool areColumnsComplete() const { return m_columnsComplete.load(); }
    /** The row of a level on an axis at the current height: (1 - (v - min) / (max - min)) x
        height, truncated; the bottom row's end (the height) while the axis spans nothing. */
    int rowOf (double level, bool leftAxis) const;

    //==============================================================================
    // OxOglChildComponent. Render thread, under the widget lock.
    void render (int milliseconds) override;

    /** A frame would show something new: columns still to fill, a series to rebuild, data
        that changed inside the view, or the view or the current time's line moved by a pixel;
        the last three not sooner than a column's time (at most slowestMoveMs) after the last
        frame. Message thread. */
    bool wantsFrame() override;
    static constexpr double slowestMoveMs = 100.0;

    /** The bounds with the time labels below them, which reach a label box left of the left
        edge, and the widest trace line's width beyond the other edges. Any thread. */
    juce::Rectangle<int> getDrawnArea() const override;

    // Mouse. Message thread.
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    //==============================================================================
    // OxHistoryData::Observer. Any thread (the audio thread), without the widget lock.
    void historyDataChanged (OxHistoryData* data, juce::int64 first, juce::int64 count) override;
    void historyDataDestroyed (OxHistoryData*) override {}
    void historyRangeChanged (OxHistoryData*) override {}
    void historyRateChanged (OxHistoryData* data) override;
    void historyDataCleared (OxHistoryData* data) override;

private:
    struct Axis
    {
        double min;
        double max;
    };

    /** The traces published to the observer callbacks. */
    int numTraces() const { return m_numTraces.load (std::memory_order_acquire); }
    HistoryTrace* findTrace (const juce::String& name) const;
    /** Calls change (trace) under the widget lock when the trace exists. */
    template <typename Change> void changeTrace (const juce::String& name, Change&& change);
    void replaceSources (HistoryTrace& trace, OxHistoryData* lower, OxHistoryData* upper);
    void markRebuild (const OxHistoryData* data);
    HistoryViewState::Targets followTargets() const;

    // Frame steps (OxHistoryGraphRender.cpp).
    void updateDataRange();
    void updateColumns();
    HistoryColumnStore::Range shownRange (const OxHistoryData& source) const;
    void updateRows();
    HistoryTimeGrid::View gridView() const;
    HistoryTimeText::Context timeTextContext() const;
    OxJuceOglFont* labelFont() const;
    int rowOnAxis (double level, const Axis& axis) const;
    Axis axisOf (bool leftAxis) const { return leftAxis ? m_leftAxis : m_rightAxis; }

    void drawBackground();
    void drawTimelineBands (bool behindTraces);
    /** Whether a changed range of the store lies inside the last frame's view (a column either
        side) and, unless a column's time has passed since that frame (columnPassed), reaches
        beyond the column where the drawn data ended. */
    bool changedInView (const OxHistoryData* source, const HistoryDirtyRange& dirty,
                        bool columnPassed) const;
    void drawTrace (HistoryTrace& trace);
    void readColumns (const HistoryColumnStore& columns, std::vector<float>& values) const;
    void drawFill (const HistoryTrace& trace);
    void drawLine (const HistoryTrace& trace, const std::vector<float>& values);
    /** One quad inside a glBegin (GL_QUADS) batch. */
    void fillQuad (juce::Rectangle<int> r, juce::Colour colour);
    void drawValueBar (const HistoryTrace& trace);
    void drawMarkers (const HistoryTrace& trace);
    /** Points at the level's row in the columns whose value passes the test. */
    void drawMarkerRow (const HistoryTrace& trace, const HistoryColumnStore& columns,
                        const std::vector<float>& values, double level, bool above);
    void drawLevelGrid();
    void drawLevelLabels (const juce::Array<double>& levels, bool leftAxis, int x, int offset);
    void drawTimeGrid();
    void drawMarksAndCurrentTime();
    void drawReadout();
    void drawReadoutMarker (juce::Colour colour, int x, int row);
    void fillRect (juce::Rectangle<int> r, juce::Colour colour);
    void drawText (juce::Rectangle<int> area, const juce::String& text, int justification,
                   juce::Colour colour);

    HistoryObservation m_observation{*this};
    std::array<std::unique_ptr<HistoryTrace>, maxTraces> m_traces;
    std::atomic<int> m_numTraces{0};
    std::atomic<double> m_newestTime{0.0};
    std::atomic<double> m_currentTime{0.0};
    std::atomic<bool> m_columnsComplete{true};

    // Under the widget lock.
    HistoryViewState m_view;
    int m_timeMode = 0;
    double m_timecodeOffset = 0.0;
    double m_dataStart = 0.0;
    double m_dataEnd = 0.0;
    DrawnView m_drawn;
    double m_drawnAtMs = 0.0; // when m_drawn was drawn, on the high-resolution counter
    Axis m_leftAxis{-45.0, -9.0};
    Axis m_rightAxis{-50.0, 3.0};
    juce::Array<double> m_leftGridLevels{-54.0, -45.0, -36.0, -27.0, -18.0, -6.0, 0.0};
    juce::Array<double> m_rightGridLevels{-54.0, -45.0, -36.0, -27.0, -18.0, -15.0,
                                          -12.0, -9.0,  -6.0,  -3.0,  0.0,   3.0};
    int m_gridLevelOffset = 0;
    bool m_showLeftLabels = true;
    bool m_showRightLabels = false;
    bool m_showTimeLabels = true;
    OxJuceOglFont* m_labelFont = nullptr;
    bool m_bandsOn = false;
    std::array<juce::Colour, HistoryTrace::numZones> m_bandColours;
    std::array<double, HistoryTrace::numZones - 1> m_bandLevels{};
    std::array<int, HistoryTrace::numZones - 1> m_bandRows{};
    bool m_bandsOnLeftAxis = true;
    HistoryTimeGrid m_grid;
    std::vector<TimeLabel> m_timeLabels;
    std::vector<HistoryTimeGrid::Line> m_gridLines;
    juce::Colour m_currentTimeColour{juce::Colours::transparentBlack};
    juce::Array<double> m_marks;
    std::vector<HistoryTimelineBand> m_timelineBands;
    HistoryReadout m_readout;
    juce::Rectangle<int> m_readoutBounds;
    std::vector<float> m_lowerValues;
    std::vector<float> m_upperValues;
    ColumnRectMerger m_fillRects{[this] (juce::Rectangle<int> r, juce::Colour c)
                                 { fillQuad (r, c); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxHistoryGraph)
};

} // namespace lumox
