// What a window draws, read back from screenshots of the virtual display: the background
// texture, child widgets in child order at their local positions, hidden subtrees, the
// placeholder, text in every font size and justification, and a clean OpenGL error state.

#include "support/GlWindowTest.h"

#include "widgets/gl/OxJuceOglFont.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
// The order is the one quadrantImage fills them in. Whichever two are compared, at least one
// channel differs by 50, far beyond the tolerance of 3 in expectPixels, so a sample from the wrong
// quadrant cannot pass.
const juce::Colour quadrantColours[] = {juce::Colour (90, 40, 40), juce::Colour (40, 90, 40),
                                        juce::Colour (40, 40, 90), juce::Colour (90, 90, 40)};

/** Four quadrants: top left, top right, bottom left, bottom right. */
juce::Image quadrantImage (int width, int height)
{
    // Not cleared on creation, so the four rectangles below must cover the whole image between
    // them.
    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Graphics g (image);
    // Halves round down and the right and bottom quadrants take the rest: a width of 5 splits into
    // 2 and 3, leaving no column unpainted.
    const int w = width / 2;
    const int h = height / 2;
    g.setColour (quadrantColours[0]);
    g.fillRect (0, 0, w, h);
    g.setColour (quadrantColours[1]);
    g.fillRect (w, 0, width - w, h);
    g.setColour (quadrantColours[2]);
    g.fillRect (0, h, w, height - h);
    g.setColour (quadrantColours[3]);
    g.fillRect (w, h, width - w, height - h);
    return image;
}

// One sample of a screenshot: a point in the editor's own coordinates, the colour it must have
// there, and the words that name it in a failure.
struct Expectation
{
    juce::Point<int> at;
    juce::Colour colour;
    const char* what;
};
} // namespace

class OxOglComponentRender : public GlWindowTest
{
protected:
    // The ASSERT leaves just this helper, not the test that called it. Samples are checked with
    // EXPECT, so one wrong pixel does not hide the others.
    void expectPixels (const juce::Image& shot, std::initializer_list<Expectation> expected)
    {
        ASSERT_TRUE (shot.isValid());
        for (const Expectation& e : expected)
        {
            const juce::Colour actual = pixel (shot, e.at);
            EXPECT_TRUE (closeTo (actual, e.colour, 3))
                << e.what << " at " << e.at.toString() << ": " << actual.toDisplayString (false)
                << " instead of " << e.colour.toDisplayString (false);
        }
    }
};

