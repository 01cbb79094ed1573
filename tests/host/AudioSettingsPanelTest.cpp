// The audio settings dialog's rules without a display: the ranges of enabled-input counts that
// one plug-in copy serves, the buffer sizes offered, the device whose rate stays fixed, the
// restart notice and "Set all" / "Clear all", on a sound card of the test's own making.

#include "FakeAudioDevice.h"
#include "host/ChannelRangeList.h"
#include "host/OrvexAudioDeviceSelector.h"

#include <gtest/gtest.h>

using namespace lumox::host;
using namespace lumox::testing;
using Range = ChannelRangeList::Range;

TEST (ChannelRangeListTest, TheWindowFlagsChooseTheRanges)
{
    using Ranges = std::vector<Range>;
    EXPECT_EQ (ChannelRangeList::rangesForFlags (false, false, false), Ranges{});
    EXPECT_EQ (ChannelRangeList::rangesForFlags (true, true, false), (Ranges{{-1, 2}, {3, -1}}));
    EXPECT_EQ (ChannelRangeList::rangesForFlags (false, false, true), (Ranges{{-1, 8}}));
    EXPECT_EQ (ChannelRangeList::rangesForFlags (false, true, true), (Ranges{{-1, 6}, {7, -1}}));
    EXPECT_EQ (ChannelRangeList::rangesForFlags (true, true, true),
               (Ranges{{-1, 2}, {3, 6}, {7, -1}}));
}

TEST (ChannelRangeListTest, RefusesOverlapsAndFindsTheRangeOfACount)
{
    ChannelRangeList list;
    EXPECT_FALSE (list.addChannelRange (-1, -1));
    EXPECT_TRUE (list.addChannelRange (7, -1));
    EXPECT_TRUE (list.addChannelRange (-1, 6)); // inserted before (7, -1)
    EXPECT_FALSE (list.addChannelRange (5, 8));
    EXPECT_EQ (list.size(), 2);
    struct Case
    {
        int count;
        Range range;
    };
    for (const auto& c : {Case{0, {-1, 6}}, Case{6, {-1, 6}}, Case{7, {7, -1}}, Case{256, {7, -1}}})
        EXPECT_EQ (list.findChannelRange (c.count), c.range) << c.count;

    // The meter host started without a saved state (count 0) or with 6 inputs: 7 and more
    // call for the other copy, 8 after 7 does not.
    for (const int start : {0, 6})
    {
        list.setStartInputCount (start);
        EXPECT_FALSE (list.rangeDiffersFromStart (2));
        EXPECT_TRUE (list.rangeDiffersFromStart (7));
    }
    list.setStartInputCount (7);
    EXPECT_FALSE (list.rangeDiffersFromStart (8));
    EXPECT_TRUE (list.rangeDiffersFromStart (6));

    ChannelRangeList single;
    single.addChannelRange (-1, 8);
    EXPECT_FALSE (single.rangeDiffersFromStart (200)); // one range never restarts
}

TEST (AudioSettingsPanelTest, BufferSizesFollowTheDoublingChainFrom128PlusTheCurrentOne)
{
    struct Case
    {
        juce::Array<int> device;
        int current;
        juce::Array<int> listed;
    };
    for (const auto& c : {Case{{64, 128, 256, 480, 512, 1024}, 480, {128, 256, 480, 512, 1024}},
                          Case{{64, 96, 200, 256}, 96, {96}}, // no 128: only the current
                          Case{{128, 192, 256, 384, 512}, 512, {128, 256, 512}},
                          Case{{1024, 128, 256}, 1024, {1024, 128, 256}}}) // the device's order
        EXPECT_EQ (OrvexDeviceSettingsPanel::listedBufferSizes (c.device, c.current), c.listed);
}

namespace
{
struct PanelFixture : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;

    /** A selector with the meter host's ranges for a card opened with all its channels. */
    std::unique_ptr<OrvexAudioDeviceSelector> makeSelector (FakeDeviceManager& manager,
                                                            int startCount)
    {
        EXPECT_EQ (manager.openDefault(), "");
        auto selector = std::make_unique<OrvexAudioDeviceSelector> (manager, 256, 256);
        selector->addChannelRange (-1, 6);
        selector->addChannelRange (7, -1);
        selector->setStartInputCount (startCount);
        selector->setSize (500, 610);
        return selector;
    }

    /** Lets the device manager's change messages reach the panel. */
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    static int activeInputs (juce::AudioDeviceManager& manager)
    {
        return manager.getCurrentAudioDevice()->getActiveInputChannels().countNumberOfSetBits();
    }
};
} // namespace

TEST_F (PanelFixture, TheBufferSizeBoxListsTheChainWithTheLatency)
{
    FakeDeviceSpec spec;
    spec.bufferSizes = {64, 128, 256, 480, 512, 1024};
    spec.defaultBufferSize = 480;
    FakeDeviceManager manager (spec);
    auto selector = makeSelector (manager, 8);
    auto& box = selector->getPanel()->getBufferSizeBox();
    ASSERT_EQ (box.getNumItems(), 5);
    EXPECT_EQ (box.getItemText (0), "128 samples (2.9 ms)"); // at 44.1 kHz
    EXPECT_EQ (box.getItemText (2), "480 samples (10.9 ms)");
    EXPECT_EQ (box.getSelectedId(), 480);
    EXPECT_TRUE (box.isEnabled());
    EXPECT_TRUE (selector->getPanel()->getSampleRateBox().isEnabled());

    // Choosing a size opens the device with it.
    box.setSelectedId (1024, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 1024);
}

