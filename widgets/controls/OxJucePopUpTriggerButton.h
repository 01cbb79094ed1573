#pragma once

#include "widgets/controls/OxJuceButton.h"

namespace lumox
{

/**
    A momentary button that opens a frame over the whole editor: a backdrop over the editor
    (black at alpha 128, or clear), the frame (the editor less 30 px on each side unless the
    owner sized it) and an optional "Close" button. Subclasses put their content into the frame
    in popupOpened and take it away in popupClosed.

    The Close button, a click on the backdrop (unless turned off) or, with close on other
    controls, any listened control other than the frame closes the pop-up. Opening neither
    begins a gesture nor changes the trigger's value; closing ends only a gesture the trigger
    began, so the listeners never hear an end without a begin.

    The pieces stay children of the editor's OxOglComponent while hidden. Message thread, except
    render (render thread).
*/
class OxJucePopUpTriggerButton : public OxJuceButton, public OxJuceControl::Listener
{
public:
    static constexpr int frameInset = 30;

    /** The backdrop "<name>.m_btnPopUpBackground", the frame "<name>.m_btnPopUp" and the
        unnamed Close button; the trigger is momentary. Message thread. */
    explicit OxJucePopUpTriggerButton (const juce::String& name);

    /** The pieces leave the editor's tree. Message thread. */
    ~OxJucePopUpTriggerButton() override;

    /** Opens the pop-up (see the class notes) unless disabled or without an editor. Message
        thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    //==============================================================================
    // Operations subclasses may override. Message thread.

    /** Backdrop := the editor's bounds; a frame without width yet := the editor less 30 px on
        every side. */
    virtual void updatePopupBounds();

    /** After the pieces are shown, and after they are hidden. Empty here. */
    virtual void popupOpened() {}
    virtual void popupClosed() {}

    /** The trigger listens to it; clear fill, white text, the 10 px font, left-justified;
        added to the editor. */
    virtual void styleCloseButton (OxJuceButton& button);

    /** Fill (150, 150, 150) alpha 100, white text, the 11 px font; added to the editor; the
        trigger and the editor both listen, so the button may be bound to a parameter. */
    virtual void stylePopupButton (OxJuceButton& button);

    //==============================================================================

    /** Clear with clear backdrop set, else black with alpha 128. Any thread. */
    juce::Colour getBackdropColour() const;

    /** Hides backdrop, frame and Close button, calls popupClosed, then ends the trigger's
        gesture when one runs. Message thread. */
    virtual void closePopup();

    /** Whether the frame is shown. Message thread. */
    bool isPopupOpen() const { return m_frame.isVisible(); }

    /** The listened controls close the pop-up as the class notes say. Message thread. */
    void controlValueChanged (OxJuceControl* control) override;
    void controlGestureBegin (OxJuceControl*) override {}
    void controlGestureEnd (OxJuceControl*) override {}

    /** Settings. Message thread. */
    void setCloseOnOtherControls (bool close) { m_closeOnOtherControls = close; }
    void setCloseOnBackdrop (bool close) { m_closeOnBackdrop = close; }
    void setShowCloseButton (bool show) { m_showCloseButton = show; }
    void setClearBackdrop (bool clear) { m_clearBackdrop = clear; }

    OxJuceButton& getBackdrop() { return m_backdrop; }
    OxJuceButton& getFrame() { return m_frame; }
    OxJuceButton& getCloseButton() { return m_closeButton; }

private:
    void showCloseButton();

    bool m_closeOnOtherControls = false;
    bool m_closeOnBackdrop = true;
    bool m_showCloseButton = true;
    bool m_clearBackdrop = false;
    OxJuceButton m_backdrop;
    OxJuceButton m_frame;
    OxJuceButton m_closeButton{""};
};

} // namespace lumox
