#pragma once

namespace lumox
{

/** The channel count of this module's VST2 layout, read once from the module's own file name
    when the module is loaded: 6 when the name contains "_5.1", else 8 when it contains "_7.1",
    else 2. Any thread. */
int getLayoutChannelCount();

/** The count the module's file name gives (see getLayoutChannelCount). Any thread. */
int getLayoutChannelCountFromModuleName();

/** The count a file name gives; the search is case-sensitive. Any thread. */
int layoutChannelCountOfFileName (const char* fileName);

} // namespace lumox
