// Texture names: one process-wide counter from 101 that skips names in use and never gives a
// name twice, whichever thread asks.

#include "widgets/gl/OxOglComponentTexture.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace lumox;

TEST (OxOglComponentTexture, NamesStartAt101SkipNamesInUseAndAreUniqueAcrossThreads)
{
    // The assert stops the test here if a name was already given in this process, because every
    // number expected below is counted from 100.
    ASSERT_EQ (OxOglComponentTexture::getLastTextureName(), 100u) << "no name given before";
    const auto unused = [] (GLuint) { return false; };
    EXPECT_EQ (OxOglComponentTexture::takeNextTextureName (unused), 101u);
    // The callback refuses 102 and 103, so the counter runs on to 104. Skipped numbers are used up
    // too: the next name given is 105.
    EXPECT_EQ (
        OxOglComponentTexture::takeNextTextureName ([] (GLuint n) { return n == 102 || n == 103; }),
        104u);

    constexpr int threads = 4;
    constexpr int namesEach = 5000;
    std::vector<std::vector<GLuint>> taken (threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [&, t]
            {
                // Each thread appends to its own inner vector, and the outer one already has its
                // full size, so the name counter is what the threads compete for.
                for (int i = 0; i < namesEach; ++i)
                    taken[(size_t)t].push_back (
                        OxOglComponentTexture::takeNextTextureName (unused));
            });
    for (auto& w : workers)
        w.join();
    std::set<GLuint> all;
    for (const auto& names : taken)
        all.insert (names.begin(), names.end());
    // A set drops duplicates, so 20000 entries mean that no name came twice. A first name of 105
    // and a last one of 104 + 4 * 5000 = 20104 also show that none was left out.
    EXPECT_EQ (all.size(), (size_t)(threads * namesEach));
    EXPECT_EQ (*all.begin(), 105u);
    EXPECT_EQ (OxOglComponentTexture::getLastTextureName(), 104u + threads * namesEach);
}

TEST (OxOglComponentTexture, AnImageChangeAsksForAnUploadAndTheSameImageDoesNot)
{
    OxOglComponentTexture texture;
    EXPECT_EQ (texture.getTextureName(), 0u);
    const juce::Image image (juce::Image::ARGB, 4, 4, true);
    texture.setImage (image);
    EXPECT_TRUE (texture.needsUpload());
    // Without a current context nothing is uploaded: binding does nothing at all.
    texture.bind (nullptr);
    EXPECT_EQ (texture.getTextureName(), 0u);

    // An unknown resource name leaves the earlier image in place instead of clearing it.
    texture.loadFromResource ("no such picture_png");
    EXPECT_EQ (texture.getImage(), image);
    texture.loadFromResource ("plus_small_png");
    EXPECT_EQ (texture.getImage().getWidth(), 7);
    EXPECT_EQ (texture.getName(), "plus_small_png");
}
