#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox
{

/**
    The warning about a graphics driver below OpenGL 2: a JUCE alert window with an OK button
    and a "don't show again" toggle, shown without blocking (it deletes itself when dismissed).
    The toggle's choice is kept in the product's settings; once it is kept, the warning is only
    logged. Each showing logs the answer, as the process log has always recorded it. Message
    thread only.
*/
class OxJuceOpenGlWarning : public juce::AlertWindow
{
public:
    static constexpr const char* settingName = "Hide OpenGL Warning";
    static constexpr const char* title = "Warning";
    static constexpr const char* message =
        "The plugin has detected that your graphics driver does not support OpenGL2.0 and "
        "above. If your plugin does not look right, please update your graphics drivers. ";
    static constexpr const char* dontShowAgainText = "Don't show this message again";

    /** Shows the warning in the middle of the screen, unless the settings say not to, in which
        case the answer -1 is logged. It is tied to no window: it may outlive the one that found
        the driver. Message thread. */
    static void showUnlessHidden();

    /** Whether the user asked not to see the warning again. Message thread. */
    static bool isHidden();

private:
    OxJuceOpenGlWarning();
    void dismissed (int answer);

    juce::ToggleButton m_tglDontShowAgain{dontShowAgainText};
};

} // namespace lumox
