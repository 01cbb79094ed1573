#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/** A button showing one embedded picture as it is, whose look stays the same when it is
    enabled or disabled. */
class OrvexDrawableButton : public juce::DrawableButton
{
public:
    /** A button for the named embedded picture, sized to it; without that picture it has no
        image and no size. Message thread. */
    OrvexDrawableButton (const juce::String& name, const char* pictureName);

    /** Whether the picture was found. Message thread. */
    bool hasPicture() const { return m_picture != nullptr; }

    void enablementChanged() override {}

private:
    std::unique_ptr<juce::Drawable> m_picture;
};

} // namespace lumox::host
