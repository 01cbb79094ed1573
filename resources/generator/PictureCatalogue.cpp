/*
 * Paints a fixed set of small images in code and returns them by name. The symbol functions each
 * return a Painter, a callable that draws into a given rectangle; paintAll passes it with a pixel
 * size to paint, which makes an empty image and runs the painter over its whole area. Pictures
 * with stacked frames go through paintFrames, except the radio light and the tick box, whose
 * painters split their rectangle themselves. crisp is a last pass over finished pixels. Many
 * shapes take their proportions from the rectangle, so one painter can serve a small and a large
 * picture, and no state passes from one picture to the next.
 */
#include "PictureCatalogue.h"

#include <functional>

namespace lumox::resources
{

namespace
{
using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

const juce::Colour labelBlue (0, 116, 156);
const juce::Colour accentOrange (255, 128, 64);

// The painter gets the whole image as its rectangle, so at this level the origin is always (0, 0).
// Some painters rely on that and use absolute y values.
juce::Image paint (int width, int height, const Painter& painter)
{
    // The image starts cleared to transparent, so whatever a painter leaves untouched, such as the
    // area outside rounded corners, stays see-through. The software image type keeps the pixels in
    // plain memory on every platform.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    painter (g, image.getBounds().toFloat());
    return image;
}

/** Frames painted one below the other into one image. */
juce::Image
paintFrames (int width, int frameHeight, int frames,
             const std::function<void (juce::Graphics&, juce::Rectangle<float>, int)>& painter)
{
    // The image is as tall as all frames together, so three frames of 12 give 36 rows. The full
    // rectangle is ignored because the lambda works out one rectangle per frame.
    return paint (width, frameHeight * frames,
                  [&] (juce::Graphics& g, juce::Rectangle<float>)
                  {
                      for (int f = 0; f < frames; ++f)
                      {
                          // Restores the clip region at the end of each pass. Without it the clips
                          // would intersect, and from the second frame on nothing would be drawn.
                          const juce::Graphics::ScopedSaveState state (g);
                          const auto frame = juce::Rectangle<float> (
                              0.0f, (float)(f * frameHeight), (float)width, (float)frameHeight);
                          // Cuts off what a painter draws beyond its own frame, so a shape may
                          // overhang its edge without marking the neighbour. The tab frames depend
                          // on this.
                          g.reduceClipRegion (frame.toNearestInt());
                          painter (g, frame, f);
                      }
                  });
}

/** Alpha pushed to fully opaque or fully clear: hard pixel edges. */
juce::Image crisp (juce::Image image)
{
    // Copies of a juce::Image share their pixels, so this edits the caller's image as well,
    // although the parameter is taken by value. Passing a temporary, as paintAll does, avoids a
    // surprise.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const juce::Colour c = pixels.getPixelColour (x, y);
            // The colour is kept and only the alpha changes: 128 becomes fully opaque, 127 fully
            // clear.
            pixels.setPixelColour (x, y, c.withAlpha (c.getAlpha() >= 128 ? 1.0f : 0.0f));
        }
    return image;
}

/** A button body: light-to-grey gradient with a darker rim, corners rounded as asked. */
void buttonBody (juce::Graphics& g, juce::Rectangle<float> r, float radius, bool roundLeft,
                 bool roundRight, juce::uint8 top, juce::uint8 bottom)
{
    juce::Path body;
    // The four flags run top left, top right, bottom left, bottom right. Repeating the pair
    // therefore rounds or squares a whole side, which lets a left and a right button meet with
    // straight edges.
    body.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius,
                              roundLeft, roundRight, roundLeft, roundRight);
    g.setGradientFill (juce::ColourGradient (juce::Colour (top, top, top), r.getX(), r.getY(),
                                             juce::Colour (bottom, bottom, bottom), r.getX(),
                                             r.getBottom(), false));
    g.fillPath (body);
    // The rim is 40 levels darker than the bottom of the gradient, so 200 gives 160. The bottom
    // value must be at least 40, or the cast to 8 bits wraps round to a light rim.
    g.setColour (juce::Colour ((juce::uint8) (bottom - 40), (juce::uint8) (bottom - 40),
                               (juce::uint8) (bottom - 40)));
    g.strokePath (body, juce::PathStrokeType (1.0f));
}