TEST_F (OxOglComponentRender, DrawsBackgroundThenChildrenInOrderAtLocalPositions)
{
    // The editor sits at an offset inside its window: drawing must not move by it.
    open (400, 300, {60, 50, 640, 480}, {37, 23});
    ogl().getBackground().setImage (quadrantImage (400, 300));
    auto& red = make<ColourBox> ("red", juce::Colours::red);
    auto& green = make<ColourBox> ("green", juce::Colours::lime);
    auto& blue = make<ColourBox> ("blue inside green", juce::Colours::blue);
    auto& hidden = make<ColourBox> ("hidden", juce::Colours::yellow);
    auto& cyan = make<ColourBox> ("visible inside hidden", juce::Colours::cyan);
    auto& placeholder = make<OxOglChildComponent> ("placeholder");
    // Red covers x 20 to 119 and y 20 to 99, green x 60 to 159 and y 50 to 129, so (110, 90) lies
    // in both and shows which one is in front. Blue is placed inside green: its local (10, 10)
    // becomes (70, 60), and (80, 70) hits it.
    red.setBounds (20, 20, 100, 80);
    green.setBounds (60, 50, 100, 80);
    blue.setBounds (10, 10, 30, 20);
    hidden.setBounds (220, 170, 60, 60);
    cyan.setBounds (5, 5, 20, 20);
    placeholder.setBounds (300, 200, 40, 30);
    addWidget (*editor, ogl(), red);
    addWidget (*editor, ogl(), green);
    addWidget (*editor, green, blue);
    addWidget (*editor, ogl(), hidden);
    addWidget (*editor, hidden, cyan);
    addWidget (*editor, ogl(), placeholder);
    // This hides the parent alone. Cyan covers (225, 175) to (244, 194) through its parent's
    // position, so a frame that skipped just the hidden widget and still drew its children would
    // show at (230, 180).
    hidden.setVisible (false);
    start();

    const juce::Colour tl = quadrantColours[0], tr = quadrantColours[1], bl = quadrantColours[2],
                       br = quadrantColours[3];
    // The outline is translucent, so its expected colour depends on what lies beneath: the
    // placeholder sits in the bottom right quadrant. With alpha 200 of 255, red comes to about 90
    // * 55/255 + 200 = 219. The casts pick the constructor that takes four bytes.
    const juce::Colour outline =
        blendOver (br, juce::Colour ((juce::uint8)255, 128, 255, (juce::uint8)200));
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    // The placeholder is 40 wide from x 300, so its outline's last column is 339; an outline one
    // pixel too wide or too narrow misses that sample.
    expectPixels (takeScreenshot ("render-children"),
                  {{{180, 30}, tl, "background, top left"},
                   {{300, 75}, tr, "background, top right"},
                   {{100, 225}, bl, "background, bottom left"},
                   {{350, 270}, br, "background, bottom right"},
                   {{30, 30}, juce::Colours::red, "first child"},
                   {{110, 90}, juce::Colours::lime, "second child over the first"},
                   {{150, 120}, juce::Colours::lime, "second child"},
                   {{80, 70}, juce::Colours::blue, "grandchild at its parent's position"},
                   {{230, 180}, br, "visible child of a hidden parent"},
                   {{250, 200}, br, "hidden parent"},
                   {{300, 215}, outline, "placeholder outline"},
                   {{339, 215}, outline, "placeholder outline, right column"},
                   {{0, 0}, tl, "top-left corner of the component"}});

    // Blue lies wholly within red's area, so once green goes back with its child, (80, 70) must
    // turn red too.
    OxOglTree::toBack (green);
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    expectPixels (takeScreenshot ("render-children-reordered"),
                  {{{110, 90}, juce::Colours::red, "first child now in front"},
                   {{80, 70}, juce::Colours::red, "grandchild behind with its parent"},
                   {{150, 120}, juce::Colours::lime, "second child outside the first"}});
    // Puts the order back, since the samples after the resize expect green in front again.
    OxOglTree::toFront (green);

    // A resize sets the viewport up again and uploads the textures again.
    editor->setSize (500, 360);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    // The middle is now at (250, 180). The sample at x 230 was in the right half of the 400 wide
    // background and must now show the left one, which proves the stretch; the children keep their
    // places and sizes.
    expectPixels (takeScreenshot ("render-children-resized"),
                  {{{230, 40}, tl, "stretched background, top left"},
                   {{420, 60}, tr, "stretched background, top right"},
                   {{100, 300}, bl, "stretched background, bottom left"},
                   {{470, 330}, br, "stretched background, bottom right"},
                   {{110, 90}, juce::Colours::lime, "second child in front again"},
                   {{80, 70}, juce::Colours::blue, "grandchild"}});

    // Hiding the window closes the context; showing it makes a new one, whose textures upload
    // again.
    window->setVisible (false);
    // A name of 0 tells that the old context has gone. Showing the window before that could let
    // the check for a new name pass on the old one.
    ASSERT_TRUE (runUntil ([&] { return ogl().getBackground().getTextureName() == 0; }));
    window->setVisible (true);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_NE (ogl().getBackground().getTextureName(), 0u);
    expectPixels (takeScreenshot ("render-children-new-context"),
                  {{{230, 40}, tl, "background after a new context"},
                   {{30, 30}, juce::Colours::red, "first child after a new context"}});

    EXPECT_EQ (ogl().getGlErrorCount(), 0);
    EXPECT_GT (ogl().getFrameCount(), 20);
}

