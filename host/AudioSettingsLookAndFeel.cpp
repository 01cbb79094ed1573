/*
 * Paints the audio settings' controls, alerts and title bars flat, in a few shared colours. The
 * constructor fills the colour table for components that look their colours up, while most drawing
 * methods here use the constants directly, so a changed colour may have to be changed in both
 * places. The tick box and the close button come from embedded images; the other shapes are drawn
 * as rectangles and a triangle.
 */
#include "host/AudioSettingsLookAndFeel.h"

#include "resources/EmbeddedResources.h"

namespace lumox::host
{

namespace
{
// An unknown name gives an invalid image, which callers can test with isValid. The image cache
// identifies an image by the address and size of its bytes, so repeated calls with the same bytes
// can share one decoded copy.
juce::Image embeddedImage (const char* name)
{
    int size = 0;
    const auto* bytes = findEmbeddedResource (name, size);
    return bytes != nullptr ? juce::ImageCache::getFromMemory (bytes, size) : juce::Image();
}

// The limits in `levelSegmentColour` are counted against this number: 18 green, 5 yellow and 2 red
// segments.
constexpr int levelSegments = 25;
} // namespace

AudioSettingsLookAndFeel::AudioSettingsLookAndFeel()
    : m_tickBox (embeddedImage ("tick_box_bls_copy_png"))
{
    const auto white = juce::Colours::white;
    // The list's type is spelled out because the ids belong to different enums, from which no
    // common element type could be deduced.
    for (int id : std::initializer_list<int>{
             juce::TextButton::textColourOffId, juce::TextButton::textColourOnId,
             juce::ComboBox::textColourId, juce::Label::textColourId, juce::ListBox::textColourId,
             juce::AlertWindow::textColourId, juce::PopupMenu::textColourId,
             juce::ToggleButton::textColourId})
        setColour (id, white);
    setColour (juce::ListBox::backgroundColourId, controlFill);
    setColour (juce::ListBox::outlineColourId, outline);
    setColour (juce::TextEditor::highlightColourId, controlFill);
    setColour (juce::PopupMenu::backgroundColourId, controlFill);
    setColour (juce::ComboBox::backgroundColourId, controlFill);
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, controlFill);
    setColour (juce::ScrollBar::thumbColourId, juce::Colours::white);
    setColour (juce::ScrollBar::trackColourId, alertFill);
    setColour (juce::AlertWindow::backgroundColourId, alertFill);
    setColour (juce::AlertWindow::outlineColourId, juce::Colours::white);
}

// The background colour handed in and the highlight flag are ignored: a button changes its look
// only while pressed, not under the mouse.
void AudioSettingsLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                     const juce::Colour&, bool, bool down)
{
    const auto area = button.getLocalBounds();
    g.setColour (down ? pressedFill : controlFill);
    g.fillRect (area);
    g.setColour (outline);
    g.drawRect (area, 1);
}

void AudioSettingsLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x,
                                            float y, float w, float h, bool ticked, bool enabled,
                                            bool highlighted, bool down)
{
    // Without the embedded image the standard tick box is drawn; only there do the given position,
    // size and state flags other than ticked count.
    if (!m_tickBox.isValid())
    {
        juce::LookAndFeel_V4::drawTickBox (g, component, x, y, w, h, ticked, enabled, highlighted,
                                           down);
        return;
    }
    // The upper half is the ticked image, the lower half the unticked one.
    const int half = m_tickBox.getHeight() / 2;
    // Drawn at its natural size at a fixed offset in the component. With an image 40 pixels high,
    // half is 20: ticked copies rows 0 to 19, unticked rows 20 to 39.
    g.drawImage (m_tickBox, 7, 6, m_tickBox.getWidth(), half, 0, ticked ? 0 : half,
                 m_tickBox.getWidth(), half);
}

juce::Colour AudioSettingsLookAndFeel::levelSegmentColour (int index)
{
    if (index < 18)
        return {0, 160, 0};
    if (index < 23)
        return {159, 159, 28};
    return {150, 30, 0};
}

void AudioSettingsLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height,
                                               float level)
{
    // Leaves a margin of 3 pixels at either end. A width of 206 gives segments 8 pixels apart,
    // each painted 6.4 wide so that a gap shows between them.
    const float segment = (float)(width - 6) / (float)levelSegments;
    // The level is a proportion of full scale: 0.8 lights 20 segments, 18 green and 2 yellow.
    // Values above 1 light them all and negative ones none, as the loop bounds the index.
    const int lit = juce::roundToInt (level * (float)levelSegments);
    for (int i = 0; i < levelSegments; ++i)
    {
        g.setColour (i < lit ? levelSegmentColour (i) : controlFill.withAlpha (0.6f));
        g.fillRect (3.0f + (float)i * segment, 3.0f, segment * 0.8f, (float)height - 6.0f);
    }
}

void AudioSettingsLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int,
                                             int, int, int, juce::ComboBox& box)
{
    g.setColour (controlFill);
    g.fillRect (0, 0, width, height);
    // A disabled box loses its outline, and its arrow below fades to 0.4 opacity.
    if (box.isEnabled())
    {
        g.setColour (outline);
        g.drawRect (0, 0, width, height, 1);
    }
    // The arrow of the list, in the box's text colour.
    juce::Path arrow;
    // The arrow is centred 12 pixels from the right edge: in a box 100 wide its base runs from 84
    // to 92 and its tip points down at 88.
    const float cx = (float)width - 12.0f, cy = (float)height * 0.5f;
    arrow.addTriangle (cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
    g.setColour (
        box.findColour (juce::ComboBox::textColourId).withAlpha (box.isEnabled() ? 1.0f : 0.4f));
    g.fillPath (arrow);
}

void AudioSettingsLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y,
                                              int width, int height, bool vertical, int thumbStart,
                                              int thumbSize, bool, bool)
{
    g.setColour (alertFill);
    g.fillRect (x, y, width, height);
    g.setColour (juce::Colours::white);
    // The thumb's start and size are measured along the bar's direction, so they replace y and
    // height when vertical, x and width when horizontal.
    if (vertical)
        g.fillRect (x, thumbStart, width, thumbSize);
    else
        g.fillRect (thumbStart, y, thumbSize, height);
}

juce::AlertWindow* AudioSettingsLookAndFeel::createAlertWindow (
    const juce::String& title, const juce::String& message, const juce::String& button1,
    const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType icon,
    int buttons, juce::Component* associated)
{
    auto* window = juce::LookAndFeel_V4::createAlertWindow (title, message, button1, button2,
                                                            button3, icon, buttons, associated);
    // The window does not own its look and feel, so this object must outlive it. Setting it here
    // brings the alert to `drawAlertBox` below, whatever look the rest of the application uses.
    window->setLookAndFeel (this);
    // Adds 20 pixels to the height the base class worked out from the text and buttons.
    window->setSize (window->getWidth(), window->getHeight() + 20);
    return window;
}

// The text was laid out beforehand for textArea. No icon is drawn, whichever type was asked for.
void AudioSettingsLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window,
                                             const juce::Rectangle<int>& textArea,
                                             juce::TextLayout& layout)
{
    g.fillAll (alertFill);
    g.setColour (juce::Colours::white);
    layout.draw (g, textArea.toFloat());
    g.drawRect (window.getLocalBounds(), 1);
}

void AudioSettingsLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window,
                                                           juce::Graphics& g, int width, int height,
                                                           int titleSpaceX, int titleSpaceW,
                                                           const juce::Image*, bool)
{
    g.fillAll (controlFill);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ((float)height * 0.65f, juce::Font::bold));
    // The room left for the title can come out negative in a narrow window, hence the lower limit
    // of zero; a name too long for it is cut with an ellipsis.
    g.drawText (window.getName(), titleSpaceX, 0, juce::jmax (0, titleSpaceW), height,
                juce::Justification::centred, true);
    juce::ignoreUnused (width);
}

juce::Button* AudioSettingsLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // A null result leaves the title bar without that button, so windows get no minimise or
    // maximise button.
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;
    // Ownership passes to the document window that asked for the button.
    auto* button = new juce::ImageButton ("close");
    const auto image = embeddedImage ("Button_quit_png");
    // The button takes the image's size now and does not rescale it later. One image serves all
    // three states, told apart by opacity: 1.0 at rest, 0.8 under the mouse, 0.6 pressed.
    button->setImages (true, false, true, image, 1.0f, {}, image, 0.8f, {}, image, 0.6f, {});
    return button;
}

} // namespace lumox::host
