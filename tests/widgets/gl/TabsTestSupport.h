#pragma once

// Tab tests: a bar whose tabs have best lengths given by the test, and a page that counts its
// frames.

#include "GlWindowTest.h"

#include "widgets/OxJuceTabbedButtonBar.h"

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

    std::vector<int> lengths;
    juce::StringArray changes;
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

} // namespace lumox::testing::tabs