TEST_F (PanelFixture, TheFixedRateDeviceKeepsItsRateButNotItsBufferSize)
{
    FakeDeviceSpec spec;
    spec.name = "SSL Soundscape ASIO";
    FakeDeviceManager manager (spec);
    auto selector = makeSelector (manager, 8);
    EXPECT_FALSE (selector->getPanel()->getSampleRateBox().isEnabled());
    EXPECT_TRUE (selector->getPanel()->getBufferSizeBox().isEnabled());
}

TEST_F (PanelFixture, TheNoticeShowsWhileTheInputsCallForTheOtherCopy)
{
    FakeDeviceSpec spec;
    FakeDeviceManager manager (spec);
    auto selector = makeSelector (manager, 6);
    auto* panel = selector->getPanel();
    auto& notice = panel->getNotice();
    EXPECT_EQ (notice.getName(), "Channel count changed");
    EXPECT_EQ (notice.findColour (juce::Label::textColourId), juce::Colour (204, 102, 0));
    // All 8 inputs of the card are on at first: the 7.1 range.
    EXPECT_TRUE (notice.isVisible());
    EXPECT_TRUE (selector->hasInputRangeChanged());

    panel->getInputList().flipChannel (7);
    panel->getInputList().flipChannel (6);
    settle();
    EXPECT_EQ (activeInputs (manager), 6);
    EXPECT_FALSE (notice.isVisible());
    EXPECT_FALSE (selector->hasInputRangeChanged());

    panel->getInputList().flipChannel (6); // a seventh
    settle();
    EXPECT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.getY(),
               [&]
                   {
                       int bottom = 0;
                       for (auto* child : panel->getChildren())
                           if (child != &notice && child->isVisible())
                               bottom = juce::jmax (bottom, child->getBottom());
                       return bottom;
                   }() +
                   6);
    EXPECT_EQ (panel->getHeight(), notice.getBottom() + 4);
}

TEST_F (PanelFixture, TheInputListKeepsOneInputAndAtItsMaximumANewOneTakesTheFirstsPlace)
{
    FakeDeviceSpec spec;
    FakeDeviceManager manager (spec);
    EXPECT_EQ (manager.openDefault(), "");
    OrvexAudioDeviceSelector selector (manager, 256, 4); // at most four inputs
    auto& inputs = selector.getPanel()->getInputList();
    const auto active = [&]
    { return manager.getCurrentAudioDevice()->getActiveInputChannels().toString (2); };
    inputs.setAllChannels (false);
    EXPECT_EQ (active(), "1");
    inputs.flipChannel (0); // the last one stays on
    EXPECT_EQ (active(), "1");
    for (const int row : {1, 2, 3})
        inputs.flipChannel (row);
    EXPECT_EQ (active(), "1111");
    inputs.flipChannel (5); // at the maximum: in the place of the first
    EXPECT_EQ (active(), "101110");
    inputs.flipChannel (0); // before the first: in the place of the highest
    EXPECT_EQ (active(), "1111");
    // The outputs may all be off.
    auto& outputs = selector.getPanel()->getOutputList();
    outputs.setAllChannels (false);
    EXPECT_TRUE (manager.getCurrentAudioDevice()->getActiveOutputChannels().isZero());
}

TEST_F (PanelFixture, SetAllAndClearAllTurnEveryChannelOnAndOff)
{
    FakeDeviceSpec spec;
    FakeDeviceManager manager (spec);
    auto selector = makeSelector (manager, 8);
    auto* panel = selector->getPanel();
    juce::TextButton* buttons[4] = {};
    int found = 0;
    for (auto* child : panel->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText().endsWith ("all") && found < 4)
                buttons[found++] = button;
    ASSERT_EQ (found, 4);
    // Output list's pair first, then the input list's.
    EXPECT_EQ (buttons[0]->getTooltip(), "Turn all output channels on");
    EXPECT_EQ (buttons[1]->getTooltip(), "Clear all output channels");
    EXPECT_EQ (buttons[2]->getTooltip(), "Turn all input channels on");
    EXPECT_EQ (buttons[3]->getTooltip(), "Clear all input channels");
    EXPECT_TRUE (buttons[3]->isVisible());
    EXPECT_EQ (buttons[2]->getX(), juce::roundToInt (500 * 0.77f));
    EXPECT_EQ (buttons[3]->getY(), buttons[2]->getBottom() + 6);
    // The inputs' level beside the input device, in line with the buttons.
    const juce::Component* level = nullptr;
    for (auto* child : panel->getChildren())
        if (child->getName() == "Input level")
            level = child;
    ASSERT_NE (level, nullptr);
    EXPECT_TRUE (level->isVisible());
    EXPECT_EQ (level->getX(), buttons[2]->getX());

    // "Clear all" leaves the one input the meter needs at least.
    buttons[3]->triggerClick();
    settle();
    EXPECT_EQ (manager.getCurrentAudioDevice()->getActiveInputChannels(), juce::BigInteger (1));
    EXPECT_FALSE (manager.getAudioDeviceSetup().useDefaultInputChannels);
    buttons[2]->triggerClick();
    settle();
    EXPECT_EQ (activeInputs (manager), 8);
    buttons[1]->triggerClick();
    settle();
    EXPECT_EQ (manager.getCurrentAudioDevice()->getActiveOutputChannels().countNumberOfSetBits(),
               0);
}
