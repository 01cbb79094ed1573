/*
 * Uploads a juce::Image as an OpenGL texture and draws it as one quad. Setters change fields under
 * the widget lock and, where the pixels are affected, raise the upload flag; bind acts on that
 * flag by giving up the old name and uploading under a new one. It also writes texturing and
 * blending into the owner's requested state, which draw sends before its quad, so bind comes
 * before draw. A name leaves the object through an atomic exchange, so just one caller gets to
 * dispose of it.
 */
#include "widgets/gl/OxOglComponentTexture.h"

#include "resources/EmbeddedResources.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTextureRegistry.h"

#include <cstring>
#include <vector>

using namespace juce::gl;

namespace lumox
{

namespace
{
std::atomic<GLuint> lastTextureName{100};

/** Row stride OpenGL expects at unpack alignment 4. */
int alignedStride (int width, int pixelStride)
{
    // Rounds up to a multiple of 4: 5 pixels of 3 bytes are 15, plus 3 is 18, and clearing the low
    // two bits gives 16; 12 stays 12.
    return (width * pixelStride + 3) & ~3;
}

/** Rows of the image at the stride given, tightly after each other. */
std::vector<juce::uint8> copyRows (const juce::Image::BitmapData& data, int bytesPerPixel,
                                   int stride)
{
    std::vector<juce::uint8> rows ((size_t)(stride * data.height));
    for (int y = 0; y < data.height; ++y)
    {
        const juce::uint8* src = data.getLinePointer (y);
        juce::uint8* dst = rows.data() + (size_t)(y * stride);
        // Keeps the first bytesPerPixel bytes of each pixel: with a source stride of 4 and 3 bytes
        // kept, the fourth byte is left behind.
        for (int x = 0; x < data.width; ++x)
            std::memcpy (dst + x * bytesPerPixel, src + x * data.pixelStride,
                         (size_t)bytesPerPixel);
    }
    return rows;
}
} // namespace

OxOglComponentTexture::OxOglComponentTexture (const juce::String& name) : m_name (name) {}

OxOglComponentTexture::~OxOglComponentTexture()
{
    // The pointer is copied under the lock so that remove can run with the widget lock released.
    std::shared_ptr<OxOglTextureRegistry> registry;
    {
        const juce::ScopedLock sl (getWidgetLock());
        registry = m_registry;
    }
    if (registry != nullptr)
        registry->remove (*this, takeTextureName());
}

GLuint OxOglComponentTexture::takeNextTextureName (const std::function<bool (GLuint)>& isInUse)
{
    GLuint name = 0;
    // fetch_add returns the value before the addition, hence the + 1. When the counter wraps round
    // it gives 0, which means "no name" here and is passed over.
    do
        name = lastTextureName.fetch_add (1, std::memory_order_relaxed) + 1;
    while (name == 0 || isInUse (name));
    return name;
}

GLuint OxOglComponentTexture::getLastTextureName()
{
    return lastTextureName.load (std::memory_order_relaxed);
}

void OxOglComponentTexture::setEditor (OxJuceEditorBase* editor)
{
    const juce::ScopedLock sl (getWidgetLock());
    OxOglComponent* const before = getOwner();
    OxOglComponentUser::setEditor (editor);
    OxOglComponent* const after = getOwner();
    // Without a new owner the old registration stays. bind calls this method each time, so this is
    // also its quick way out once the texture is linked.
    if (after == nullptr || after == before)
        return;
    auto registry = after->getTextureRegistry();
    if (registry == m_registry)
        return;
    // A name belongs to the context it was made in: the old one disposes of it.
    if (m_registry != nullptr)
        m_registry->remove (*this, takeTextureName());
    markForUpload();
    m_registry = std::move (registry);
    m_registry->add (*this);
}

void OxOglComponentTexture::loadFromResource (const juce::String& resourceName)
{
    int size = 0;
    const unsigned char* data = findEmbeddedResource (resourceName.toRawUTF8(), size);
    if (data == nullptr)
        return;
    const juce::Image image = juce::ImageFileFormat::loadFrom (data, (size_t)size);
    if (!image.isValid())
        return;
    // Reached only after decoding worked, so a failed load leaves the old name and image in place.
    m_name = resourceName;
    setImage (image);
}

void OxOglComponentTexture::setImage (const juce::Image& image)
{
    const juce::ScopedLock sl (getWidgetLock());
    // juce::Image compares the shared pixel data, not the pixels: an image painted into since it
    // was set still counts as equal, and then needs markForUpload.
    if (image == m_image)
        return;
    m_image = image;
    markForUpload();
}

juce::Image OxOglComponentTexture::getImage() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_image;
}

void OxOglComponentTexture::setAdditiveBlending()
{
    const juce::ScopedLock sl (getWidgetLock());
    // Blending is read at the next bind, so no new upload is needed.
    m_blendSource = GL_SRC_ALPHA;
    m_blendDestination = GL_ONE;
}

void OxOglComponentTexture::setBlending (bool blend)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_blending = blend;
}

void OxOglComponentTexture::setUploadWithoutAlpha (bool withoutAlpha)
{
    const juce::ScopedLock sl (getWidgetLock());
    // Compared before the assignment below, because the flag changes which bytes an ARGB image
    // sends.
    if (withoutAlpha != m_uploadWithoutAlpha)
        markForUpload();
    m_uploadWithoutAlpha = withoutAlpha;
}

