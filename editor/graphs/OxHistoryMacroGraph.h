#pragma once

#include "editor/graphs/HistoryDirtyRange.h"
#include "editor/graphs/HistoryObservation.h"
#include "editor/graphs/HistoryTimelineBand.h"
#include "editor/graphs/MacroColumn.h"
#include "editor/graphs/MacroColumnBuilder.h"
#include "editor/graphs/MacroWindow.h"
#include "processor/stores/OxHistoryData.h"
#include "processor/stores/RunLengthEncoding.h"
#include "widgets/gl/OxOglChildComponent.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace lumox
{

class OxHistoryGraph;

/**
    The overview strip under the history graph: the whole written history of one series
    squeezed into the strip's width (the highest value of each column as a line), the stretch
    the history graph shows as a window the user drags or clicks to, timeline bands, the history
    graph's marks, points where a second series rose above a threshold, and the current-time
    line.

    The per-column summary is computed by the graph's own thread, "Macro Graph Update Thread"
    (UpdateThread), into a buffer of its own; frames draw only finished columns.

    Threads and locks:
    - The column lock (a spin lock) guards the published columns and their count, the sources
      and the column settings. Every holder holds it for a copy or a swap at most: the update
      thread to take its sources and settings, copy the columns and publish new ones; each frame
      to copy what it draws; the observer callbacks to drop the columns; the message thread's
      setters to swap a source or a setting. So the audio thread never waits behind a frame or a
      computation.
    - Observer callbacks (any thread, mostly audio) widen a dirty range under its own spin lock
      or drop the columns; they never allocate or free.
    - Frames (render thread) run render under the widget lock, which guards the window state,
      the bands, the colours and the history graph link; mouse handling and the setters of those
      hold it on the message thread. Frames read the history graph through its getters (its
      widget lock, after this one).
*/
class OxHistoryMacroGraph : public OxOglChildComponent, public OxHistoryData::Observer
{
public:
    class UpdateThread;

    /** Milliseconds an update pass computes before it publishes what it has. */
    static constexpr double passBudgetMs = 100.0;
    /** Milliseconds between passes, and while there is nothing to summarise. */
    static constexpr int passIntervalMs = 10;
    static constexpr int idleIntervalMs = 100;

    /** Starts the update thread. Message thread. */
    explicit OxHistoryMacroGraph (const juce::String& name);
    /** Stops observing, then stops the update thread (waiting up to 5 s). Message thread, after
        the window's render thread stopped or the graph left its tree. */
    ~OxHistoryMacroGraph() override;

    //==============================================================================
    // Configuration. Message thread.

    /** The history graph whose view, data range, marks and current time the strip shows, and
        which a move of the window scrolls; null for none. */
    void setHistoryGraph (OxHistoryGraph* graph);

    /** The series summarised per column (null for none); every column is computed anew. The
        series already set changes nothing, so the window may resolve it at every tick. */
    void setSource (OxHistoryData* source);
    /** The series tested against the threshold (null for none); the columns are dropped and
        computed anew. The series already set changes nothing. */
    void setOverSource (OxHistoryData* source);

    /** The level range of the rows, and the one the threshold's points are placed in; the
        columns are computed anew. */
    void setRanges (float valueMin, float valueMax, float thresholdMin, float thresholdMax);
    /** Over points mark columns where the over series rises above this level; the columns are
        computed anew. */
    void setThreshold (float level);

    /** Marks the stretches where the timeline has `value`, as the history graph does. */
    void addTimelineBand (RunLengthEncoding* timeline, juce::Colour colour, float secondsPerIndex,
                          bool value);

    /** The colour of the history graph's marks (red alpha 128 at the start). */
    void setMarkColour (juce::Colour colour);
    /** The current-time line's colour (red at the start); fully transparent draws no line. */
    void setCurrentTimeColour (juce::Colour colour);

    //==============================================================================
    // State. Any thread unless noted.

    /** A copy of the published columns (empty while dropped). */
    std::vector<MacroColumn> getColumns() const;
    /** Changes with every publication and every drop of the columns. */
    juce::uint32 getColumnVersion() const;
    /** Where the last frame drew the window; empty when it drew none. Message thread. */
    juce::Rectangle<int> getWindowBounds() const;
    /** Whether the mouse is over the window, and the window's animation alpha. Message
        thread. */
    bool isWindowHovered() const;
    float getWindowAlpha() const;

    //==============================================================================
    // OxOglChildComponent. Render thread, under the widget lock.
    void render (int milliseconds) override;

    /** A frame would show something new: published columns not drawn yet (a tenth of a second
        after the last frame at the earliest, when no other change brings one), the hover
        animation running, or a history view that puts the window, the current time, a mark or a
        timeline band on other columns than the last frame did. Message thread. */
    bool wantsFrame() override;

    // juce::Component. Message thread.
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    //==============================================================================
    // OxHistoryData::Observer. Any thread (the audio thread), without the widget lock.
    void historyDataChanged (OxHistoryData* data, juce::int64 first, juce::int64 count) override;
    void historyDataCleared (OxHistoryData* data) override;
    /** Every value was dropped and the indices mean other times: as a clear. */
    void historyRateChanged (OxHistoryData* data) override;
    /** The codes mean other values: the columns are computed anew. */
    void historyRangeChanged (OxHistoryData* data) override;
    void historyDataDestroyed (OxHistoryData*) override {}

private:
    /** What the update thread takes for a pass, under the column lock. */
    struct PassInput
    {
        MacroColumnBuilder::Sources sources;
        int columnCount = 0;
        juce::uint32 dropCount = 0;
    };

    /** What a frame draws of the columns, taken under the column lock. */
    struct FrameInput
    {
        OxHistoryData::Ptr source;
        float thresholdMin = 0.0f;
        float thresholdRange = 0.0f;
        float threshold = 0.0f;
    };

    // For the update thread (column lock inside).
    /** The sources, settings and a copy of the published columns. */
    PassInput takePassInput (std::vector<MacroColumn>& columns);
    /** Publishes the columns (swapped with the published ones) unless they were dropped since
        the pass took its input; false when dropped. */
    bool publish (std::vector<MacroColumn>& columns, const PassInput& input);
    int getStripWidth() const { return m_stripWidth.load(); }

    /** False, changing nothing, when the slot holds the source already. */
    bool replaceSource (OxHistoryData::Ptr& slot, OxHistoryData* source);
    void dropColumns();
    void requestRebuild();

    // Frame steps.
    FrameInput takeFrameInput();
    void fillRect (juce::Rectangle<int> r, juce::Colour colour);
    void drawLine (const juce::Rectangle<int>& window);
    void drawTimelineBands (const OxHistoryGraph::DrawnView& view);
    void drawMarks (const OxHistoryGraph& history, const OxHistoryGraph::DrawnView& view);
    void drawOverPoints (const FrameInput& input);
    void drawCurrentTime (const OxHistoryGraph::DrawnView& view);

    /** The columns of what the history view places on the strip (window, current time, marks,
        timeline bands), as one number. Under the widget lock. */
    juce::uint64 viewPicture (const OxHistoryGraph& history, const OxHistoryGraph::DrawnView& view,
                              double sourceRate) const;

    /** Moves the window's centre to column x, scrolling the history graph. */
    void moveWindowTo (int x, bool snap);

    HistoryObservation m_observation{*this};
    std::atomic<OxHistoryGraph*> m_historyGraph{nullptr};
    std::atomic<int> m_stripWidth{0};
    std::atomic<bool> m_rebuildRequested{false};
    HistoryDirtyRange m_dirty;

    // Under the column lock.
    mutable juce::SpinLock m_columnLock;
    OxHistoryData::Ptr m_source;
    OxHistoryData::Ptr m_overSource;
    float m_valueMin = -100.0f;
    float m_valueRange = 200.0f;
    float m_thresholdMin = -100.0f;
    float m_thresholdRange = 200.0f;
    float m_threshold = -1.0f;
    std::vector<MacroColumn> m_columns;
    int m_columnCount = 0;
    juce::uint32 m_dropCount = 0;
    /** Starts one ahead of the frames' copy, so that the first frame takes the columns. */
    juce::uint32 m_version = 1;

    // Under the widget lock.
    MacroWindow m_window;
    std::vector<HistoryTimelineBand> m_timelineBands;
    juce::Colour m_markColour{juce::Colours::red.withAlpha ((juce::uint8)128)};
    juce::Colour m_currentTimeColour{juce::Colours::red};

    // Render thread only.
    std::vector<MacroColumn> m_frameColumns;
    juce::uint32 m_frameVersion = 0;
    double m_frameTakenAtMs = 0.0; // on the high-resolution counter; under m_columnLock
    std::optional<juce::uint64>
        m_drawnPicture; // the last frame's viewPicture; under the widget lock

    std::unique_ptr<UpdateThread> m_updateThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxHistoryMacroGraph)
};

} // namespace lumox
