#pragma once

namespace lumox
{

/** Installs the meter window as the window every meter processor of the process builds.
    Message thread (or module load), before the first window. */
void installLum1770Editor();

} // namespace lumox
