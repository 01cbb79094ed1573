#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lumox
{

/**
    Calls back on every mouse event inside a component's tree (the component and all its
    children), so that a frame shows what the input changed at once. Message thread.
*/
class OxOglInputWatcher : private juce::MouseListener
{
public:
    OxOglInputWatcher (juce::Component& component, std::function<void()> onInput);
    ~OxOglInputWatcher() override;

private:
    void mouseMove (const juce::MouseEvent&) override { m_onInput(); }
    void mouseEnter (const juce::MouseEvent&) override { m_onInput(); }
    void mouseExit (const juce::MouseEvent&) override { m_onInput(); }
    void mouseDown (const juce::MouseEvent&) override { m_onInput(); }
    void mouseDrag (const juce::MouseEvent&) override { m_onInput(); }
    void mouseUp (const juce::MouseEvent&) override { m_onInput(); }
    void mouseDoubleClick (const juce::MouseEvent&) override { m_onInput(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override
    {
        m_onInput();
    }

    juce::Component& m_component;
    const std::function<void()> m_onInput;
};

} // namespace lumox
