#pragma once

#include "host/RoutingEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lumox::host
{

/**
    The grid of the "Channel Routing" window: one row per enabled device input (labelled with
    its physical number), one column per plug-in channel, "o" where the input feeds the channel.
    A click routes the row's input to the column's channel.
*/
class InputMatrixGrid : public juce::Component
{
public:
    static constexpr int cellHeight = 20, minimumLabelWidth = 70;
    static inline const juce::Colour routedColour{255, 153, 51};

    /** A grid of the editor's rows and columns; inputNumbers are the rows' 0-based physical
        input numbers. Message thread. */
    InputMatrixGrid (RoutingEditor& editor, juce::Array<int> inputNumbers);

    /** Sizes the grid for that total width: equal cells, the label column takes the rest.
        Message thread. */
    void layOut (int totalWidth);

    int getCellWidth() const { return m_cellWidth; }
    int getLabelWidth() const { return m_labelWidth; }

    /** Called after a click routed an input. Message thread. */
    std::function<void()> onCellClicked;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    RoutingEditor& m_editor;
    const juce::Array<int> m_inputNumbers;
    int m_cellWidth = 0, m_labelWidth = minimumLabelWidth;
};

} // namespace lumox::host
