// The render thread against the message and audio threads: texture registration and name
// deletion, the state cache after foreign OpenGL calls and after sizes OpenGL refuses,
// destruction while a frame runs, audio while a frame is held, and whole texts under the widget
// lock.

#include "support/GlAudioThread.h"
#include "support/GlWindowTest.h"

#include "widgets/gl/OxOglComponentTexture.h"
#include "widgets/gl/OxOglTextureRegistry.h"

#include <thread>

using namespace juce::gl;
using namespace lumox;
using namespace lumox::testing;

namespace
{
/** A widget drawing its own texture. */
class TexturedBox : public OxOglChildComponent
{
public:
    explicit TexturedBox (const juce::Image& image) : OxOglChildComponent ("textured")
    {
        texture.setImage (image);
    }

    void render (int) override
    {
        // Binding happens inside the frame, where the context is current; after it the texture has
        // a name and is in the owner's registry, which the first test relies on.
        texture.bind (getOwner());
        texture.draw (getLocalBounds().toFloat());
    }

    OxOglComponentTexture texture;
};

/** A widget whose frame stays inside render while held. */
class BlockingBox : public OxOglChildComponent
{
public:
    // The test raises hold and waits for inFrame, and then knows that a frame is stuck in render.
    // Both are atomic because different threads write and read them. Whoever raises hold must
    // lower it again, or the frame never ends and stopping the render thread waits for good.
    BlockingBox() : OxOglChildComponent ("blocking") {}