Painter buttonSource (float radius, bool roundLeft, bool roundRight)
{
    // The half-pixel inset puts the centre of the one-pixel rim in the middle of the outer pixels:
    // in a 10 by 10 image the body runs from 0.5 to 9.5 and the rim fills the outermost pixels
    // instead of being cut in half. The capture is by value because the painter outlives this
    // call.
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    { buttonBody (g, r.reduced (0.5f), radius, roundLeft, roundRight, 255, 200); };
}

void outlineRing (juce::Graphics& g, juce::Rectangle<float> r, float radius, float thickness)
{
    g.setColour (juce::Colours::white);
    // A stroke lies half on each side of its path, so the path moves in by half the thickness to
    // keep the ring inside the rectangle. With a thickness of 3 it is inset by 1.5 and the ring
    // covers 0 to 3. The radius applies to the middle of the stroke, not to its outer edge.
    g.drawRoundedRectangle (r.reduced (thickness / 2.0f), radius, thickness);
}

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b,
                   juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    g.setColour (juce::Colours::white);
    g.fillPath (p);
}

Painter triangle (bool pointsLeft)
{
    // The tip sits halfway down one side and the opposite side is the base. At 5 by 9 pointing
    // left, the tip is (0, 4.5) and the base runs from (5, 0) to (5, 9).
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        if (pointsLeft)
            fillTriangle (g, {r.getX(), r.getCentreY()}, {r.getRight(), r.getY()},
                          {r.getRight(), r.getBottom()});
        else
            fillTriangle (g, {r.getRight(), r.getCentreY()}, {r.getX(), r.getY()},
                          {r.getX(), r.getBottom()});
    };
}

Painter plus (float thickness)
{
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colours::white);
        // Side and thickness should both be odd or both even, or the bars start on half pixels and
        // blur. A side of 7 with thickness 1 starts at 3, and 13 with 3 starts at 5.
        g.fillRect (r.withSizeKeepingCentre (r.getWidth(), thickness));
        g.fillRect (r.withSizeKeepingCentre (thickness, r.getHeight()));
    };
}

Painter playSymbol()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // The margin is taken from the width and applied to both axes, so the symbol stays
        // centred: 11 pixels leave 1.65 on each side.
        const auto s = r.reduced (r.getWidth() * 0.15f);
        fillTriangle (g, s.getTopLeft(), s.getBottomLeft(), {s.getRight(), s.getCentreY()});
    };
}

Painter pauseSymbol()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        const auto s = r.reduced (r.getWidth() * 0.15f);
        // Bar, gap and bar each take a third of the inset width. Trimming two thirds from the left
        // leaves the second bar flush with the right edge.
        const float bar = s.getWidth() / 3.0f;
        g.setColour (juce::Colours::white);
        g.fillRect (s.withWidth (bar));
        g.fillRect (s.withTrimmedLeft (2.0f * bar));
    };
}

