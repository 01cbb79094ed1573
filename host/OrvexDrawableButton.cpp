/*
 * Looks up an embedded picture by name, decodes it through JUCE's image cache and makes it the
 * button's face and size.
 */
#include "host/OrvexDrawableButton.h"

#include "resources/EmbeddedResources.h"

namespace lumox::host
{

OrvexDrawableButton::OrvexDrawableButton (const juce::String& name, const char* pictureName)
    : juce::DrawableButton (name, juce::DrawableButton::ImageRaw)
{
    int size = 0;
    const auto* bytes = findEmbeddedResource (pictureName, size);
    const auto image =
        bytes != nullptr ? juce::ImageCache::getFromMemory (bytes, size) : juce::Image();
    // Data that is absent or cannot be decoded ends here, leaving m_picture null, which is what
    // hasPicture() reports.
    if (!image.isValid())
        return;
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    m_picture = std::move (drawable);
    setImages (m_picture.get());
    setSize (image.getWidth(), image.getHeight());
}

} // namespace lumox::host