// Tells of the last upload, not of an image still waiting for one; true until the first upload.
bool OxOglComponentTexture::hasAlpha() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_hasAlpha;
}

// The caller holds the widget lock, which guards m_registry, and has already taken the name out of
// the texture.
void OxOglComponentTexture::disposeName (GLuint textureName)
{
    if (textureName != 0 && m_registry != nullptr)
        m_registry->disposeName (textureName);
}

// The image stays, so the next bind finds no name and uploads it again.
void OxOglComponentTexture::deleteTexture()
{
    const juce::ScopedLock sl (getWidgetLock());
    disposeName (takeTextureName());
}

// Called by bind with the widget lock held, the context current and an image of at least 1 x 1, so
// neither division meets 0.
void OxOglComponentTexture::upload()
{
    const int width = m_image.getWidth();
    const int height = m_image.getHeight();
    m_scaleX = 1.0f / (float)width;
    m_scaleY = 1.0f / (float)height;
    // The counter knows nothing of names that other code made in this context, so OpenGL is asked
    // about each candidate.
    const GLuint name = takeNextTextureName ([] (GLuint n) { return glIsTexture (n) == GL_TRUE; });
    glBindTexture (GL_TEXTURE_2D, name);

    const juce::Image::BitmapData data (m_image, juce::Image::BitmapData::readOnly);
    const auto format = m_image.getFormat();
    GLenum internalFormat = GL_RGBA;
    GLenum sourceFormat = GL_BGRA;
    int bytesPerPixel = 4;
    m_hasAlpha = true;
    if (format == juce::Image::RGB || (format == juce::Image::ARGB && m_uploadWithoutAlpha))
    {
        // No alpha is sent, and OpenGL fills the alpha of the GL_RGBA texture with 1.
        sourceFormat = GL_BGR;
        bytesPerPixel = 3;
        m_hasAlpha = false;
    }
    else if (format == juce::Image::SingleChannel)
    {
        // An alpha-only texture keeps its colour from the requested colour.
        internalFormat = GL_ALPHA;
        sourceFormat = GL_ALPHA;
        bytesPerPixel = 1;
    }

    const int stride = alignedStride (width, bytesPerPixel);
    std::vector<juce::uint8> rows;
    const void* pixels = data.data;
    // The image's own memory is used when its layout already fits. An RGB image 5 pixels wide with
    // rows of 16 bytes goes straight through; ARGB sent as three bytes has pixel stride 4 and is
    // copied. rows is declared outside this block because pixels points into it until glTexImage2D
    // has read it.
    if (data.pixelStride != bytesPerPixel || data.lineStride != stride)
    {
        rows = copyRows (data, bytesPerPixel, stride);
        pixels = rows.data();
    }
    // Must agree with alignedStride, or OpenGL would look for the second and later rows at the
    // wrong offset.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D (GL_TEXTURE_2D, 0, (GLint)internalFormat, width, height, 0, sourceFormat,
                  GL_UNSIGNED_BYTE, pixels);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Only level 0 exists. OpenGL's default minifying filter expects mipmaps and would treat the
    // texture as incomplete.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Stored last with release order: a thread that reads this name also sees the scale and alpha
    // values written above.
    m_textureName.store (name, std::memory_order_release);
}

void OxOglComponentTexture::bind (OxOglComponent* oglComponent)
{
    if (oglComponent == nullptr || !oglComponent->activateContext())
        return;
    setEditor (oglComponent->getEditor());

    const juce::ScopedLock sl (getWidgetLock());
    // The flag is cleared before the upload, so a mark set meanwhile by another thread, which
    // needs no lock, survives for the next bind. Taking the name leaves 0, which triggers the
    // upload below.
    if (m_needsUpload.exchange (false, std::memory_order_acq_rel))
        disposeName (takeTextureName());
    if (getTextureName() == 0 && m_image.getWidth() >= 1 && m_image.getHeight() >= 1)
        upload();
    const GLuint name = getTextureName();
    // Without an image the requested state and OpenGL's binding stay untouched.
    if (name == 0)
        return;

    auto& requested = oglComponent->getRequestedState();
    requested.textureEnabled = true;
    requested.blendEnabled = m_blending;
    if (m_blending)
    {
        requested.blendSource = m_blendSource;
        requested.blendDestination = m_blendDestination;
    }
    // applyGlState does not send the texture binding, so it goes to OpenGL directly.
    glBindTexture (GL_TEXTURE_2D, name);
}

// Uses whichever texture is bound at that moment, so no other bind may come between this texture's
// bind and its draw.
void OxOglComponentTexture::draw (juce::Rectangle<float> r)
{
    auto* owner = getOwner();
    if (getTextureName() == 0 || owner == nullptr)
        return;
    owner->applyGlState();
    glBegin (GL_QUADS);
    // OpenGL puts the first uploaded row at v = 0 and JUCE's first row is the top one, so v = 0
    // goes with getY() and no flip is needed.
    glTexCoord2f (0.0f, m_maxV);
    glVertex2f (r.getX(), r.getBottom());
    glTexCoord2f (0.0f, 0.0f);
    glVertex2f (r.getX(), r.getY());
    glTexCoord2f (m_maxU, 0.0f);
    glVertex2f (r.getRight(), r.getY());
    glTexCoord2f (m_maxU, m_maxV);
    glVertex2f (r.getRight(), r.getBottom());
    glEnd();
}

} // namespace lumox
