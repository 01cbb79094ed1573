#pragma once

// The history graph in the GL test window on the real meter processor: feeding the processor
// through the driver, real mouse input through xdotool, and reading trace rows back from
// screenshots.

#include "editor/graphs/OxHistoryGraph.h"
#include "support/GlWindowTest.h"
#include "support/ProcessorDriver.h"

#include <optional>

namespace lumox::testing
{

struct HistoryGraphWindow : GlWindowTest
{
    /** The default window size of the meter; the graph takes a part of it with room below for
        its time labels. */
    static constexpr int windowWidth = 800;
    static constexpr int windowHeight = 453;

    void openWithGraph (juce::Rectangle<int> bounds = {50, 20, 300, 200})
    {
        open (windowWidth, windowHeight, {40, 40, windowWidth, windowHeight}, {0, 0});
        graph = &make<OxHistoryGraph> ("History graph");
        graph->setBounds (bounds);
        addWidget (*editor, ogl(), *graph);
    }

    /** Ten seconds of a 1 kHz sine at each level, in stereo (so a level of L dBFS measures L
        LUFS), from the start of processing. */
    void playToneSteps (std::initializer_list<double> levels)
    {
        ProcessorDriver host (*processor, 2);
        host.prepare();
        for (double level : levels)
            host.play (10.0, sineSource (level));
    }

    /** Frames until the graph's columns are complete and a few more. */
    void settle()
    {
        ASSERT_TRUE (runUntil ([this] { return graph->areColumnsComplete(); }));
        ASSERT_TRUE (waitForFrames (ogl(), 4));
    }

    /** The graph-local pixel of a screenshot. */
    juce::Colour graphPixel (const juce::Image& shot, juce::Point<int> local)
    {
        return pixel (shot, graph->getPosition() + local);
    }

    /** True when a pixel shows a colour of full and empty channels (red, lime, yellow, cyan
        and the like) over black, dimmed as smoothed line edges are: its full channels bright,
        its empty ones dark. */
    static bool shows (juce::Colour actual, juce::Colour colour)
    {
        const auto channel = [] (juce::uint8 a, juce::uint8 c)
        { return c == 255 ? a >= 100 : a <= 40; };
        return channel (actual.getRed(), colour.getRed()) &&
               channel (actual.getGreen(), colour.getGreen()) &&
               channel (actual.getBlue(), colour.getBlue());
    }

    /** The rows of graph column x that show the colour. */
    std::vector<int> rowsOf (const juce::Image& shot, int x, juce::Colour colour)
    {
        std::vector<int> rows;
        for (int y = 0; y < graph->getHeight(); ++y)
            if (shows (graphPixel (shot, {x, y}), colour))
                rows.push_back (y);
        return rows;
    }

    /** The screen point of a graph-local point. */
    juce::Point<int> onScreen (juce::Point<int> local)
    {
        return graph->getScreenPosition() + local;
    }

    /** Runs xdotool with the arguments, then lets the message loop deliver what it caused. */
    static bool xdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command{"xdotool"};
        command.addArray (arguments);
        juce::ChildProcess process;
        const bool ran = process.start (command) && process.waitForProcessToFinish (10000) &&
                         process.getExitCode() == 0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        return ran;
    }

    static bool moveMouse (juce::Point<int> screen)
    {
        return xdotool ({"mousemove", "--sync", juce::String (screen.x), juce::String (screen.y)});
    }

    OxHistoryGraph* graph = nullptr;
};

} // namespace lumox::testing
