/*
 * Draws the routing held by a RoutingEditor as a table and turns clicks into changes to it. layOut
 * has to run first, since paint and mouseDown both use the cell and label widths it sets. The grid
 * keeps no copy of the routing, so a change made elsewhere shows at the next repaint.
 */
#include "host/InputMatrixGrid.h"

namespace lumox::host
{

InputMatrixGrid::InputMatrixGrid (RoutingEditor& editor, juce::Array<int> inputNumbers)
    : juce::Component ("Matrix Grid"), m_editor (editor), m_inputNumbers (std::move (inputNumbers))
{
}

void InputMatrixGrid::layOut (int totalWidth)
{
    const int columns = juce::jmax (1, m_editor.getColumns());
    // The division rounds down and the label column takes the remainder: 380 wide with 6 columns
    // gives cells of 51 and a label of 74.
    m_cellWidth = juce::jmax (0, (totalWidth - minimumLabelWidth) / columns);
    m_labelWidth = totalWidth - m_cellWidth * columns;
    // The extra pixel holds the line under the last row.
    setSize (totalWidth, m_editor.getRows() * cellHeight + 1);
}

void InputMatrixGrid::paint (juce::Graphics& g)
{
    const int rows = m_editor.getRows(), columns = m_editor.getColumns();
    g.setFont (14.0f);
    for (int row = 0; row < rows; ++row)
    {
        const int y = row * cellHeight;
        g.setColour (juce::Colours::white);
        g.drawText ("Input " + juce::String (m_inputNumbers[row] + 1), 0, y, m_labelWidth,
                    cellHeight, juce::Justification::centred);
        for (int column = 0; column < columns; ++column)
        {
            const bool routed = m_editor.getMatrix().isRouted (column, row);
            g.setColour (routed ? routedColour : juce::Colours::white);
            g.drawText (routed ? "o" : "-", m_labelWidth + column * m_cellWidth, y, m_cellWidth,
                        cellHeight, juce::Justification::centred);
        }
    }
    g.setColour (juce::Colours::lightgrey);
    for (int column = 0; column < columns; ++column)
        g.drawVerticalLine (m_labelWidth + column * m_cellWidth, 0.0f, (float)getHeight());
    for (int row = 0; row <= rows; ++row)
        g.drawHorizontalLine (row * cellHeight, 0.0f, (float)getWidth());
}

void InputMatrixGrid::mouseDown (const juce::MouseEvent& event)
{
    // Checked before dividing: a zero cell width would divide by zero, and an x just left of the
    // cells would truncate to column 0.
    if (m_cellWidth <= 0 || event.x < m_labelWidth)
        return;
    const int row = event.y / cellHeight, column = (event.x - m_labelWidth) / m_cellWidth;
    if (row < 0 || row >= m_editor.getRows() || column >= m_editor.getColumns())
        return;
    m_editor.setChannelInput (row, column);
    repaint();
    if (onCellClicked)
        onCellClicked();
}

} // namespace lumox::host
