/*
 * Turns a level and two held peaks into a bar of coloured segments fitted to whole pixels, with an
 * optional dB scale beside it. Changes of range, segment size, orientation or bounds only mark the
 * fit dirty; the next use recomputes it, and the frame's values are then limited to the fitted
 * scale. One walk over the segments serves both the drawing and a digest of the picture, which
 * lets wantsFrame compare a predicted frame with the last one without drawing. The widget lock
 * guards the state that the message and render threads share.
 */
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"

#include "engine/OxJuceObserverLevelMeter.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/PictureDigest.h"

#include <cmath>

using namespace juce::gl;

namespace lumox
{

namespace
{
// The result of one fit. The defaults stand for an empty scale: with pixelsPerDb at 0,
// visitSegments visits nothing.
struct ScaleFit
{
    int gap = 0;
    float pixelsPerDb = 0.0f;
    int length = 0;
    // The lowest edge of the whole segments, at or below the minimum that was asked for.
    float fittedMinimum = 0.0f;
    // The dB range of the partial segment below fittedMinimum; 0 when no pixels are left for it.
    float extraRange = 0.0f;
};

int truncated (float value)
{
    return (int)std::trunc (value);
}

/** Whole pixels per segment in L pixels; an empty fit (nothing drawn) for an empty range, a
    segment size of 0 or less, or more segments than pixels. */
ScaleFit fitScale (int length, float minimum, float maximum, float segmentSize)
{
    ScaleFit fit;
    fit.fittedMinimum = minimum;
    const float range = maximum - minimum;
    // Written as a negated test so that a range or segment size that is not a number also ends
    // here.
    if (!(std::isfinite (range) && range > 0.0f && std::isfinite (segmentSize) &&
          segmentSize > 0.0f))
        return fit;
    // Worked example for the steps below: 200 pixels, -60 to 6 dB and 3 dB segments give n = 66 /
    // 3 = 22.
    const float n = range / segmentSize;
    // More segments than pixels leave every segment 0 pixels high.
    if (!(n <= (float)length))
        return fit;
    const int whole = truncated (n);
    // The fraction of a segment at the top; with less than one segment, all of it.
    const float rest = n - (float)whole;
    // A partial segment at the top needs a gap below it as well: n = 22 has 21 gaps, n = 22.5 has
    // 22.
    const int gaps = rest > 0.0f ? whole : whole - 1;
    fit.gap = (float)length / n > 2.0f ? 1 : 0;
    const int usedGaps = fit.gap * gaps;
    // The inner truncation gives whole pixels per segment, (200 - 21) / 22 = 8; the outer one
    // gives whole pixels per dB, 8 / 3 = 2. A 3 dB segment therefore takes 6 pixels and the length
    // comes to 6 * 22 + 21 = 153.
    fit.pixelsPerDb = std::trunc (std::trunc ((float)(length - usedGaps) / n) / segmentSize);
    const int segmentPixels = truncated (fit.pixelsPerDb * segmentSize);
    fit.length =
        segmentPixels * whole + truncated (segmentSize * rest * fit.pixelsPerDb) + usedGaps;

    const int step = segmentPixels + fit.gap;
    // Guards the divisions by step and pixelsPerDb below. The step can be 0 on its own: a 0.3 dB
    // segment of 1 pixel gives 3 pixels per dB, and 0.9 truncates to 0 pixels without a gap.
    if (fit.pixelsPerDb == 0.0f || step == 0)
        return fit;
    // The scale grows downward by the whole segments that still fit.
    const int more = (length - fit.length) / step;
    // In the example 47 pixels remain and a step is 7, so six segments are added: the length
    // becomes 195 and the minimum -78.
    fit.length += step * more;
    fit.fittedMinimum = minimum - (float)more * segmentSize;

    // One gap is set aside for the extra segment: 199 - 195 leaves 4 pixels, which at 2 pixels per
    // dB is an extra range of 2 dB.
    const int left = (length - fit.gap) - fit.length;
    if (left <= 0)
        return fit;
    fit.extraRange = (float)left / fit.pixelsPerDb;
    // The extra segment is drawn below the whole ones, after a gap of its own.
    const float bottom = fit.fittedMinimum - fit.extraRange;
    // Repeats the subtraction and truncation that segmentPixels does when drawing, because
    // rounding may lose a pixel and the length has to match what is drawn. Here it adds 4 + 1 and
    // reaches 200.
    const int extraPixels = truncated ((fit.fittedMinimum - bottom) * fit.pixelsPerDb);
    if (extraPixels > 0)
        fit.length += extraPixels + fit.gap;
    return fit;
}
} // namespace

OxJuceScalableDynamicDisplayLevelMeter::OxJuceScalableDynamicDisplayLevelMeter (
    const juce::String& name)
    : OxJuceDynamicDisplayLevelMeter (name)
{
}

float OxJuceScalableDynamicDisplayLevelMeter::getMinimum()
{
    // Held over both the fit and the read, so the two fitted values belong together. updateScale
    // takes the lock again, which a re-entrant critical section allows.
    const juce::ScopedLock sl (getWidgetLock());
    updateScale();
    return scaleBottom();
}

void OxJuceScalableDynamicDisplayLevelMeter::setMaximum (float decibels)
{
    const juce::ScopedLock sl (getWidgetLock());
    OxJuceDynamicDisplayLevelMeter::setMaximum (decibels);
    markScaleDirty();
}

void OxJuceScalableDynamicDisplayLevelMeter::setMinimum (float decibels)
{
    const juce::ScopedLock sl (getWidgetLock());
    OxJuceDynamicDisplayLevelMeter::setMinimum (decibels);
    markScaleDirty();
}

void OxJuceScalableDynamicDisplayLevelMeter::setSegmentSize (float decibels)
{
    const juce::ScopedLock sl (getWidgetLock());
    OxJuceDynamicDisplayLevelMeter::setSegmentSize (decibels);
    markScaleDirty();
}

void OxJuceScalableDynamicDisplayLevelMeter::setOrientation (int orientation)
{
    const juce::ScopedLock sl (getWidgetLock());
    OxJuceDynamicDisplayLevelMeter::setOrientation (orientation);
    markScaleDirty();
}

void OxJuceScalableDynamicDisplayLevelMeter::resized()
{
    // The flag is atomic, so it is set without the widget lock; the new size is read when the
    // scale is fitted.
    markScaleDirty();
}

void OxJuceScalableDynamicDisplayLevelMeter::updateScale()
{
    const juce::ScopedLock sl (getWidgetLock());
    // Cleared before the inputs are read, so a mark set by resized() during the fit remains for
    // the next call.
    if (!m_scaleDirty.exchange (false))
        return;
    const ScaleFit fit =
        fitScale (isVertical() ? getHeight() : getWidth(), m_minimum, m_maximum, m_segmentSize);
    m_segmentGap = fit.gap;
    m_pixelsPerDb = fit.pixelsPerDb;
    m_scaleLength = fit.length;
    m_fittedMinimum = fit.fittedMinimum;
    m_extraRange = fit.extraRange;
}

//==============================================================================
OxJuceScalableDynamicDisplayLevelMeter::FrameValues
OxJuceScalableDynamicDisplayLevelMeter::frameValues (float level, float peakA, float peakB,
                                                     float holdA, int millisecond) const
{
    const float bottom = scaleBottom();
    // Without pinning, a peak below the scale falls into no segment.
    const float low = bottom - (m_pinPeaks ? 0.0f : 10.0f);
    // A segment includes its low edge but not its high one. A peak at the maximum would light
    // nothing, so it is held just below and falls into the top segment.
    const float high = m_maximum - 0.0001f;
    // jmax keeps each upper limit from dropping below its lower one, as jlimit requires. The
    // overload test uses the unlimited hold value, since peakA can no longer exceed the maximum.
    return {juce::jlimit (bottom, juce::jmax (bottom, m_maximum), level),
            juce::jlimit (low, juce::jmax (low, high), peakA),
            juce::jlimit (low, juce::jmax (low, high), peakB), holdA > m_maximum, millisecond};
}

void OxJuceScalableDynamicDisplayLevelMeter::visitSegments (
    const FrameValues& values, const std::function<void (const Segment&)>& visit) const
{
    if (m_pixelsPerDb <= 0.0f)
        return;
    const float level = values.level;
    const float bottom = scaleBottom();
    juce::uint8 alpha = m_litAlpha;
    // A segment is lit when its midpoint is below the level: one from -3 to 0 dB is lit at -1.4
    // but not at -1.5.
    if ((bottom + m_fittedMinimum) / 2.0f >= level)
        alpha = m_unlitAlpha;
    visit ({m_fittedMinimum, bottom, m_zones.colourFor (bottom).withAlpha (alpha)});

    for (float s = m_fittedMinimum; s < m_maximum;)
    {
        // The top segment is cut at the maximum when the range is not a multiple of the segment
        // size.
        const float e = juce::jmin (s + m_segmentSize, m_maximum);
        // A step lost to rounding would never reach the top.
        if (!(e > s))
            break;
        juce::Colour colour = m_zones.colourFor (e);
        // alpha carries over from the segment before, so this test also ends a peak's 255 at the
        // next segment when that one lies above the level.
        if ((s + e) / 2.0f >= level)
            alpha = m_unlitAlpha;
        // The lit segment that contains the level takes the colour at the level, not at its top
        // edge, which matters when a zone border runs through it.
        if (alpha != m_unlitAlpha && s <= level && level < e)
            colour = m_zones.colourFor (level);
        if (m_showPeakB && s <= values.peakB && values.peakB < e)
        {
            alpha = 255;
            colour = m_zones.colourFor (values.peakB);
        }
        // Tested after peak B, so peak A decides the colour when both fall into the same segment.
        if (m_showPeakA && s <= values.peakA && values.peakA < e)
        {
            alpha = 255;
            // A default-constructed colour means that no peak colour is set, and the zone colour
            // is used.
            colour =
                m_peakColour != juce::Colour() ? m_peakColour : m_zones.colourFor (values.peakA);
            // 250 ms on, 250 ms off.
            if (values.overload && m_blinkOverload && values.millisecond % 500 < 250)
                colour = juce::Colours::white;
        }
        visit ({e, s, colour.withAlpha (alpha)});
        s = e;
    }
}

juce::String OxJuceScalableDynamicDisplayLevelMeter::labelText (int value) const
{
    const juce::String text (value);
    return value + m_valueOffset > 0 ? "+" + text : text;
}

//==============================================================================
void OxJuceScalableDynamicDisplayLevelMeter::render (int milliseconds)
{
    // One time serves the resets, the poll, the holds and the blink, so the whole frame describes
    // the same instant.
    const juce::Time now = juce::Time::getCurrentTime();
    takeResetRequests (now);
    const std::optional<float> level = pollSource (now);
    if (!level.has_value())
    {
        OxOglChildComponent::render (milliseconds);
        return;
    }
    const FrameValues values = valuesAt (*level, m_peakHoldA, m_peakHoldB, now);
    // Taken from the same values that are drawn next; wantsFrame compares against it.
    m_drawnPicture = pictureOf (values);
    // Starts at the far end, the bottom of a vertical bar; drawSegment moves it on after each
    // segment.
    int position = m_scaleLength;
    visitSegments (values, [this, &position] (const Segment& segment)
                   { drawSegment (segment.high, segment.low, segment.colour, position); });
    if (m_showScaleText)
        renderScaleText();
    if (m_showTickMarks)
        renderScaleMarks();
}

OxJuceScalableDynamicDisplayLevelMeter::FrameValues
OxJuceScalableDynamicDisplayLevelMeter::valuesAt (float level, PeakHold& holdA, PeakHold& holdB,
                                                  juce::Time now)
{
    // Must come first: frameValues limits to the fitted bottom, which would be stale after a
    // change of range or size.
    updateScale();
    const float a = holdA.getValue (now);
    const float b = holdB.getValue (now);
    return frameValues (level, a, b, holdA.getCurrentValue(), now.getMilliseconds());
}

juce::uint64 OxJuceScalableDynamicDisplayLevelMeter::pictureOf (const FrameValues& values) const
{
    // Each segment's whole pixels and colour, as drawSegment draws them.
    PictureDigest digest;
    // The length sets where the first segment starts, so equal segments on a scale of another
    // length count as another picture.
    digest.add (m_scaleLength);
    visitSegments (values,
                   [&] (const Segment& segment) {
                       digest.add (segmentPixels (segment.high, segment.low)).add (segment.colour);
                   });
    return digest.value();
}

int OxJuceScalableDynamicDisplayLevelMeter::segmentPixels (float high, float low) const
{
    // Shared by the digest and the drawing, so both round in the same way.
    return truncated ((high - low) * m_pixelsPerDb);
}

bool OxJuceScalableDynamicDisplayLevelMeter::wantsFrame()
{
    const juce::ScopedLock sl (getWidgetLock());
    auto* holder = dynamic_cast<OxJuceObserverLevelMeter*> (source.load());
    // Without an observer source no frame is wanted; with one, the first frame is wanted before
    // there is a picture to compare.
    if (holder == nullptr || !m_drawnPicture.has_value())
        return holder != nullptr;
    const auto now = juce::Time::getCurrentTime();
    // Copies: the frames alone move the holds.
    PeakHold holdA = m_peakHoldA;
    PeakHold holdB = m_peakHoldB;
    const float level = holder->peekLevelDbAt (now);
    holdA.push (level, now);
    holdB.push (level, now);
    // The time is part of the values, so a blink can call for a frame while the level stands
    // still.
    return pictureOf (valuesAt (level, holdA, holdB, now)) != *m_drawnPicture;
}

void OxJuceScalableDynamicDisplayLevelMeter::drawSegment (float high, float low,
                                                          juce::Colour colour, int& position)
{
    const int pixels = segmentPixels (high, low);
    auto* owner = getOwner();
    // A segment of 0 pixels leaves the position alone and so takes no gap either, as fitScale
    // assumes for the extra segment.
    if (pixels <= 0 || owner == nullptr)
        return;
    owner->getRequestedState().colour = colour;
    owner->applyGlState();
    if (isVertical())
    {
        glRecti (0, position - pixels, getWidth(), position);
    }
    else
    {
        // Horizontal bars grow from the left, in the same order, sizes and gaps.
        const int x = m_scaleLength - position;
        // The mirrored start: with a length of 200, the first segment has position 200 and begins
        // at x = 0.
        glRecti (x, 0, x + pixels, getHeight());
    }
    // In the 200-pixel example the extra segment fills 196 to 200 and the position moves to 195,
    // so the next one fills 189 to 195.
    position -= pixels + m_segmentGap;
}

bool OxJuceScalableDynamicDisplayLevelMeter::scaleRatio (int value, float& ratio) const
{
    const float bottom = scaleBottom();
    // The offset moves the place on the scale, while the label still prints the value itself.
    const float p = (float)(value + m_valueOffset);
    if (!(m_maximum > bottom) || p < bottom || p > m_maximum)
        return false;
    // From -80 to 6 dB, -37 without an offset gives 43 / 86 = 0.5.
    ratio = (p - bottom) / (m_maximum - bottom);
    return true;
}

void OxJuceScalableDynamicDisplayLevelMeter::renderScaleText()
{
    auto* owner = getOwner();
    if (m_scaleFont == nullptr && owner != nullptr)
        m_scaleFont = owner->getTextFont (10);
    if (m_scaleFont == nullptr || owner == nullptr)
        return;
    owner->getRequestedState().colour = m_scaleColour;
    const int fontHeight = m_scaleFont->getHeight();
    for (int value : m_labelValues)
    {
        float r = 0.0f;
        if (!scaleRatio (value, r))
            continue;
        const juce::String text = labelText (value);
        const int textWidth = m_scaleFont->getStringWidth (text);
        juce::Rectangle<int> area;
        int justification = OxJuceOglFontUser::left;
        if (isVertical())
        {
            // On the left, subtracting the text's own width lines up the right edges of all labels
            // at the scale distance from the bar.
            const int x =
                m_labelsOnLeft ? -(m_scaleDistance + textWidth) : getWidth() + m_scaleDistance;
            // y grows downward, hence 1 - r; half the font height centres the text on its value.
            area = {x, truncated ((1.0f - r) * (float)getHeight()) - fontHeight / 2, textWidth,
                    fontHeight};
        }
        else
        {
            const int x =
                juce::jlimit (0, getWidth(), truncated (r * (float)getWidth())) - textWidth / 2;
            const int y =
                m_labelsAbove ? -(m_scaleDistance + fontHeight) : getHeight() + m_scaleDistance;
            area = {x, y, textWidth, fontHeight};
            justification = OxJuceOglFontUser::centred;
        }
        m_scaleFont->drawText (area + m_textOffset, text, justification, {});
    }
}

void OxJuceScalableDynamicDisplayLevelMeter::renderScaleMarks()
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // The default distance of 8 gives d = 1. On the right, a 3-pixel mark then covers 1 to 4
    // pixels from the bar, and the text starts at 8.
    const int d = m_scaleDistance - 7;
    for (int value : m_tickValues)
    {
        float r = 0.0f;
        if (!scaleRatio (value, r))
            continue;
        const bool labelled = m_labelValues.contains (value + m_valueOffset);
        owner->getRequestedState().colour = labelled ? m_scaleColour : m_scaleColour.darker (0.9f);
        owner->applyGlState();
        if (isVertical())
        {
            const int y = truncated ((1.0f - r) * (float)getHeight());
            const int x = m_labelsOnLeft ? -3 - d : getWidth() + d;
            glRecti (x, y, x + 3, y + 1);
        }
        else
        {
            const int x = juce::jlimit (0, getWidth(), truncated (r * (float)getWidth()));
            const int y = m_labelsAbove ? -3 - d : getHeight() + d;
            glRecti (x, y, x + 1, y + 3);
        }
    }
}