    void render (int) override
    {
        inFrame = true;
        while (hold.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        inFrame = false;
    }

    std::atomic<bool> hold{false};
    std::atomic<bool> inFrame{false};
};

juce::Image solidImage (juce::Colour colour, int size = 16)
{
    juce::Image image (juce::Image::ARGB, size, size, false);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

using OxOglComponentThreads = GlWindowTest;

TEST_F (OxOglComponentThreads, TexturesLeaveTheirOwnerWhenDestroyedAndNamesGoOnTheRenderThread)
{
    open (200, 150, {40, 40, 240, 190}, {20, 20});
    std::atomic<GLuint> watched{0};
    // -1 means no frame has answered yet, 0 that OpenGL knows no such texture, 1 that it does. The
    // question is asked in the overlay because glIsTexture needs the current context.
    std::atomic<int> watchedExists{-1};
    OxOglComponentTexture probe ("probe");
    probe.setImage (solidImage (juce::Colours::white));
    std::atomic<GLuint> probeFirstFree{0};
    std::atomic<bool> probed{false};
    editor->overlay = [&]
    {
        if (!probed.load())
        {
            // Names the counter would give next are taken behind its back: it must skip them.
            const GLuint next = OxOglComponentTexture::getLastTextureName() + 1;
            // If the last name was 7, names 8 and 9 are taken here and the probe must get 10.
            for (GLuint n = next; n < next + 2; ++n)
            {
                glBindTexture (GL_TEXTURE_2D, n);
                const juce::uint8 pixel[4] = {};
                glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            }
            glBindTexture (GL_TEXTURE_2D, 0);
            probeFirstFree = next + 2;
            probe.bind (&ogl());
            // Freed after the probe has bound; sooner, and the names would be free for it again.
            const GLuint taken[2] = {next, next + 1};
            glDeleteTextures (2, taken);
            // Set last, so that a thread that sees it also sees the expected name and the bound
            // probe.
            probed = true;
        }
        if (const GLuint name = watched.load())
            watchedExists = glIsTexture (name) == GL_TRUE ? 1 : 0;
    };
    // Held by the test itself because destroy takes the pointer and ends the widget while frames
    // go on.
    std::unique_ptr<TexturedBox> box =
        std::make_unique<TexturedBox> (solidImage (juce::Colours::orange));
    box->setBounds (10, 10, 50, 50);
    addWidget (*editor, ogl(), *box);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_TRUE (editor->isGuiTimerRunning()) << "the first frame starts the window tick";
    ASSERT_TRUE (probed.load());
    EXPECT_EQ (probe.getTextureName(), probeFirstFree.load());

    auto registry = ogl().getTextureRegistry();
    const GLuint name = box->texture.getTextureName();
    ASSERT_NE (name, 0u);
    EXPECT_TRUE (registry->contains (box->texture));
    watched = name;
    // The name must be seen alive first; otherwise its absence later would prove nothing about
    // deletion.
    ASSERT_TRUE (runUntil ([&] { return watchedExists.load() == 1; }));

    OxOglTree::destroy (box);
    // Checked at once, without waiting for a frame: the texture leaves the registry as it is
    // destroyed, while its name is queued for the render thread.
    EXPECT_EQ (registry->getNumTextures(), 2) << "background and probe; fonts join when they draw";
    ASSERT_TRUE (runUntil ([&] { return registry->getNumQueuedNames() == 0; }));
    // Throws away the answer of earlier frames, so that the 0 awaited next comes from a frame
    // after the queue was emptied.
    watchedExists = -1;
    ASSERT_TRUE (runUntil ([&] { return watchedExists.load() == 0; }))
        << "the next frame deleted the name";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);

    // Closing the context deletes every registered texture's name; a texture destroyed then
    // has nothing left to delete.
    ogl().stopRenderThread();
    // The probe is still alive, so it was the closing context that cleared its name, not its
    // destructor.
    EXPECT_EQ (probe.getTextureName(), 0u);
    EXPECT_EQ (registry->getNumQueuedNames(), 0);
}

TEST_F (OxOglComponentThreads, ForcingTheStateSendsTheDefaultWhateverOpenGlHeld)
{
    open (120, 80, {40, 40, 160, 120}, {20, 20});
    struct Seen
    {
        GLfloat colour[4];
        GLboolean blend, texture;
        GLint source, destination;
        GLfloat lineWidth, pointSize;
    };
    // A plain struct: the render thread fills it once before setting done, and the test reads it
    // after seeing done.
    Seen seen{};
    std::atomic<bool> done{false};
    editor->overlay = [&]
    {
        if (done.load())
            return;
        // These calls bypass the state cache, and each sets something other than the default
        // expected below. A force that skipped what the cache believes unchanged would leave them
        // standing.
        glColor4f (1.0f, 0.0f, 0.0f, 0.5f);
        glDisable (GL_BLEND);
        glEnable (GL_TEXTURE_2D);
        glBlendFunc (GL_ONE, GL_ONE);
        glLineWidth (3.0f);
        glPointSize (4.0f);
        ogl().forceGlState();
        // Read back in the same callback, before other drawing can change the state.
        glGetFloatv (GL_CURRENT_COLOR, seen.colour);
        seen.blend = glIsEnabled (GL_BLEND);
        seen.texture = glIsEnabled (GL_TEXTURE_2D);
        glGetIntegerv (GL_BLEND_SRC, &seen.source);
        glGetIntegerv (GL_BLEND_DST, &seen.destination);
        glGetFloatv (GL_LINE_WIDTH, &seen.lineWidth);
        glGetFloatv (GL_POINT_SIZE, &seen.pointSize);
        done = true;
    };
    start();
    ASSERT_TRUE (runUntil ([&] { return done.load(); }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (seen.colour[i], 1.0f) << "colour channel " << i;
    EXPECT_EQ (seen.blend, GL_TRUE);
    EXPECT_EQ (seen.texture, GL_FALSE);
    EXPECT_EQ (seen.source, (GLint)GL_SRC_ALPHA);
    EXPECT_EQ (seen.destination, (GLint)GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ (seen.lineWidth, 1.0f);
    EXPECT_EQ (seen.pointSize, 1.0f);
    ASSERT_TRUE (waitForFrames (ogl(), 50));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxOglComponentThreads, SizesOpenGlRefusesLeaveTheAppliedStateAsOpenGlHoldsIt)
{
    open (120, 80, {40, 40, 160, 120}, {20, 20});
    struct Step
    {
        float lineWidth, pointSize;
    };
    // OpenGL refuses sizes of 0 or less and keeps the former one. Lines therefore go 2, 2, 2, 2,
    // 1, 1, 5 and points 3, 3, 3, 3, 1, 4, 4. The last two steps mix a valid and a refused size,
    // so one refusal must not hold back the other value.
    const Step steps[] = {{2.0f, 3.0f}, {0.0f, 0.0f}, {-1.0f, -2.0f}, {2.0f, 3.0f},
                          {1.0f, 1.0f}, {0.0f, 4.0f}, {5.0f, -1.0f}};
    struct Seen
    {
        float appliedLine, appliedPoint;
        GLfloat line, point;
    };
    std::vector<Seen> seen;
    std::atomic<bool> done{false};
    editor->overlay = [&]
    {
        if (done.load())
            return;
        auto& requested = ogl().getRequestedState();
        for (const Step& step : steps)
        {
            requested.lineWidth = step.lineWidth;
            requested.pointSize = step.pointSize;
            ogl().applyGlState();
            // The applied values are copied first; the two zeros are then overwritten with what
            // OpenGL reports.
            Seen s{ogl().getAppliedState().lineWidth, ogl().getAppliedState().pointSize, 0, 0};
            glGetFloatv (GL_LINE_WIDTH, &s.line);
            glGetFloatv (GL_POINT_SIZE, &s.point);
            seen.push_back (s);
        }
        done = true;
    };
    start();
    ASSERT_TRUE (runUntil ([&] { return done.load(); }));
    // Has to stop the test on failure, because back() below needs an element.
    ASSERT_EQ (seen.size(), std::size (steps));
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ (seen[i].appliedLine, seen[i].line) << "step " << i;
        EXPECT_EQ (seen[i].appliedPoint, seen[i].point) << "step " << i;
    }
    EXPECT_EQ (seen.back().line, 5.0f) << "the last valid requests reached OpenGL";
    EXPECT_EQ (seen.back().point, 4.0f);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxOglComponentThreads, AudioRunsWhileAFrameIsHeldAndStoppingWaitsForThatFrame)
{
    open (120, 80, {40, 40, 160, 120}, {20, 20});
    auto& blocking = make<BlockingBox>();
    blocking.setBounds (0, 0, 10, 10);
    addWidget (*editor, ogl(), blocking);
    AudioThread audio (*processor);
    start();

    blocking.hold = true;
    ASSERT_TRUE (runUntil ([&] { return blocking.inFrame.load(); }));
    const int blocksBefore = audio.blocks.load();
    // The blocks are counted while the frame sits in render, so audio that waited on a lock held
    // by the frame would stall here.
    ASSERT_TRUE (runUntil ([&] { return audio.blocks.load() >= blocksBefore + 200; }))
        << "the audio thread waits for nothing the frame holds";
    EXPECT_TRUE (blocking.inFrame.load());

    // Hands out numbers in order of events. If stopping waits, the release gets 1 and the stop 2;
    // if it returned early, the stop would get 1.
    std::atomic<int> sequence{0};
    std::atomic<int> released{0};
    // Needs its own thread, since this one is blocked in stopRenderThread until the frame ends.
    // The delay lets that call begin first.
    std::thread releaser (
        [&]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            // Numbered before hold is lowered: the other way round, the stop could return and take
            // its number first.
            released = ++sequence;
            blocking.hold = false;
        });
    ogl().stopRenderThread();
    const int stopped = ++sequence;
    // Joined before released is read, and because destroying a joinable thread ends the program.
    releaser.join();
    EXPECT_GT (stopped, released.load()) << "stopping returned before the frame finished";

    const juce::int64 frames = ogl().getFrameCount();
    const int blocksAfterStop = audio.blocks.load();
    // Fifty more blocks give a late frame time to show up in the count.
    ASSERT_TRUE (runUntil ([&] { return audio.blocks.load() >= blocksAfterStop + 50; }));
    EXPECT_EQ (ogl().getFrameCount(), frames) << "no frame after the render thread stopped";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxOglComponentThreads, AFrameSeesEveryChangeOfAWidgetWhole)
{
    open (200, 60, {40, 40, 240, 100}, {20, 20});
    auto& line = make<TextLine> ("pairs");
    line.checkPairs = true;
    line.setTextAndColour ("red", juce::Colours::red);
    line.setBounds (0, 0, 200, 60);
    addWidget (*editor, ogl(), line);
    start();
    // At least 1.5 s, and until frames have checked the pair often (a loaded machine draws
    // slowly); 30 s at most.
    const juce::int64 start = juce::Time::currentTimeMillis();
    for (int i = 0;; ++i)
    {
        const juce::int64 elapsed = juce::Time::currentTimeMillis() - start;
        if (elapsed >= 30000 || (elapsed >= 1500 && line.checks.load() > 20))
            break;
        // Text and colour change in one call and alternate, so a frame that caught one new and one
        // old would count as a mismatch.
        if (i % 2 == 0)
            line.setTextAndColour ("blue", juce::Colours::blue);
        else
            line.setTextAndColour ("red", juce::Colours::red);
        // Lets the message loop run for a moment now and then; the other passes write back to back
        // to meet as many frames as possible.
        if (i % 64 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    // Without enough checks, zero mismatches would say nothing.
    EXPECT_GT (line.checks.load(), 20);
    EXPECT_EQ (line.mismatches.load(), 0);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
