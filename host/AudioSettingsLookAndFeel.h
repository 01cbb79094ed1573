#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/**
    The look of the audio settings dialog and the routing window: white text on dark grey
    controls, image tick boxes, a segmented level meter, thin scroll bars without arrows, dark
    alert boxes and title bars whose only button is the image close button.
*/
class AudioSettingsLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static inline const juce::Colour controlFill{70, 70, 70};
    static inline const juce::Colour outline{128, 128, 128};
    static inline const juce::Colour pressedFill{177, 170, 25};
    static inline const juce::Colour alertFill{50, 50, 50};

    /** Message thread. */
    AudioSettingsLookAndFeel();

    // LookAndFeel overrides: message thread.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool enabled, bool highlighted, bool down) override;
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    int getDefaultScrollbarWidth() override { return 5; }
    bool areScrollbarButtonsVisible() override { return false; }
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool vertical, int thumbStart, int thumbSize, bool over,
                        bool down) override;
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3,
                                          juce::MessageBoxIconType icon, int buttons,
                                          juce::Component* associated) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowMessageFont() override { return juce::Font (12.0f); }
    juce::Font getAlertWindowFont() override { return juce::Font (14.0f); }
    juce::Font getAlertWindowTitleFont() override { return juce::Font (14.0f, juce::Font::bold); }
    juce::Font getPopupMenuFont() override { return juce::Font (14.0f); }
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** The segment colour of segment index (0-based) of the level meter's 25. Any thread. */
    static juce::Colour levelSegmentColour (int index);

private:
    juce::Image m_tickBox;
};

} // namespace lumox::host
