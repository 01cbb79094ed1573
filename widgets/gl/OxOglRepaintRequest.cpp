#include "widgets/gl/OxOglRepaintRequest.h"

namespace lumox
{

void OxOglRepaintRequest::handleAsyncUpdate()
{
    // A detached context has no render thread to wake; it draws again once attached.
    m_context.triggerRepaint();
}

} // namespace lumox