Painter resetSymbol()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        const auto s = r.reduced (r.getWidth() * 0.18f);
        const float thickness = juce::jmax (1.5f, r.getWidth() / 7.0f);
        juce::Path arc;
        // Angles are in radians, clockwise from twelve o'clock. Running from 0.6 to 5.6 leaves a
        // gap of about 1.28 around the top, where the arrowhead goes.
        arc.addCentredArc (s.getCentreX(), s.getCentreY(), s.getWidth() / 2.0f,
                           s.getHeight() / 2.0f, 0.0f, 0.6f, 5.6f, true);
        g.setColour (juce::Colours::white);
        g.strokePath (arc, juce::PathStrokeType (thickness));
        const float head = r.getWidth() * 0.3f;
        // The head points left and overlaps the arc's far end, so the two join. At 11 pixels the
        // arc ends near (3.3, 2.8), inside a triangle with its tip near (1.9, 2.0) and its base at
        // x = 4.8.
        fillTriangle (g, {s.getCentreX() - head * 0.2f, r.getY()},
                      {s.getCentreX() - head * 0.2f, r.getY() + head * 1.2f},
                      {s.getCentreX() - head * 1.1f, r.getY() + head * 0.6f});
    };
}

Painter listSymbol()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colours::white);
        // Three lines and two equal gaps need five units of height, and rounding down keeps them
        // on whole pixels. A height of 10 gives lines of 2 at 0, 4 and 8; a height of 16 gives
        // lines of 3 and leaves one row empty at the bottom.
        const float line = juce::jmax (1.0f, std::floor (r.getHeight() / 5.0f));
        for (int i = 0; i < 3; ++i)
            g.fillRect (r.getX(), r.getY() + (float)i * 2.0f * line, r.getWidth(), line);
    };
}

Painter diskSymbol()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colours::white);
        // The insets here are fixed pixel amounts, unlike the symbols that scale, so the
        // proportions suit a picture of about 14 pixels. At that size the inner area is 7 by 7,
        // with a wide block in its top 35 percent and a narrower one in its bottom 35 percent.
        const auto body = r.reduced (1.0f);
        g.drawRoundedRectangle (body, 1.5f, 1.5f);
        const auto inner = body.reduced (2.5f);
        g.fillRect (inner.withHeight (inner.getHeight() * 0.35f));
        g.fillRect (inner.withTrimmedTop (inner.getHeight() * 0.65f).reduced (1.5f, 0.0f));
    };
}

Painter arrowSymbol (bool down)
{
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colours::white);
        const float thickness = juce::jmax (1.5f, r.getHeight() / 8.0f);
        // The vertical inset of half the stroke keeps the bottom of the tray's outline inside the
        // picture.
        const auto tray = r.reduced (r.getWidth() * 0.15f, thickness / 2.0f);
        juce::Path cup;
        cup.startNewSubPath (tray.getX(), tray.getCentreY());
        cup.lineTo (tray.getX(), tray.getBottom());
        cup.lineTo (tray.getRight(), tray.getBottom());
        cup.lineTo (tray.getRight(), tray.getCentreY());
        g.strokePath (cup, juce::PathStrokeType (thickness));
        const float cx = tray.getCentreX();
        const float head = r.getHeight() * 0.3f;
        const float top = r.getY() + thickness;
        // Leaves room between arrow and tray. At a height of 17 the stroke is 2.125, the tray line
        // starts at about 14.9 and the downward tip ends at about 13.8, so roughly one pixel stays
        // clear.
        const float bottom = tray.getBottom() - thickness * 1.5f;
        g.fillRect (juce::Rectangle<float> (cx - thickness / 2.0f, top, thickness, bottom - top));
        // Both heads reach half a stroke past the end of the shaft. For the upward one that is
        // still inside the picture, because the shaft starts a full stroke below the top.
        if (down)
            fillTriangle (g, {cx - head, bottom - head}, {cx + head, bottom - head},
                          {cx, bottom + thickness * 0.5f});
        else
            fillTriangle (g, {cx - head, top + head}, {cx + head, top + head},
                          {cx, top - thickness * 0.5f});
    };
}

