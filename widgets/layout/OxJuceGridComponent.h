#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace lumox
{

/**
    A layout grid: rows and columns of fixed pixel size or of weighted shares of the remaining
    space, with per-record minimum and maximum sizes, cells that span several rows and columns,
    and sixteen justification codes that place each cell's component in its rectangle.

    Every setter returns false (or does nothing) for an index outside the grid, returns at once
    when nothing changes, and otherwise marks the layout dirty and, when layout is enabled, lays
    out at once. The grid lays out on every move or resize (boundsChanged), before its own moved
    and resized handlers: a class deriving from the grid that overrides moved or resized calls
    this class's version first.

    Cell components are children of the grid; cell backgrounds and the grid's background are
    not. With ownsComponents the grid deletes the components it drops (and at its own end);
    owned backgrounds are deleted likewise.

    Inside an OpenGL window the grid's lock is the window's tree lock (OxOglTree::ScopedLock):
    every structural change, every deletion and every layout pass holds it, and frames hold it
    while they walk the cells and draw the backgrounds, so a frame never sees half-changed rows,
    columns or cells, nor a component being deleted. Outside such a window nothing is locked.

    All operations: message thread.
*/
class OxJuceGridComponent : public virtual juce::Component, private juce::ComponentListener
{
public:
    /** One row or column. */
    struct RowColumnInfo
    {
        /** True: size is pixels; false: size is a weight. */
        bool fixed = false;
        int size = 100;
        /** Pixels given by the last layout, -1 before the first. */
        int actual = -1;
        /** Pixels; values below 1 mean none. */
        int minimum = -1;
        int maximum = -1;
        /** Code for the cells of this record, 0 = none. */
        int justification = 0;
    };

    /** One cell. */
    struct CellInfo
    {
        /** 0 = inherit. */
        int justification = 0;
        juce::Component* component = nullptr;
        juce::Component* background = nullptr;
        bool backgroundOwned = false;
        int columnSpan = 1;
        int rowSpan = 1;
        /** The cell's rectangle of the last layout, spans included. */
        juce::Rectangle<int> bounds;
    };

    static constexpr int distributeEvenly = 4;
    static constexpr int distributeCentred = 5;
    static constexpr int fillCell = 10;
    static constexpr int maximumJustification = 16;

    OxJuceGridComponent() = default;

    /** Drops every component and background as removeRow would. */
    ~OxJuceGridComponent() override;

    //==============================================================================
    // Structure

    /** A flexible row of weight 100 and one new cell per column at index 0..row count. */
    virtual bool insertRow (int index);
    /** A flexible column of weight 100 and one new cell in every row at index 0..column
        count. */
    virtual bool insertColumn (int index);
    /** Removes the record and its cells, dropping their components and owned backgrounds. */
    virtual bool removeRow (int index);
    virtual bool removeColumn (int index);

    /** Appends at the end or removes the last ones until the count is reached. */
    void setNumRows (int count);
    void setNumColumns (int count);
    int getNumRows() const { return (int)m_rows.size(); }
    int getNumColumns() const { return (int)m_columns.size(); }

    //==============================================================================
    // Sizes

    /** Pixels when fixed, else a weight; negative sizes are refused. */
    bool setRowSize (int index, int size, bool fixed);
    bool setColumnSize (int index, int size, bool fixed);
    /** The actual pixels of the last layout; -1 for a bad index. */
    int getRowSize (int index) const;
    int getColumnSize (int index) const;
    /** Every row flexible with that weight. */
    void setAllRowSizes (int weight);
    void setAllColumnSizes (int size, bool fixed);
    /** Refused when both limits are set (1 or more) and minimum > maximum. */
    bool setRowLimits (int index, int minimum, int maximum);
    bool setColumnLimits (int index, int minimum, int maximum);
    /** The records as they are (actual sizes of the last layout). */
    const RowColumnInfo* getRowInfo (int index) const;
    const RowColumnInfo* getColumnInfo (int index) const;

    /** Row mode distributeEvenly, column mode distributeCentred. */
    void setColumnsCentred();
    int getRowOffset() const { return m_rowOffset; }
    int getColumnOffset() const { return m_columnOffset; }

    //==============================================================================
    // Justification: codes 1..16 (see placeInCell); 0 = none. Other codes are refused.

    bool setRowJustification (int row, int code);
    bool setColumnJustification (int column, int code);
    bool setCellJustification (int column, int row, int code);
    /** The cell's code, else the column's, else the row's, else fillCell; 0 for a bad index. */
    int getCellJustification (int column, int row) const;

    //==============================================================================
    // Cells

    /** A component that sits in a cell of a grid (this one or its parent grid) leaves that cell
        first, never deleted; then the cell's previous component, when different, is dropped; the
        new one (null clears the cell) becomes a visible child on top. */
    virtual bool setComponent (int column, int row, juce::Component* component);
    virtual juce::Component* getComponent (int column, int row) const;
    /** True with the cell of the component; false when it is in none. */
    bool findComponent (const juce::Component* component, int& column, int& row) const;

    /** The previous background is deleted when it was owned and differs. */
    virtual bool setCellBackground (int column, int row, juce::Component* background, bool owned,
                                    bool visible);
    /** The grid's background, sized to the grid at once (no relayout). */
    virtual void setBackground (juce::Component* background, bool owned, bool visible);
    juce::Component* getBackground() const { return m_background; }

    /** Accepted when both spans are at least 1 and the block ends inside the grid. Spans shrink
        to the grid when rows or columns are removed. */
    virtual bool setCellSpan (int column, int row, int columnSpan, int rowSpan);
    /** Spans of every cell of the block (clipped to the grid) := 1. */
    virtual bool resetCellSpans (int column, int row, int columns, int rows);
    /** The cell record; null for a bad index. */
    const CellInfo* getCellInfo (int column, int row) const;

    /** When true, dropped components are deleted; otherwise only removed as children. */
    void setOwnsComponents (bool owns) { m_ownsComponents = owns; }
    bool getOwnsComponents() const { return m_ownsComponents; }

    //==============================================================================
    // Layout

    /** Enabling lays out at once; a disabled grid never moves its components. */
    void setLayoutEnabled (bool enabled);
    bool isLayoutEnabled() const { return m_layoutEnabled; }

    /** Lays out when the layout is dirty or when forced. */
    virtual void updateLayout (bool force);

    /** Run boundsChanged; derived grids call these first in their overrides. */
    void moved() override;
    void resized() override;

    /** Software painting: the background, then the cell backgrounds, each when visible. */
    void paint (juce::Graphics& g) override;


    //==============================================================================

    /** Gives every record its actual size from the available pixels in a mode
        (distributeEvenly: spare pixels spread over the flexible records; distributeCentred:
        spare pixels left over) and returns the leading offset (half the pixels left over in
        the centred mode, else 0). */
    static int distributeSizes (std::vector<RowColumnInfo>& records, int available, int mode);

    /** Where a component of that size goes in a cell under a justification code. */
    static juce::Rectangle<int> placeInCell (juce::Rectangle<int> cell, int width, int height,
                                             int code);

private:
    /** A cell's component deleted elsewhere before the grid leaves its cell, so that no layout,
        drop or end of the grid reaches it. */
    void componentBeingDeleted (juce::Component& component) override;
    /** The bounds hook: marks the layout dirty and lays out when enabled, once per change of
        the bounds. */
    void boundsChanged();
    bool isCell (int column, int row) const;
    void changed();
    void dropComponent (juce::Component* component);
    void dropBackground (juce::Component*& background, bool owned);
    void dropCells (std::vector<CellInfo>& cells);
    void clipSpans();
    void layOutCells();
    void takeFromItsGrid (juce::Component& component);
    static bool isJustificationCode (int code) { return code >= 0 && code <= maximumJustification; }
    /** Sets one record to the wanted one (marking the layout dirty when it differs); false
        for a bad index. */
    bool setRecord (std::vector<RowColumnInfo>& records, int index, const RowColumnInfo& wanted);
    static const RowColumnInfo* recordAt (const std::vector<RowColumnInfo>& records, int index);
    bool setRecordSize (std::vector<RowColumnInfo>& records, int index, int size, bool fixed);
    bool setRecordLimits (std::vector<RowColumnInfo>& records, int index, int minimum, int maximum);
    bool setRecordJustification (std::vector<RowColumnInfo>& records, int index, int code);
    void setAllRecordSizes (std::vector<RowColumnInfo>& records, int size, bool fixed);
    static int spanSize (const std::vector<RowColumnInfo>& records, int first, int span);

    std::vector<RowColumnInfo> m_rows;
    std::vector<RowColumnInfo> m_columns;
    std::vector<std::vector<CellInfo>> m_cells;
    bool m_ownsComponents = false;
    int m_defaultJustification = fillCell;
    bool m_layoutDirty = true;
    bool m_layoutEnabled = false;
    int m_rowMode = distributeEvenly;
    int m_columnMode = distributeEvenly;
    juce::Component* m_background = nullptr;
    bool m_backgroundOwned = false;
    int m_rowOffset = 0;
    int m_columnOffset = 0;
    juce::Rectangle<int> m_hookBounds{-1, -1, -1, -1};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceGridComponent)
};

} // namespace lumox
