/*
 * A flag under a mutex guards the context; it starts false, so requests made before contextCreated
 * are dropped, not kept for later.
 */
#include "widgets/gl/OxOglRepaintRequest.h"

namespace lumox
{

void OxOglRepaintRequest::request()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    if (m_contextLives)
        m_context.triggerRepaint();
}

void OxOglRepaintRequest::contextCreated()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    m_contextLives = true;
}

void OxOglRepaintRequest::contextClosing()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    m_contextLives = false;
}

} // namespace lumox
