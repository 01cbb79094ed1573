#pragma once

#include "widgets/meters/OxJuceDynamicDisplayLevelMeter.h"

#include <atomic>
#include <functional>
#include <optional>

namespace lumox
{

class OxJuceOglFont;

/**
    The segmented level bar of the meter window. Its segment layout fits its pixel size: every
    segment takes whole pixels, segments of 2 px or less lose their gap, the scale grows downward
    by the whole segments that still fit, and the pixels left below show an extra partial range.
    The bar is lit up to the level, the held peaks light their own segments, and peak A's segment
    blinks white while hold A is above the top of the scale. A dB scale (labels and tick marks)
    may be drawn beside the bar, outside its bounds.

    A range of zero or less, a segment size of zero or less, or a range or size that is not a
    number leave the scale empty: nothing is drawn and nothing is divided by zero.

    Threads as in the base: setters on the message thread under the widget lock; frames on the
    render thread. The layout is recomputed, under the widget lock, at the first use after a
    change of range, segments or size.
*/
class OxJuceScalableDynamicDisplayLevelMeter : public OxJuceDynamicDisplayLevelMeter
{
public:
    /** One segment of a frame, from low to high dB, in its colour with its alpha. */
    struct Segment
    {
        float high;
        float low;
        juce::Colour colour;
    };

    /** What one frame draws the bar from. */
    struct FrameValues
    {
        /** The level, limited to the scale. */
        float level;
        /** The held values, limited to the scale (and a 10 dB margin below it unless peaks are
            pinned). */
        float peakA;
        float peakB;
        /** Hold A's value is above the maximum. */
        bool overload;
        /** The millisecond part (0..999) of the frame's time. */
        int millisecond;
    };

    /** The owner names it "Scalable level meter". Message thread. */
    explicit OxJuceScalableDynamicDisplayLevelMeter (const juce::String& name);

    /** The layout must be recomputed. Any thread. */
    virtual void markScaleDirty() { m_scaleDirty.store (true); }

    /** Fitted minimum less the extra range. Any thread (takes the widget lock). */
    float getMinimum() override;
    /** Store the value and mark the scale dirty under one hold of the widget lock, so that a
        frame fitting the scale meanwhile never clears the mark with the old range. Message
        thread. */
    void setMaximum (float decibels) override;
    void setMinimum (float decibels) override;
    void setSegmentSize (float decibels) override;
    void setOrientation (int orientation) override;

    /** Fits the layout when dirty. Any thread (takes the widget lock). */
    void updateScale() override;

    /** The fitted layout (after updateScale). Any thread holding the widget lock, or the
        render thread. */
    float getPixelsPerDb() const { return m_pixelsPerDb; }
    int getScaleLength() const { return m_scaleLength; }
    float getFittedMinimum() const { return m_fittedMinimum; }
    float getExtraRange() const { return m_extraRange; }

    /** The bar, then the labels and tick marks when shown. Render thread. */
    void render (int milliseconds) override;

    /** Whether a frame now would light other pixels than the last one: the source's level, the
        holds and the overload blink, as a frame would find them, taken from nothing. Message
        thread. */
    bool wantsFrame() override;

    /** The segments of one frame, bottom up: the extra partial segment first, then the whole
        ones up to the maximum. Nothing with an empty scale. Render thread, or any thread
        holding the widget lock, after updateScale. */
    void visitSegments (const FrameValues& values,
                        const std::function<void (const Segment&)>& visit) const;

    /** The limited values of one frame for a level, the values of the two holds and hold A's
        own (unlimited) value. Same threads. */
    FrameValues frameValues (float level, float peakA, float peakB, float holdA,
                             int millisecond) const;

    /** The label's text for a scale value t: t, with "+" when t plus the value offset is
        above 0. Any thread. */
    juce::String labelText (int value) const;

    /** Scale options. Message thread. */
    void setShowScaleText (bool show);
    void setShowTickMarks (bool show);
    void setScaleDistance (int pixels);
    void setLabelValues (juce::Array<int> values);
    void setTickValues (juce::Array<int> values);
    void setLabelsOnLeft (bool left);
    void setLabelsAbove (bool above);
    void setValueOffset (int decibels);
    void setTextOffset (juce::Point<int> offset);
    void setScaleColour (juce::Colour colour);
    /** Null: the OpenGL component's 10 px font, taken at the first frame. */
    void setScaleFont (OxJuceOglFont* font);
    /** Whether the labels are drawn. Message thread. */
    bool isScaleTextShown() const { return m_showScaleText; }

    /** Marks the scale dirty. Message thread. */
    void resized() override;

protected:
    /** Fills the segment's pixels (none when they round to 0) at the position, counted from
        the far end, and moves the position past them and the gap. Render thread. */
    virtual void drawSegment (float high, float low, juce::Colour colour, int& position);
    /** The labels beside the bar, in the scale font (nothing without one). Render thread. */
    virtual void renderScaleText();
    /** The tick marks beside the bar; labelled values in the scale colour, others darker.
        Render thread. */
    virtual void renderScaleMarks();

private:
    /** The frame's values from the source's level and the holds at that time; the holds go on
        from there. */
    FrameValues valuesAt (float level, PeakHold& holdA, PeakHold& holdB, juce::Time now);
    /** The whole pixels and colours of the frame's segments, as one number. */
    juce::uint64 pictureOf (const FrameValues& values) const;
    /** The whole pixels a segment from low to high takes. */
    int segmentPixels (float high, float low) const;

    /** The bottom of the fitted scale: fitted minimum less the extra range. */
    float scaleBottom() const { return m_fittedMinimum - m_extraRange; }
    /** Where a value lies on the fitted scale, 0 at the bottom, 1 at the top; false outside it
        or without a scale. */
    bool scaleRatio (int value, float& ratio) const;
    bool isVertical() const { return m_orientation != horizontal; }

    float m_fittedMinimum = -60.0f;
    float m_extraRange = 0.0f;
    bool m_showScaleText = false;
    int m_scaleDistance = 8;
    juce::Array<int> m_labelValues{3, 0, -3, -6, -9, -12, -15, -18, -27, -36, -45, -54};
    bool m_labelsOnLeft = true;
    bool m_labelsAbove = false;
    std::atomic<bool> m_scaleDirty{true};
    std::optional<juce::uint64> m_drawnPicture; // the last frame's bar; under the widget lock
    int m_valueOffset = 0;
    juce::Point<int> m_textOffset;
    juce::Colour m_scaleColour{juce::Colours::white};
    bool m_showTickMarks = false;
    juce::Array<int> m_tickValues{3, 0, -3, -6, -9, -12, -15, -18, -27, -36, -45, -54};
    OxJuceOglFont* m_scaleFont = nullptr;
};

} // namespace lumox