Painter trackTimeSymbol()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colours::white);
        const float bar = juce::jmax (2.0f, r.getWidth() / 6.0f);
        g.fillRect (r.withTrimmedLeft (r.getWidth() - bar));
        // Trimming one and a half bars leaves a gap of half a bar before the upright line. At 24
        // wide the bar covers 20 to 24 and the arrow ends at 18.
        const auto arrow = r.withTrimmedRight (bar * 1.5f).reduced (0.0f, r.getHeight() * 0.25f);
        fillTriangle (g, arrow.getTopLeft(), arrow.getBottomLeft(),
                      {arrow.getRight(), arrow.getCentreY()});
    };
}

Painter radioLight (juce::Colour on)
{
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // Two square frames share the rectangle, so the picture must be twice as tall as wide for
        // round lights. The frame positions count from zero, which requires a rectangle that
        // starts at the top of the image.
        const int frameHeight = (int)r.getHeight() / 2;
        for (int f = 0; f < 2; ++f)
        {
            const auto frame = juce::Rectangle<float> (r.getX(), (float)(f * frameHeight),
                                                       r.getWidth(), (float)frameHeight)
                                   .reduced (0.5f);
            // The dark state comes first and the coloured one below it, the reverse of tickBox,
            // where the ticked half is on top.
            const juce::Colour fill = f == 0 ? juce::Colour (60, 60, 60) : on;
            g.setGradientFill (juce::ColourGradient (fill.brighter (0.4f), frame.getCentreX(),
                                                     frame.getY(), fill, frame.getCentreX(),
                                                     frame.getBottom(), false));
            g.fillEllipse (frame);
            g.setColour (juce::Colour (140, 140, 140));
            g.drawEllipse (frame, 1.0f);
        }
    };
}

Painter maxLabel()
{
    // The rectangle is ignored: each 'X' fills one whole pixel counted from the origin, so the
    // label never scales and its picture must be 14 by 5.
    return [] (juce::Graphics& g, juce::Rectangle<float>)
    {
        // "M" (5 columns), a gap, "A" (4), a gap, "X" (3): 14 columns of 5 rows.
        static const char* const glyphRows[] = {"X...X..XX..X.X", "XX.XX.X..X.X.X",
                                                "X.X.X.XXXX..X.", "X...X.X..X.X.X",
                                                "X...X.X..X.X.X"};
        g.setColour (juce::Colours::white);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 14; ++x)
                if (glyphRows[y][x] == 'X')
                    g.fillRect (x, y, 1, 1);
    };
}

Painter logoMark (bool withBackground)
{
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        if (withBackground)
        {
            g.setColour (juce::Colour (30, 30, 30));
            g.fillRoundedRectangle (r, r.getWidth() * 0.18f);
        }
        const auto area = withBackground ? r.reduced (r.getWidth() * 0.18f) : r;
        const int bars = 5;
        // One unit of width: each bar takes two units and is followed by a gap of one, except the
        // last, so five bars need 14 units.
        const float gap = area.getWidth() / (float)(bars * 3 - 1);
        for (int i = 0; i < bars; ++i)
        {
            // Heights climb evenly from 48 percent of the area for the first bar to 100 percent
            // for the last. The bars are anchored at the bottom edge.
            const float h = area.getHeight() * (0.35f + 0.65f * (float)(i + 1) / (float)bars);
            const auto bar = juce::Rectangle<float> (area.getX() + (float)i * 3.0f * gap,
                                                     area.getBottom() - h, 2.0f * gap, h);
            g.setColour (i == bars - 1 ? accentOrange : labelBlue.brighter ((float)i * 0.15f));
            g.fillRect (bar);
        }
    };
}

