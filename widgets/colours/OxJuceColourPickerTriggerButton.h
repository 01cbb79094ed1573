#pragma once

#include "widgets/colours/OxJuceColourParamUser.h"
#include "widgets/colours/OxJuceColourPicker.h"
#include "widgets/controls/OxJuceDragControl.h"
#include "widgets/controls/OxJucePopUpTriggerButton.h"

#include <atomic>
#include <memory>

namespace lumox
{

/**
    A swatch of a colour parameter: it shows the parameter's palette colour, and a click opens
    a pop-up frame holding the colour picker bound to the parameter, optionally with an opacity
    control bound to a second parameter. A click on a cell sets the colour (one gesture of the
    picker, so one undo step) and closes the pop-up; so does any other notification of a control
    the trigger listens to (the backdrop, the Close button).

    The frame's place is kept as an anchor and offsets in the editor's own coordinates: anchor 0
    puts its left edge x offset from the editor's left edge, anchor 1 its right edge x offset
    from the editor's right edge, anchor 2 centres it; y is its top. It is applied again when
    the trigger moves while the pop-up is open (the window was laid out anew).

    Message thread, except render (render thread).
*/
class OxJuceColourPickerTriggerButton : public OxJucePopUpTriggerButton,
                                        public OxJuceColourParamUser
{
public:
    enum Anchor
    {
        anchorLeft = 0,
        anchorRight = 1,
        anchorCentre = 2
    };

    /** The picker comes with the first opening; the frame is 220 x 320 at anchor 1, 30 px
        from the right and the top. Message thread. */
    explicit OxJuceColourPickerTriggerButton (const juce::String& name);

    /** The picker and the opacity pieces leave the editor's tree before they go. Message
        thread. */
    ~OxJuceColourPickerTriggerButton() override;

    /** Makes the picker "OxJuceColourPicker" once and gives it the editor. Message thread. */
    virtual void createPicker();

    /** Whether the pop-up is open. Message thread. */
    virtual bool isPickerOpen() const { return m_open.load(); }

    /** The colour parameter the swatch shows and the picker sets (9999: none). Message
        thread. */
    void setColourParameterId (int id) { m_colourParameterId = id; }
    int getColourParameterId() const { return m_colourParameterId.load(); }

    /** Stores the frame's place (see the class notes) and applies it. Message thread. */
    void setPopupPlacement (int anchor, int xOffset, int y, int width, int height);

    /** Applies the stored place: the frame, the picker over it and the Close button in the
        picker's bottom-right corner, and the opacity pieces while they are shown. Nothing
        without an editor. Message thread. */
    void updatePopupPlacement();

    /** The frame's bounds for an editor of that width. Any thread. */
    juce::Rectangle<int> getPopupBounds (int editorWidth) const;

    /** The pop-up gets an opacity control bound to that parameter, and the swatch takes its
        value as alpha while the pop-up is open. Message thread. */
    void setOpacityParameter (int id);

    /** Places the "Opacity" label and the control beside it at the frame's bottom left, binds
        the control and shows both. Message thread. */
    void showOpacityControl();

    /** The picker (null before the first opening) and the opacity pieces. Message thread. */
    OxJuceColourPicker* getPicker() const { return m_picker.get(); }
    OxJuceButton& getOpacityLabel() { return m_opacityLabel; }
    OxJuceDragControl& getOpacityControl() { return m_opacityControl; }

    /** Puts the picker (bound, listened to, laid out with its header) over the frame, styles
        the Close button and shows the opacity pieces when enabled. Message thread. */
    void popupOpened() override;

    /** Hides the picker and the opacity pieces. Message thread. */
    void popupClosed() override;

    /** A picked cell becomes the swatch's fill colour; any notification closes the open
        pop-up. Message thread. */
    void controlValueChanged (OxJuceControl* control) override;

    /** While open, the frame follows the stored place. Message thread. */
    void moved() override;

    /** The parameter's colour (with the opacity as alpha while the pop-up is open) over the
        local bounds, then the border; the placeholder without an editor or processor. Render
        thread. */
    void render (int milliseconds) override;

private:
    void placeCloseButton();
    void placeOpacityControl();

    std::unique_ptr<OxJuceColourPicker> m_picker;
    std::atomic<int> m_colourParameterId{unboundId};
    int m_popupWidth = 220;
    int m_popupHeight = 320;
    int m_popupXOffset = 30;
    int m_popupY = 30;
    int m_anchor = anchorRight;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_opacityEnabled{false};
    int m_opacityParameterId = -1;
    OxJuceButton m_opacityLabel{"Opacity Name"};
    OxJuceDragControl m_opacityControl{"Opacity"};
};

} // namespace lumox
