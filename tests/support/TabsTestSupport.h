#pragma once

// Tab tests: a bar whose tabs have best lengths given by the test and that records what it is
// told, pages that count their frames and the new looks they hear of, and an extra component
// that counts its presses.

#include "support/GlWindowTest.h"

#include "widgets/tabs/OxJuceTabbedButtonBar.h"

#include <atomic>
#include <vector>

namespace lumox::testing::tabs
{

/** A tab whose best length is fixed. */
struct FixedLengthTab : OxJuceTabBarButton
{
    FixedLengthTab (const juce::String& name, OxJuceTabbedButtonBar& bar, int length)
        : OxJuceTabBarButton (name, bar), bestLength (length)
    {
    }

    int getBestTabLength (int) override { return bestLength; }

    int bestLength;
};

/** A bar whose n-th tab has the n-th of the lengths given; it records the tab changes. */
struct FixedLengthBar : OxJuceTabbedButtonBar
{
    FixedLengthBar (std::vector<int> tabLengths, int orientation = 0)
        : OxJuceTabbedButtonBar ("bar", orientation), lengths (std::move (tabLengths))
    {
    }

    std::unique_ptr<OxJuceTabBarButton> createTabButton (const juce::String& name,
                                                         int index) override
    {
        return std::make_unique<FixedLengthTab> (name, *this, lengths[(size_t)index]);
    }

    void currentTabChanged (int index, const juce::String& name) override
    {
        changes.add (juce::String (index) + " " + name);
    }

    void popupMenuClickOnTab (int index, const juce::String& name) override
    {
        popupClicks.add (juce::String (index) + " " + name);
    }

    std::vector<int> lengths;
    juce::StringArray changes;
    juce::StringArray popupClicks;
};

/** A page that fills itself with a colour and counts the frames that drew it. */
struct CountingPage : ColourBox
{
    using ColourBox::ColourBox;

    void render (int milliseconds) override
    {
        ++frames;
        ColourBox::render (milliseconds);
    }

    std::atomic<int> frames{0};
};

/** A page that counts the new looks it hears of. */
struct LookCountingPage : ColourBox
{
    using ColourBox::ColourBox;

    void lookAndFeelChanged() override { ++looks; }

    int looks = 0;
};

/** An extra component of a tab: a coloured box that counts the presses it gets. */
struct PressCountingBox : ColourBox
{
    using ColourBox::ColourBox;

    void mouseDown (const juce::MouseEvent&) override { ++presses; }

    std::atomic<int> presses{0};
};

} // namespace lumox::testing::tabs