Painter horizontalLogo()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        auto area = r;
        // removeFromLeft returns the slice and shrinks the area, so the order of these calls sets
        // the layout. At 96 by 20 the mark takes 20, the gap 6, and the trace gets the remaining
        // 70.
        logoMark (false) (g, area.removeFromLeft (r.getHeight()).reduced (1.0f));
        area.removeFromLeft (r.getHeight() * 0.3f);
        // A level trace beside the mark.
        juce::Path trace;
        const int steps = 24;
        for (int i = 0; i <= steps; ++i)
        {
            const float x = area.getX() + area.getWidth() * (float)i / (float)steps;
            // The product of sine and cosine stays between -1 and 1, so the trace swings at most
            // 35 percent of the height to either side of the centre line. It starts exactly on
            // that line because the sine of 0 is 0.
            const float y = area.getCentreY() - std::sin ((float)i * 0.7f) *
                                                    std::cos ((float)i * 0.23f) * area.getHeight() *
                                                    0.35f;
            if (i == 0)
                trace.startNewSubPath (x, y);
            else
                trace.lineTo (x, y);
        }
        g.setColour (juce::Colours::white);
        g.strokePath (trace, juce::PathStrokeType (juce::jmax (1.0f, r.getHeight() / 12.0f)));
    };
}

/** The host's splash: the logo over a dark gradient with a level trace band. */
Painter splashScreen()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (40, 44, 52), 0.0f, r.getY(),
                                                 juce::Colour (12, 12, 16), 0.0f, r.getBottom(),
                                                 false));
        g.fillRect (r);
        // At 400 by 200 this leaves 320 by 120: a mark of 120, a gap of 20 and 180 for the
        // horizontal logo, which is drawn at half height and brings a smaller mark of its own.
        auto area = r.reduced (r.getHeight() * 0.2f);
        logoMark (true) (g, area.removeFromLeft (area.getHeight()));
        area.removeFromLeft (r.getHeight() * 0.1f);
        horizontalLogo() (g, area.withSizeKeepingCentre (area.getWidth(), area.getHeight() * 0.5f));
        g.setColour (accentOrange);
        // Changes the painter's own copy of the rectangle, and comes last so that the strip lies
        // over the gradient.
        g.fillRect (r.removeFromBottom (4.0f));
    };
}

/** A square window button: restore shows two overlapping frames, quit a cross. */
Painter windowButton (bool restore)
{
    return [=] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.setColour (juce::Colour (50, 50, 50));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (juce::Colours::white);
        const auto inner = r.reduced (r.getWidth() * 0.25f);
        if (restore)
        {
            // Both frames are smaller than the inner area by this step, one pushed to the upper
            // right and the other to the lower left. At 16 pixels each is 5.6 wide and they
            // overlap by 3.2.
            const float step = inner.getWidth() * 0.3f;
            g.drawRect (inner.withTrimmedLeft (step).withTrimmedBottom (step), 1.0f);
            g.drawRect (inner.withTrimmedRight (step).withTrimmedTop (step), 1.0f);
            return;
        }
        g.drawLine ({inner.getTopLeft(), inner.getBottomRight()}, 1.5f);
        g.drawLine ({inner.getTopRight(), inner.getBottomLeft()}, 1.5f);
    };
}

/** The settings dialog's tick box: ticked in the upper half, unticked in the lower. */
Painter tickBox()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        for (int half = 0; half < 2; ++half)
        {
            const auto box =
                juce::Rectangle<float> (r.getX(), r.getY() + (float)half * r.getHeight() / 2.0f,
                                        r.getWidth(), r.getHeight() / 2.0f)
                    .reduced (1.0f);
            g.setColour (juce::Colour (70, 70, 70));
            g.fillRect (box);
            g.setColour (juce::Colour (128, 128, 128));
            g.drawRect (box, 1.0f);
            if (half != 0)
                continue;
            // Drawn only in the upper half, as three points: left at mid-height, a low point at 42
            // percent of the width, then high on the right.
            juce::Path tick;
            tick.startNewSubPath (box.getX() + box.getWidth() * 0.2f, box.getCentreY());
            tick.lineTo (box.getX() + box.getWidth() * 0.42f,
                         box.getBottom() - box.getHeight() * 0.2f);
            tick.lineTo (box.getRight() - box.getWidth() * 0.15f,
                         box.getY() + box.getHeight() * 0.2f);
            g.setColour (juce::Colours::white);
            g.strokePath (tick, juce::PathStrokeType (2.0f));
        }
    };
}