TEST_F (OxOglComponentRender, DrawsTextInEveryFontSizeWhereTheGlyphTablesPutIt)
{
    open (900, 560, {10, 10, 940, 600}, {20, 20});
    // Capital, descender, digits, a space and a character of two UTF-8 bytes, which must be looked
    // up as one glyph.
    const juce::String text = juce::String::fromUTF8 ("Hg09 \xC3\x89y");
    const juce::String reference = "0000000000";
    const int columns[] = {10, 230, 450, 670};
    constexpr int lineWidth = 210;
    constexpr int lineHeight = 40;
    // What a widget was given, kept so that its expected pixels can be worked out after the
    // screenshot.
    struct Line
    {
        TextLine* widget;
        OxJuceOglFont* font;
        int justification;
        bool withReference;
    };
    std::vector<Line> lines;
    // A row for each font size. Columns 0 to 2 use their own number as justification (left, right,
    // centred); column 3 is right-justified again, with a width reference.
    for (int row = 0; row < OxOglComponent::numTextFonts; ++row)
        for (int column = 0; column < 4; ++column)
        {
            auto& line = make<TextLine> ("text");
            auto* font = ogl().getTextFont (OxOglComponent::textFontSizes[row]);
            ASSERT_NE (font, nullptr);
            line.setFont (font);
            line.setText (text);
            line.setJustification (column == 3 ? 1 : column);
            if (column == 3)
                line.setWidthReference (reference);
            line.setBounds (columns[column], 10 + row * 60, lineWidth, lineHeight);
            addWidget (*editor, ogl(), line);
            lines.push_back ({&line, font, column == 3 ? 1 : column, column == 3});
        }
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 100));
    const juce::Image shot = takeScreenshot ("render-text");
    ASSERT_TRUE (shot.isValid());

    for (const Line& line : lines)
    {
        const BitmapFontMetrics& m = *line.font->getMetrics();
        const juce::Image atlas = line.font->getGlyphTexture().getImage();
        const auto widthOf = [&] (const juce::String& s)
        {
            int w = 0;
            for (const auto c : s)
                w += m.getAdvance ((int)c);
            return w;
        };
        // With a reference, the text starts where the reference would start, so texts of different
        // widths share one left edge.
        const int measured = widthOf (line.withReference ? reference : text);
        // For a measured width of 60, the right-justified line at 230 starts at 230 + 210 - 60 =
        // 380, and the centred one at 450 starts at 450 + 75 = 525.
        int x = line.widget->getX();
        if (line.justification == 1)
            x += lineWidth - measured;
        else if (line.justification == 2)
            x += (lineWidth - measured) / 2;
        const int y = line.widget->getY() + (lineHeight - m.glyphHeight) / 2;

        int checked = 0;
        int wrong = 0;
        for (const auto c : text)
        {
            // Right and bottom are exclusive, as the loops below read them.
            const BitmapGlyphRect r = m.getGlyphRect ((int)c);
            for (int v = r.top; v < r.bottom; ++v)
                for (int u = r.left; u < r.right; ++u)
                {
                    const int alpha = atlas.getPixelAt (u, v).getAlpha();
                    // Partly transparent edge pixels depend on blending, so just fully opaque and
                    // fully clear ones are compared: white and black on the screen.
                    if (alpha != 0 && alpha != 255)
                        continue;
                    // One atlas pixel must land on one screen pixel, at the same offset from the
                    // glyph's corner; any scaling or half-pixel shift shows up as wrong pixels.
                    const juce::Colour seen = pixel (shot, {x + u - r.left, y + v - r.top});
                    const bool ok =
                        alpha == 255 ? seen.getBrightness() > 0.97f : seen.getBrightness() < 0.03f;
                    ++checked;
                    wrong += ok ? 0 : 1;
                }
            // Glyphs are expected edge to edge: the next one starts where this rectangle ends.
            x += r.right - r.left;
        }
        // Guards the next check, which would also pass if no pixel had been compared.
        EXPECT_GT (checked, 100);
        EXPECT_EQ (wrong, 0) << "font " << m.glyphHeight << ", justification " << line.justification
                             << (line.withReference ? " with reference" : "");
        // Nothing beyond the text's end or above its row.
        EXPECT_LT (pixel (shot, {x + 1, y + m.glyphHeight / 2}).getBrightness(), 0.03f);
        // After the loop x stands at the text's end, so this point is above the last glyph.
        EXPECT_LT (pixel (shot, {x - 2, y - 2}).getBrightness(), 0.03f);
    }
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
