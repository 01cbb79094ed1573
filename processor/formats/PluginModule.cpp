/*
 * Derives the layout's channel count from the loaded module's own file name and stores it for
 * later queries, in the same load step that installs the editor.
 */
#include "processor/formats/PluginModule.h"

#include "editor/Lum1770EditorFactory.h"

#include <cstring>
#include <dlfcn.h>

namespace lumox
{

namespace
{
// Constant-initialised, so no later static initialiser overwrites the count stored at load.
int layoutChannelCount = 2;

// Runs when the module is loaded, before any entry point: one module file is one layout.
__attribute__ ((constructor)) void readLayoutAtLoad()
{
    layoutChannelCount = getLayoutChannelCountFromModuleName();
    installLum1770Editor();
}
} // namespace

int getLayoutChannelCount()
{
    return layoutChannelCount;
}

int getLayoutChannelCountFromModuleName()
{
    Dl_info info{};
    // An address inside this module makes dladdr report this file, not the host's executable.
    if (dladdr (reinterpret_cast<void*> (&getLayoutChannelCountFromModuleName), &info) == 0 ||
        info.dli_fname == nullptr)
        return 2;
    // Folder names are cut off, so a directory containing "_5.1" cannot decide the layout.
    const char* slash = std::strrchr (info.dli_fname, '/');
    return layoutChannelCountOfFileName (slash != nullptr ? slash + 1 : info.dli_fname);
}

int layoutChannelCountOfFileName (const char* fileName)
{
    if (std::strstr (fileName, "_5.1") != nullptr)
        return 6;
    if (std::strstr (fileName, "_7.1") != nullptr)
        return 8;
    return 2;
}

} // namespace lumox