Painter readoutBackground()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // The gradient only varies vertically, so the x coordinates do not matter.
        g.setGradientFill (juce::ColourGradient (juce::Colour (255, 255, 255), 0.0f, r.getY(),
                                                 juce::Colour (215, 215, 215), 0.0f, r.getBottom(),
                                                 false));
        g.fillRoundedRectangle (r, 6.0f);
    };
}

Picture picture (const char* name, juce::Image image)
{
    return {juce::String (name), std::move (image)};
}
} // namespace

// The names serve as resource keys: each must be unique and end in "_png", because the table
// writer refuses others and the generator cuts those four characters off for its PNG files.
std::vector<Picture> PictureCatalogue::paintAll()
{
    std::vector<Picture> all;
    const auto add = [&] (const char* name, int w, int h, const Painter& painter)
    { all.push_back (picture (name, paint (w, h, painter))); };

    // Nine-slice sources of the scalable buttons.
    add ("ButtonLeftVSmall_png", 10, 10, buttonSource (4.0f, true, false));
    add ("ButtonRightVSmall_png", 10, 10, buttonSource (4.0f, false, true));
    add ("ButtonVSmall_png", 10, 10, buttonSource (4.0f, true, true));
    add ("ButtonSmall_png", 10, 10, buttonSource (3.0f, true, true));
    // The radius is small enough to leave a straight stretch between the corners: the body is 5
    // wide, two corners take 4 and 1 remains. The 10-pixel buttons with radius 4 keep 1 of 9 in
    // the same way.
    add ("ButtonXSmall_png", 6, 6, buttonSource (2.0f, true, true));
    // crisp needs the finished image, so this one cannot go through add.
    all.push_back (picture ("ButtonLeftVSmallCrisp_png",
                            crisp (paint (10, 10, buttonSource (3.0f, true, false)))));
    all.push_back (picture ("ResizableButton_png",
                            paintFrames (10, 10, 2,
                                         [] (juce::Graphics& g, juce::Rectangle<float> r, int f) {
                                             buttonBody (g, r.reduced (0.5f), 4.0f, true, true,
                                                         f == 0 ? 190 : 255, f == 0 ? 140 : 205);
                                         })));

    // Readout frames and background (nine-slice, drawn larger than twice their borders).
    add ("ReadoutOutline_png", 32, 32,
         [] (juce::Graphics& g, juce::Rectangle<float> r) { outlineRing (g, r, 6.0f, 2.0f); });
    add ("ReadoutOutlineLarge_png", 64, 64,
         [] (juce::Graphics& g, juce::Rectangle<float> r) { outlineRing (g, r, 12.0f, 3.0f); });
    add ("ReadoutBackground_png", 32, 32, readoutBackground());

    // Tabs: three stacked frames (off, on, hovered) with rounded top corners; the title bar.
    all.push_back (picture (
        "tab_bg_png", paintFrames (12, 12, 3,
                                   [] (juce::Graphics& g, juce::Rectangle<float> r, int f)
                                   {
                                       // Indexed by frame number, so both arrays need as many
                                       // entries as paintFrames is told to draw.
                                       const juce::uint8 top[] = {150, 255, 220};
                                       const juce::uint8 bottom[] = {110, 215, 180};
                                       juce::Path tab;
                                       // The negative trim stretches the body to half a pixel
                                       // below the frame. The bottom row is then fully covered,
                                       // without a soft edge, and the frame's clip removes the
                                       // rest.
                                       const auto body = r.reduced (0.5f).withTrimmedBottom (-1.0f);
                                       tab.addRoundedRectangle (
                                           body.getX(), body.getY(), body.getWidth(),
                                           body.getHeight(), 4.0f, 4.0f, true, true, false, false);
                                       g.setGradientFill (juce::ColourGradient (
                                           juce::Colour (top[f], top[f], top[f]), 0.0f, r.getY(),
                                           juce::Colour (bottom[f], bottom[f], bottom[f]), 0.0f,
                                           r.getBottom(), false));
                                       g.fillPath (tab);
                                   })));
    add ("tab_title_bar_png", 32, 24,
         [] (juce::Graphics& g, juce::Rectangle<float> r)
         {
             g.setGradientFill (juce::ColourGradient (juce::Colour (235, 235, 235), 0.0f, 0.0f,
                                                      juce::Colour (180, 180, 180), 0.0f,
                                                      r.getBottom(), false));
             g.fillRect (r);
         });

    // Transport overlays, regular (M) and large (L).
    add ("Button_Reset_Overlay_M_png", 11, 11, resetSymbol());
    add ("Button_Reset_Overlay_L_png", 19, 19, resetSymbol());
    add ("Button_Start_Continue_Overlay_M_png", 11, 11, playSymbol());
    add ("Button_Start_Continue_Overlay_L_png", 19, 19, playSymbol());
    add ("Button_Pause_Continue_Overlay_M_png", 11, 11, pauseSymbol());
    add ("Button_Pause_Continue_Overlay_L_png", 19, 19, pauseSymbol());

    // Small symbols.
    add ("Triangle_Left_S_png", 5, 9, triangle (true));
    // The odd height puts the tip in the middle of a pixel row, which keeps the two slopes
    // symmetrical.
    add ("Triangle_Right_S_png", 5, 9, triangle (false));
    add ("Triangle_Left_XM_png", 9, 15, triangle (true));
    add ("Triangle_Right_XM_png", 9, 15, triangle (false));
    add ("plus_small_png", 7, 7, plus (1.0f));
    add ("plus_large_png", 13, 13, plus (3.0f));
    add ("Preset_S_png", 12, 10, listSymbol());
    add ("Preset_L_png", 20, 16, listSymbol());
    add ("Save_png", 14, 14, diskSymbol());

    // Logos.
    add ("logo_48x48_png", 48, 48, logoMark (true));
    add ("logo_small_H_png", 96, 20, horizontalLogo());
    add ("logo_large_H_png", 160, 34, horizontalLogo());

    // The window's own images, regular (S) and large (L).
    add ("SliderTriangle_S_png", 13, 11, triangle (true));
    add ("SliderTriangle_L_png", 26, 22, triangle (true));
    add ("HistoryTrackTime_S_png", 14, 20, trackTimeSymbol());
    add ("HistoryTrackTime_L_png", 24, 34, trackTimeSymbol());
    add ("HistorySave_S_png", 24, 17, arrowSymbol (true));
    add ("HistorySave_L_png", 42, 30, arrowSymbol (true));
    add ("HistoryLoad_S_png", 24, 17, arrowSymbol (false));
    add ("HistoryLoad_L_png", 42, 30, arrowSymbol (false));
    add ("RadioLightGreen_S_png", 9, 18, radioLight (juce::Colour (60, 200, 60)));
    add ("RadioLightGreen_L_png", 15, 30, radioLight (juce::Colour (60, 200, 60)));
    add ("RadioLightRed_S_png", 9, 18, radioLight (juce::Colour (230, 40, 30)));
    add ("RadioLightRed_L_png", 15, 30, radioLight (juce::Colour (230, 40, 30)));
    // The size must match the glyph grid in maxLabel.
    add ("MaxLabel_png", 14, 5, maxLabel());

    // The standalone host's own pictures.
    add ("stand_alone_splash_screen_png", 400, 200, splashScreen());
    add ("Button_restore_png", 16, 16, windowButton (true));
    add ("Button_quit_png", 16, 16, windowButton (false));
    add ("tick_box_bls_copy_png", 16, 32, tickBox());
    return all;
}

} // namespace lumox::resources
