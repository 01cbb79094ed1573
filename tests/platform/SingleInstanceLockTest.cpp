// The per-user lock against a second start: held, held by another holder, or not to be made at
// all, which is an error with its reason rather than a second start.

#include "platform/SingleInstanceLock.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

using lumox::platform::SingleInstanceLock;

namespace
{
struct SingleInstanceLockTest : ::testing::Test
{
    juce::File root = lumox::testing::makeUniqueTempFolder ("lumox-lock");
    ~SingleInstanceLockTest() override { root.deleteRecursively(); }
};
} // namespace

TEST_F (SingleInstanceLockTest, AFreeLockIsHeldAndASecondHolderFindsItHeldElsewhere)
{
    // The folder is made as needed.
    const auto file = root.getChildFile ("per-user/Host.lock");
    SingleInstanceLock first (file);
    EXPECT_TRUE (first.isHeld());
    EXPECT_FALSE (first.isHeldElsewhere());
    EXPECT_TRUE (first.getError().isEmpty());

    // A second open of the file competes as another process would.
    SingleInstanceLock second (file);
    EXPECT_FALSE (second.isHeld());
    EXPECT_TRUE (second.isHeldElsewhere());
    EXPECT_TRUE (second.getError().isEmpty());

    first.release();
    SingleInstanceLock third (file);
    EXPECT_TRUE (third.isHeld());
}

TEST_F (SingleInstanceLockTest, ALockThatCannotBeMadeIsNeitherHeldNorHeldElsewhere)
{
    const auto fileInPlaceOfFolder = root.getChildFile ("per-user");
    fileInPlaceOfFolder.replaceWithText ("not a folder");
    const auto folderInPlaceOfFile = root.getChildFile ("Host.lock");
    folderInPlaceOfFile.createDirectory();
    const struct
    {
        const char* what;
        juce::File lockFile;
        juce::File named; // the path the error names
    } cases[] = {
        {"a file where the folder belongs", fileInPlaceOfFolder.getChildFile ("Host.lock"),
         fileInPlaceOfFolder},
        {"a folder where the file belongs", folderInPlaceOfFile, folderInPlaceOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SingleInstanceLock lock (c.lockFile);
        EXPECT_FALSE (lock.isHeld());
        EXPECT_FALSE (lock.isHeldElsewhere());
        EXPECT_TRUE (lock.getError().startsWith (c.named.getFullPathName() + ": "))
            << lock.getError();
        EXPECT_GT (lock.getError().length(), c.named.getFullPathName().length() + 2);
    }
}
