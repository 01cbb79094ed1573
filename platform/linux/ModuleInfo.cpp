/*
 * Finds the running executable's path, the computer's name and the file of the module that holds a
 * given address, through /proc, the C library and the dynamic loader. A lookup that fails gives an
 * empty string.
 */
#include "platform/ModuleInfo.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

namespace lumox::platform
{

juce::String runningExecutablePath()
{
    char path[PATH_MAX];
    const auto length = readlink ("/proc/self/exe", path, sizeof (path));
    // readlink adds no terminator, so the length is passed on below; a result that fills the
    // buffer may be cut short and counts as a failure.
    if (length <= 0 || length >= (ssize_t)sizeof (path))
        return {};
    return juce::String::fromUTF8 (path, (int)length);
}

juce::String hostExecutableName()
{
    const auto path = runningExecutablePath();
    return path.isEmpty() ? juce::String() : juce::File (path).getFileName();
}

juce::String computerName()
{
    // Zero-filled, with the last byte kept from gethostname, so the name is always terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname (name, sizeof (name) - 1) != 0)
        return {};
    return juce::String::fromUTF8 (name);
}

juce::String ownModulePath (const void* addressInModule)
{
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1 (addressInModule, &info, reinterpret_cast<void**> (&module), RTLD_DL_LINKMAP) ==
            0 ||
        module == nullptr)
        return {};
    // The main program has no name in the loader's list (dladdr reports argv[0] for it).
    if (module->l_name == nullptr || module->l_name[0] == 0)
        return runningExecutablePath();
    // The loader may hold a relative name, which is resolved against the working directory at the
    // time of this call; an absolute one is kept.
    return juce::File::getCurrentWorkingDirectory().getChildFile (module->l_name).getFullPathName();
}

} // namespace lumox::platform
