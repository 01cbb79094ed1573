#pragma once

#include "widgets/controls/OxJuceButton.h"

#include <memory>

namespace lumox
{

class OxJuceOglFont;

/**
    A text label: a button with a transparent background and centred text in its font user's
    colour. It may show a sub label (another label, in another font) or a small sub image right
    after its text; neither takes mouse input, so clicks reach the label.

    Message thread; drawing on the render thread.
*/
class OxJuceLabel : public OxJuceButton
{
public:
    static constexpr int subImageWidth = 14;
    static constexpr int subImageHeight = 5;

    /** Message thread. */
    explicit OxJuceLabel (const juce::String& name);
    ~OxJuceLabel() override;

    /** The sub label (kept by the caller, which outlives this label's use of it) becomes a
        child in that font with the editor, placed after the text. Message thread. */
    void setSubLabel (OxJuceLabel* subLabel, OxJuceOglFont* font, OxJuceEditorBase* editor);

    /** At x = this label's text width, y = font height - 2, sized to its own text in the font;
        nothing without a sub label or font. Message thread. */
    void placeSubLabel (OxJuceOglFont* font);

    /** Creates the sub image (a button named after the label, followed by " sub image") with
        the image, placed for the font. Message thread. */
    void setSubImage (const juce::Image& image, OxJuceOglFont* font);

    /** At (text width + 1, font height - 3), 14 x 5 pixels; nothing without a sub image or
        font. Message thread. */
    void placeSubImage (OxJuceOglFont* font);

    OxJuceLabel* getSubLabel() const { return m_subLabel; }
    OxJuceButton* getSubImage() const { return m_subImage.get(); }

    /** The label and its sub image. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

private:
    /** The width of this label's text in its own font (the window's 14-pixel font when it has
        none); 0 without a font. */
    int textWidth() const;

    OxJuceLabel* m_subLabel = nullptr;
    std::unique_ptr<OxJuceButton> m_subImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceLabel)
};

} // namespace lumox
