/*
 * Checks what the program can learn about itself and its machine: the executable's name, the
 * computer's name and the file that holds a given address. The expected answers come from this
 * test binary, JUCE and the C library.
 */
#include "platform/ModuleInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace lumox::platform;

namespace
{
int functionOfThisProgram()
{
    return 0;
}

TEST (ModuleInfoTest, HostExecutableIsThisTestProgram)
{
    EXPECT_EQ (hostExecutableName(), "lumox_platform_tests");
}

TEST (ModuleInfoTest, ComputerNameMatchesJuce)
{
    EXPECT_TRUE (computerName().isNotEmpty());
    EXPECT_EQ (computerName(), juce::SystemStats::getComputerName());
}

TEST (ModuleInfoTest, OwnModulePathNamesTheModuleHoldingTheAddress)
{
    const juce::File program (
        ownModulePath (reinterpret_cast<const void*> (&functionOfThisProgram)));
    EXPECT_TRUE (program.isAbsolutePath (program.getFullPathName()));
    EXPECT_TRUE (program.existsAsFile());
    EXPECT_EQ (program.getFileName(), "lumox_platform_tests");

    // Needs the C library to be a shared one; linked statically, this address would lie in the
    // test program.
    const juce::File libc (ownModulePath (reinterpret_cast<const void*> (&::gethostname)));
    EXPECT_TRUE (libc.getFileName().startsWith ("libc")) << libc.getFullPathName();
    EXPECT_TRUE (libc.existsAsFile());

    // Neither a stack address nor null lies in a loaded module, so the path is empty.
    int onTheStack = 0;
    EXPECT_TRUE (ownModulePath (&onTheStack).isEmpty());
    EXPECT_TRUE (ownModulePath (nullptr).isEmpty());
}
} // namespace