//==============================================================================
void OxJuceScalableDynamicDisplayLevelMeter::setShowScaleText (bool show)
{
    // These options do not mark the scale dirty: labels and ticks are placed from the existing fit
    // in each frame.
    setUnderLock (m_showScaleText, show);
}

void OxJuceScalableDynamicDisplayLevelMeter::setShowTickMarks (bool show)
{
    setUnderLock (m_showTickMarks, show);
}

void OxJuceScalableDynamicDisplayLevelMeter::setScaleDistance (int pixels)
{
    setUnderLock (m_scaleDistance, pixels);
}

void OxJuceScalableDynamicDisplayLevelMeter::setLabelValues (juce::Array<int> values)
{
    // The frame iterates the list: it is swapped whole, and the old one freed after the lock.
    {
        const juce::ScopedLock sl (getWidgetLock());
        // The digest covers the bar alone, so wantsFrame would miss a new list; the frame is
        // requested here.
        if (m_labelValues != values)
            requestFrame();
        m_labelValues.swapWith (values);
    }
}

void OxJuceScalableDynamicDisplayLevelMeter::setTickValues (juce::Array<int> values)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        if (m_tickValues != values)
            requestFrame();
        // The parameter carries the old list out of the inner block, past the release of the lock.
        m_tickValues.swapWith (values);
    }
}

void OxJuceScalableDynamicDisplayLevelMeter::setLabelsOnLeft (bool left)
{
    setUnderLock (m_labelsOnLeft, left);
}

void OxJuceScalableDynamicDisplayLevelMeter::setLabelsAbove (bool above)
{
    setUnderLock (m_labelsAbove, above);
}

void OxJuceScalableDynamicDisplayLevelMeter::setValueOffset (int decibels)
{
    setUnderLock (m_valueOffset, decibels);
}

void OxJuceScalableDynamicDisplayLevelMeter::setTextOffset (juce::Point<int> offset)
{
    setUnderLock (m_textOffset, offset);
}

void OxJuceScalableDynamicDisplayLevelMeter::setScaleColour (juce::Colour colour)
{
    setUnderLock (m_scaleColour, colour);
}

void OxJuceScalableDynamicDisplayLevelMeter::setScaleFont (OxJuceOglFont* font)
{
    // The pointer is not owned: the font has to outlive the frames that draw with it.
    setUnderLock (m_scaleFont, font);
}

} // namespace lumox
