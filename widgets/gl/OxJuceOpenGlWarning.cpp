/*
 * Puts up a modal alert about the graphics driver unless the stored setting suppresses it, and
 * logs an answer either way; the dialog's callback stores the toggle before it logs.
 */
#include "widgets/gl/OxJuceOpenGlWarning.h"

#include "processor/base/RegistrySettings.h"

namespace lumox
{

namespace
{
void logAnswer (int answer)
{
    juce::Logger::writeToLog ("OpenGL incompatibility detected, windows message returned: " +
                              juce::String (answer));
}
} // namespace

bool OxJuceOpenGlWarning::isHidden()
{
    int hidden = 0;
    // A failed read and a stored 0 both let the warning show.
    return readProductDword (settingName, hidden) && hidden != 0;
}

void OxJuceOpenGlWarning::showUnlessHidden()
{
    if (isHidden())
    {
        logAnswer (-1);
        return;
    }
    // JUCE deletes the window itself after dismissal, and runs the callback before that, so the
    // lambda can use the raw pointer.
    auto* warning = new OxJuceOpenGlWarning();
    warning->enterModalState (true,
                              juce::ModalCallbackFunction::create (
                                  [warning] (int answer) { warning->dismissed (answer); }),
                              true);
}

OxJuceOpenGlWarning::OxJuceOpenGlWarning()
    : juce::AlertWindow (title, message, juce::MessageBoxIconType::WarningIcon)
{
    m_tglDontShowAgain.setSize (300, 24);
    addCustomComponent (&m_tglDontShowAgain);
    addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
}

void OxJuceOpenGlWarning::dismissed (int answer)
{
    if (m_tglDontShowAgain.getToggleState())
        writeProductDword (settingName, 1);
    logAnswer (answer);
}

} // namespace lumox
