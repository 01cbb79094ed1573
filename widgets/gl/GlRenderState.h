#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_opengl/juce_opengl.h>

namespace lumox
{

/**
    The OpenGL state the widgets change: current colour, the two switches, the blend factors,
    line width and point size. The OxOglComponent keeps three copies: what OpenGL holds
    (applied), what the widgets want next (requested) and a copy to restore (saved); only the
    fields that differ reach OpenGL. A default-constructed state is the default state.
*/
struct GlRenderState
{
    juce::Colour colour{0xffffffff};
    bool blendEnabled = true;
    bool textureEnabled = false;
    GLenum blendSource = juce::gl::GL_SRC_ALPHA;
    GLenum blendDestination = juce::gl::GL_ONE_MINUS_SRC_ALPHA;
    float lineWidth = 1.0f;
    /** OpenGL's own default: a size of 0 is an invalid value for glPointSize. */
    float pointSize = 1.0f;
};

} // namespace lumox
