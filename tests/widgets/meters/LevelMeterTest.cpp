// The level meter's arithmetic: peak holds over time, colour zones, the segment layout fitted
// to the pixel size (and the ranges that have none), the colour and alpha of every segment of a
// frame, the scale's label texts, and resets carried out by the frame.

#include "engine/OxJuceObserverLevelMeter.h"
#include "widgets/meters/LevelColourZones.h"
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"
#include "widgets/meters/PeakHold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

using namespace lumox;

namespace
{
using Meter = OxJuceScalableDynamicDisplayLevelMeter;

// A fixed start plus an offset lets the tests name the time of every push and read, so nothing has
// to wait.
juce::Time at (juce::int64 milliseconds)
{
    return juce::Time (1'700'000'000'000 + milliseconds);
}

/** A meter whose frames the test runs without drawing. */
struct TestMeter : Meter
{
    TestMeter() : Meter ("Scalable level meter") {}

    /** What a frame does before it draws. */
    float frame (juce::Time now)
    {
        // Resets come first, because a level pushed before them would be wiped out with the old
        // peak. The value is read last, so it includes this frame's push.
        takeResetRequests (now);
        pollSource (now);
        return getPeakHold (peakHoldA).getValue (now);
    }
};

// Segments are visited from the bottom of the scale to the top, which is why the tests below can
// find them by index.
std::vector<Meter::Segment> segmentsOf (const Meter& meter, const Meter::FrameValues& values)
{
    std::vector<Meter::Segment> segments;
    meter.visitSegments (values, [&] (const Meter::Segment& s) { segments.push_back (s); });
    return segments;
}

/** Pixels from the far end down to the top of the last segment, as the frame draws them. */
int drawnExtent (const Meter& meter, const std::vector<Meter::Segment>& segments)
{
    int extent = 0;
    int lastGap = 0;
    for (const auto& s : segments)
    {
        // Pixels are cut to whole numbers, and a segment that ends up with none gets no gap
        // either. Sixty segments of 4 pixels with a gap of 1 make 300, less the gap after the last
        // one: 299.
        const int pixels = (int)std::trunc ((s.high - s.low) * meter.getPixelsPerDb());
        if (pixels == 0)
            continue;
        extent += pixels + meter.getSegmentGap();
        lastGap = meter.getSegmentGap();
    }
    return extent - lastGap;
}

// A colour counts up to and including the threshold of the same index. The thresholds not set here
// keep their defaults, which is what the levels 150 and 200 try out.
LevelColourZones threeZones()
{
    LevelColourZones zones;
    zones.thresholds[0] = -20.0f;
    zones.colours[0] = juce::Colours::green;
    zones.thresholds[1] = -10.0f;
    zones.colours[1] = juce::Colours::yellow;
    zones.thresholds[2] = 0.0f;
    zones.colours[2] = juce::Colours::red;
    zones.colours[3] = juce::Colours::orange;
    zones.colours[19] = juce::Colours::purple;
    return zones;
}

struct MeterTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

TEST (PeakHold, HoldsThenFallsTwentyDecibelsInItsFallTime)
{
    // With the default times a peak holds for 2 seconds and then falls 20 dB in 1.5 seconds, about
    // 13.33 dB per second. At 2750 ms it has fallen for 0.75 seconds, which is 10 dB.
    PeakHold a;
    a.reset (at (0));
    a.push (-5.0f, at (0));
    EXPECT_FLOAT_EQ (a.getValue (at (1999)), -5.0f);
    EXPECT_FLOAT_EQ (a.getValue (at (2000)), -5.0f);
    EXPECT_NEAR (a.getValue (at (2750)), -5.0f - 0.75f * 13.3333f, 0.01f);
    // Reading changes the state, so the order of the reads matters: this one takes off only the 10
    // dB for the time since 2750 ms.
    EXPECT_NEAR (a.getValue (at (3500)), -25.0f, 0.01f) << "each read falls by the time since "
                                                           "the previous one";
    a.push (-30.0f, at (3500));
    EXPECT_NEAR (a.getValue (at (3500)), -25.0f, 0.01f) << "a lower value does not take over";
    // The new hold runs from this push, from 3600 to 5600 ms, and 5599 is its last millisecond.
    a.push (-10.0f, at (3600));
    EXPECT_FLOAT_EQ (a.getValue (at (5599)), -10.0f) << "a higher one restarts the hold";

    PeakHold b;
    b.setHoldTime (0.1f);
    b.push (-5.0f, at (0));
    EXPECT_FLOAT_EQ (b.getValue (at (99)), -5.0f);
    // The hold of 0.1 seconds leaves 150 ms of falling, which is 2 dB.
    EXPECT_NEAR (b.getValue (at (250)), -5.0f - 0.15f * 13.3333f, 0.01f);

    PeakHold instant;
    // A fall time of zero still keeps the full hold; only the slope after it is missing.
    instant.setFallTime (0.0f);
    instant.push (-5.0f, at (0));
    EXPECT_FLOAT_EQ (instant.getValue (at (1000)), -5.0f);
    EXPECT_LT (instant.getValue (at (2001)), -900.0f) << "gone at the first read after the hold";

    PeakHold forever;
    // A negative hold time never runs out; the read below comes a whole day later.
    forever.setHoldTime (-1.0f);
    forever.push (-5.0f, at (0));
    EXPECT_FLOAT_EQ (forever.getValue (at (86'400'000)), -5.0f);

    // A reset drops even an endless hold to the floor of -1000 and leaves the value falling.
    forever.reset (at (0));
    EXPECT_FLOAT_EQ (forever.getCurrentValue(), -1000.0f);
    EXPECT_TRUE (forever.isFalling());
    forever.push (std::numeric_limits<float>::quiet_NaN(), at (0));
    EXPECT_FLOAT_EQ (forever.getCurrentValue(), -1000.0f) << "NaN is never held";
}

TEST (PeakHold, AClockSetBackwardsNeverRaisesTheValue)
{
    PeakHold hold;
    hold.push (-5.0f, at (10'000));
    hold.getValue (at (13'000));
    // The read before has already taken the fall up to 13 seconds, so this one at the same moment
    // gives the settled value. The next read is 8 seconds earlier, and a negative time put into
    // the fall would push the value up.
    const float fallen = hold.getValue (at (13'000));
    EXPECT_FLOAT_EQ (hold.getValue (at (5'000)), fallen);
}

TEST (LevelColourZones, ALevelTakesTheFirstZoneItDoesNotExceed)
{
    const LevelColourZones zones = threeZones();
    // Thresholds belong to the zone below them: -10 is still yellow and -9.99 is red. A level of
    // 200 is above every threshold in use and takes the last colour set.
    const std::pair<float, juce::Colour> cases[] = {
        {-25.0f, juce::Colours::green},  {-20.0f, juce::Colours::green},
        {-10.0f, juce::Colours::yellow}, {-9.99f, juce::Colours::red},
        {0.0f, juce::Colours::red},      {0.01f, juce::Colours::orange},
        {150.0f, juce::Colours::orange}, {200.0f, juce::Colours::purple}};
    for (const auto& [level, colour] : cases)
        EXPECT_EQ (zones.colourFor (level), colour) << level;
    EXPECT_EQ (LevelColourZones().colourFor (-3.0f), juce::Colour (114, 114, 114));
}

TEST_F (MeterTest, FitsWholePixelSegmentsToItsSize)
{
    struct Case
    {
        const char* what;
        int width, height, orientation;
        float minimum, maximum, segment;
        int gap;
        float pixelsPerDb;
        int scaleLength;
        float fittedMinimum, extraRange;
    };
    // In the first case 300 pixels give each of 60 segments 5, one of them the gap, so 4 pixels
    // per dB and 60 * 5 - 1 = 299 in all. With 302, the 3 left over are one gap and 2 pixels,
    // which at 4 per dB show 0.5 dB more. With 100, a segment gets 1 pixel and no gap, and the 40
    // left over carry the minimum down to -100. A range or segment size that cannot be fitted
    // gives a scale of length 0 and leaves the minimum as it was set.
    const Case cases[] = {
        {"60 segments of 4 px with 1 px gaps", 20, 300, Meter::vertical, -60, 0, 1, 1, 4, 299, -60,
         0},
        {"segments of 2 px or less lose their gap and the scale grows downward", 20, 100,
         Meter::vertical, -60, 0, 1, 0, 1, 100, -100, 0},
        {"the pixels left show an extra range below", 20, 302, Meter::vertical, -60, 0, 1, 1, 4,
         302, -60, 0.5f},
        {"half-dB segments", 20, 400, Meter::vertical, -40, 0, 0.5f, 1, 8, 399, -40, 0},
        {"a horizontal meter fits its width", 300, 20, Meter::horizontal, -60, 0, 1, 1, 4, 299, -60,
         0},
        {"a partial segment at the top", 20, 300, Meter::vertical, -59.5f, 0, 1, 1, 4, 300, -59.5f,
         0.5f},
        {"a range below one segment", 20, 100, Meter::vertical, -0.5f, 0, 1, 1, 200, 100, -0.5f, 0},
        {"no range", 20, 300, Meter::vertical, 0, 0, 1, 0, 0, 0, 0, 0},
        {"a range upside down", 20, 300, Meter::vertical, 0, -60, 1, 0, 0, 0, 0, 0},
        {"segments of 0 dB", 20, 300, Meter::vertical, -60, 0, 0, 0, 0, 0, -60, 0},
        {"negative segments", 20, 300, Meter::vertical, -60, 0, -1, 0, 0, 0, -60, 0},
        {"more segments than pixels", 20, 50, Meter::vertical, -60, 0, 0.5f, 0, 0, 0, -60, 0},
        {"no pixels", 20, 0, Meter::vertical, -60, 0, 1, 0, 0, 0, -60, 0},
    };
    for (const Case& c : cases)
    {
        Meter meter ("Scalable level meter");
        meter.setSize (c.width, c.height);
        meter.setOrientation (c.orientation);
        meter.setMinimum (c.minimum);
        meter.setMaximum (c.maximum);
        meter.setSegmentSize (c.segment);
        // No frames run here, so the test has to ask for the fit itself after the setters.
        meter.updateScale();
        EXPECT_EQ (meter.getSegmentGap(), c.gap) << c.what;
        EXPECT_FLOAT_EQ (meter.getPixelsPerDb(), c.pixelsPerDb) << c.what;
        EXPECT_EQ (meter.getScaleLength(), c.scaleLength) << c.what;
        EXPECT_FLOAT_EQ (meter.getFittedMinimum(), c.fittedMinimum) << c.what;
        EXPECT_FLOAT_EQ (meter.getExtraRange(), c.extraRange) << c.what;
        EXPECT_TRUE (std::isfinite (meter.getMinimum())) << c.what;

        // What a frame draws fills the scale length and stays inside the bounds.
        const auto segments = segmentsOf (meter, meter.frameValues (-20, -20, -20, -20, 0));
        EXPECT_EQ (drawnExtent (meter, segments), c.scaleLength) << c.what;
        EXPECT_LE (c.scaleLength, c.orientation == Meter::vertical ? c.height : c.width);
        if (c.pixelsPerDb == 0)
        {
            EXPECT_TRUE (segments.empty()) << c.what;
        }
    }
}

// NaN compares false with every number, so it can slip past a plain range check, and turning it or
// an infinity into a pixel count is undefined. Each of the three settings is tried with such a
// value.
TEST_F (MeterTest, NotANumberInTheRangeLeavesTheScaleEmpty)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (auto [minimum, maximum, segment] :
         {std::tuple (nan, 0.0f, 1.0f), std::tuple (-60.0f, nan, 1.0f),
          std::tuple (-60.0f, 0.0f, nan), std::tuple (-inf, 0.0f, 1.0f),
          std::tuple (-60.0f, 0.0f, inf)})
    {
        Meter meter ("Scalable level meter");
        meter.setSize (20, 300);
        meter.setMinimum (minimum);
        meter.setMaximum (maximum);
        meter.setSegmentSize (segment);
        meter.updateScale();
        EXPECT_EQ (meter.getScaleLength(), 0);
        EXPECT_TRUE (segmentsOf (meter, meter.frameValues (-20, -20, -20, -20, 0)).empty());
    }
}

/** A meter on which a frame fits the scale whenever the scale is marked dirty: where the mark
    comes before the range is stored, that frame fits the old range and clears the mark. */
struct FrameAtEveryMark : Meter
{
    FrameAtEveryMark() : Meter ("Scalable level meter") {}

    void markScaleDirty() override
    {
        // The fit happens before the setter gets control back, the earliest moment at which a
        // frame on another thread could see the mark.
        Meter::markScaleDirty();
        updateScale();
    }
};

TEST_F (MeterTest, ARangeSetWhileFramesRunIsTheOneTheNextFrameFits)
{
    const std::function<void (Meter&)> changes[] = {
        [] (Meter& m) { m.setMaximum (-10.0f); }, [] (Meter& m) { m.setMinimum (-30.0f); },
        [] (Meter& m) { m.setSegmentSize (3.0f); },
        [] (Meter& m) { m.setOrientation (Meter::horizontal); }};
    for (size_t i = 0; i < std::size (changes); ++i)
    {
        FrameAtEveryMark meter;
        meter.setSize (20, 300);
        // Clears the mark left by setSize, so that the change under test is the one that sets it
        // again.
        meter.updateScale();
        changes[i](meter);
        // Were the new value stored only after the mark, the fit inside the setter would have used
        // the old one and cleared the mark, and this call would find nothing to do.
        meter.updateScale();
        Meter expected ("Scalable level meter");
        expected.setSize (20, 300);
        // A plain meter given the same change and fitted once, afterwards, supplies the values to
        // compare with.
        changes[i](expected);
        expected.updateScale();
        EXPECT_EQ (meter.getScaleLength(), expected.getScaleLength()) << "change " << i;
        EXPECT_FLOAT_EQ (meter.getPixelsPerDb(), expected.getPixelsPerDb()) << "change " << i;
        EXPECT_FLOAT_EQ (meter.getFittedMinimum(), expected.getFittedMinimum()) << "change " << i;
    }
}

TEST_F (MeterTest, SegmentsAreLitUpToTheLevelAndPeaksLightTheirOwn)
{
    // A zone edge inside the level's segment, above its middle.
    LevelColourZones zones;
    zones.thresholds[0] = -20.0f;
    zones.colours[0] = juce::Colours::green;
    // The segment from -15 to -14 has its middle at -14.5 and its top in the red zone. The level
    // of -14.4 is yellow, so a colour taken from the segment's top would differ from the level's
    // own.
    zones.thresholds[1] = -14.3f;
    zones.colours[1] = juce::Colours::yellow;
    zones.colours[2] = juce::Colours::red;
    Meter meter ("Scalable level meter");
    meter.setSize (20, 300);
    meter.setZones (zones);
    meter.setShowPeakB (true);
    meter.updateScale();

    const auto segments = segmentsOf (meter, meter.frameValues (-14.4f, -5.5f, -12.5f, -5.5f, 0));
    // An assert, because the lookups below index into the list and rely on this size.
    ASSERT_EQ (segments.size(), 61u) << "an empty extra segment, then 60 of 1 dB";
    EXPECT_FLOAT_EQ (segments[0].high - segments[0].low, 0.0f);
    // The empty extra segment has index 0, so the one starting at -60 is at -60 + 61 = 1 and the
    // top one, from -1, at 60.
    const auto colourAt = [&] (int low) { return segments[(size_t)(low + 61)].colour; };
    const auto green = juce::Colours::green;
    const auto yellow = juce::Colours::yellow;
    const auto red = juce::Colours::red;
    // Alpha is 160 for lit segments, 50 for those above the level and 255 for a peak. Peak A at
    // -5.5 falls into the segment from -6, and peak B at -12.5 into the one from -13.
    const std::tuple<int, juce::Colour, int, const char*> cases[] = {
        {-60, green, 160, "lit"},
        {-21, green, 160, "a zone takes its colour from the segment's top"},
        {-20, yellow, 160, "lit"},
        {-15, yellow, 160, "the level's segment, in the level's colour"},
        {-14, red, 50, "above the level"},
        {-13, red, 255, "peak B"},
        {-12, red, 50, "above peak B"},
        {-6, red, 255, "peak A"},
        {-1, red, 50, "the top"}};
    for (const auto& [low, colour, alpha, what] : cases)
        EXPECT_EQ (colourAt (low), colour.withAlpha ((juce::uint8)alpha)) << low << ": " << what;

    meter.setPeakColour (juce::Colours::cyan);
    meter.setAlphas (200, 10);
    const auto recoloured = segmentsOf (meter, meter.frameValues (-14.4f, -5.5f, -12.5f, -5.5f, 0));
    // Index 55 is the segment from -6, which holds peak A. Index 1 is the lowest lit segment and
    // 60 the unlit top one, so the two alphas are seen separately.
    EXPECT_EQ (recoloured[55].colour, juce::Colours::cyan);
    EXPECT_EQ (recoloured[1].colour.getAlpha(), 200);
    EXPECT_EQ (recoloured[60].colour.getAlpha(), 10);
}

TEST_F (MeterTest, PeakAAboveTheTopBlinksWhiteForTheFirst250MsOfEvery500)
{
    Meter meter ("Scalable level meter");
    meter.setSize (20, 300);
    meter.setZones (threeZones());
    meter.updateScale();
    const auto topAt = [&] (float holdA, int millisecond)
    {
        // The level stays at -30 and the other peak far below the scale, so the colour of the top
        // segment depends on peak A alone.
        return segmentsOf (meter, meter.frameValues (-30, holdA, -100, holdA, millisecond))
            .back()
            .colour;
    };

    const juce::Colour red = juce::Colours::red;
    // The blink goes by the millisecond modulo 500: 500 starts again at 0 and is white, while 999
    // gives 499 and is red. A peak of 3 is above the scale and still lights its top segment.
    for (auto [millisecond, colour] :
         {std::pair (0, juce::Colours::white), std::pair (249, juce::Colours::white),
          std::pair (250, red), std::pair (499, red), std::pair (500, juce::Colours::white),
          std::pair (999, red)})
        EXPECT_EQ (topAt (3.0f, millisecond), colour) << millisecond;
    // This peak lies inside the top segment but not above 0, so it keeps its zone colour even in
    // the white part of the cycle.
    EXPECT_EQ (topAt (-0.5f, 0), red) << "not above the maximum";
    meter.setBlinkOverload (false);
    EXPECT_EQ (topAt (3.0f, 0), red);
}

TEST_F (MeterTest, APeakBelowTheScaleIsDrawnOnlyWhenPinned)
{
    Meter meter ("Scalable level meter");
    meter.setSize (20, 300);
    meter.updateScale();
    const auto opaque = [&]
    {
        int count = 0;
        // Only a peak is drawn with full alpha, so counting those segments counts the peaks to be
        // seen. Both peaks are below the minimum of -60.
        for (const auto& s : segmentsOf (meter, meter.frameValues (-200, -65, -200, -65, 0)))
            count += s.colour.getAlpha() == 255;
        return count;
    };
    EXPECT_EQ (opaque(), 0);
    meter.setPinPeaks (true);
    // Pinning puts the peak into index 1, the lowest segment with a size, and not into the empty
    // extra one at index 0.
    const auto segments = segmentsOf (meter, meter.frameValues (-200, -65, -200, -65, 0));
    EXPECT_EQ (opaque(), 1);
    EXPECT_EQ (segments[1].colour.getAlpha(), 255) << "the lowest segment";
}

TEST_F (MeterTest, LabelsReadAsDecimalsWithAPlusAboveZero)
{
    Meter meter ("Scalable level meter");
    EXPECT_EQ (meter.labelText (3), "+3");
    EXPECT_EQ (meter.labelText (0), "0");
    EXPECT_EQ (meter.labelText (-54), "-54");
    // With an offset set the plus sign is left out, and the number itself is not shifted.
    meter.setValueOffset (-23);
    EXPECT_EQ (meter.labelText (3), "3");
}

TEST_F (MeterTest, AResetIsCarriedOutByTheNextFrameBeforeItsPush)
{
    OxJuceObserverLevelMeter holder;
    holder.setFallTime (0.0f);
    TestMeter meter;
    // The meter keeps a plain pointer to its source, so the holder is declared first and outlives
    // it.
    meter.source = &holder;
    holder.writePeak (0.5f);
    // Peaks are written as gain and read in decibels: 0.5 is about -6.02, 0.1 is -20 and 0.001 is
    // -60.
    EXPECT_NEAR (meter.frame (at (0)), -6.02f, 0.01f);
    holder.writePeak (0.1f);
    EXPECT_NEAR (meter.frame (at (10)), -6.02f, 0.01f) << "held";

    // The request only waits here. The level written next comes after it but before the frame,
    // which must drop the old peak and then still take that level.
    meter.resetPeaks();
    holder.writePeak (0.1f);
    EXPECT_NEAR (meter.frame (at (20)), -20.0f, 0.01f)
        << "the old peak is gone, the frame's own level held";

    meter.resetPeak (Meter::peakHoldB);
    holder.writePeak (0.1f);
    EXPECT_NEAR (meter.frame (at (30)), -20.0f, 0.01f);

    meter.source = nullptr;
    // An empty result keeps a missing source apart from one that reports silence.
    EXPECT_FALSE (meter.pollSource (at (40)).has_value()) << "no source, no level";
}

TEST_F (MeterTest, AClickResetsThePeaksOnlyWhenAskedTo)
{
    OxJuceObserverLevelMeter holder;
    holder.setFallTime (0.0f);
    TestMeter meter;
    meter.source = &holder;
    holder.writePeak (0.5f);
    meter.frame (at (0));
    // The event is built by hand and passed straight to the handler, so no window or real mouse is
    // needed.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f,
                                  0.0f, 0.0f, 0.0f, 0.0f, &meter, &meter, at (5), {}, at (5), 1,
                                  false);
    holder.writePeak (0.001f);
    meter.mouseDown (click);
    // Clicks do not reset by default, so the held peak stays although the new level is only -60
    // dB.
    EXPECT_NEAR (meter.frame (at (10)), -6.02f, 0.01f);
    meter.setClickResetsPeaks (true);
    holder.writePeak (0.001f);
    meter.mouseDown (click);
    // With the option on, the click has dropped the old peak, and the frame holds the quiet level
    // written before it.
    EXPECT_NEAR (meter.frame (at (20)), -60.0f, 0.01f);
}
