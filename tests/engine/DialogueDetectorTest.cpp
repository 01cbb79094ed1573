/*
 * Exercises speech detection as a whole, then its resampler and its Fourier transform on their
 * own, the last two against plain forms written out here. Block owns the memory of one detector
 * state, so a test can copy the bytes, put them back and compare whole states bit for bit. The
 * tone and noise makers give the same samples on every run, which is what lets tests demand exact
 * equality. Resampler tests go through a fixed order: find the setup for a rate, design the
 * filter, arrange it into a table, reset the resampler, then process frames in sequence.
 */
#include "engine/DialogueDetector.h"
#include "engine/DialogueDetectorFft.h"
#include "engine/DialogueDetectorResampler.h"

#include "support/SynthesizedSpeech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace lumox;
using lumox::testing::synthesizeSpeech;

namespace
{
constexpr double twoPi = 6.283185307179586;

/** A detector state in float-aligned heap storage. */
class Block
{
public:
    // The division rounds down, so one float is added to cover the remainder: 10 bytes give 3
    // floats, or 12 bytes. It also keeps data() non-null when an unsupported rate reports a size
    // of 0.
    explicit Block (int rate)
        : m_size (DialogueDetector::stateSize (rate)), m_storage (m_size / sizeof (float) + 1)
    {
        m_initResult = DialogueDetector::init (data(), m_size, rate);
    }

    void* data() { return m_storage.data(); }
    int initResult() const { return m_initResult; }

    // Copies exactly the state's bytes and leaves out the spare room at the end. The vector starts
    // zero-filled, so bytes that nothing writes compare equal between two blocks.
    std::vector<char> bytes() const
    {
        const auto* p = reinterpret_cast<const char*> (m_storage.data());
        return {p, p + m_size};
    }

    // Reads m_size bytes, so the snapshot must come from a block of the same rate.
    void restore (const std::vector<char>& bytes) { std::memcpy (data(), bytes.data(), m_size); }

    /** Feeds x in calls of callSize samples and returns the decision after each call. */
    std::vector<int> feed (const std::vector<float>& x, std::size_t callSize)
    {
        std::vector<int> decisions;
        // The last call takes what remains: 10 samples at a call size of 4 go in as 4, 4 and 2 and
        // give three decisions. callSize must not be 0, or pos would stand still. An empty input
        // gives no decisions.
        for (std::size_t pos = 0; pos < x.size(); pos += callSize)
        {
            const auto n = unsigned (std::min (callSize, x.size() - pos));
            decisions.push_back (DialogueDetector::process (data(), x.data() + pos, n));
        }
        return decisions;
    }

    // Feeds all the zeros in a single call, so only the decision at the end of them is returned.
    int feedZeros (std::size_t count)
    {
        const std::vector<float> zeros (count, 0.0f);
        return DialogueDetector::process (data(), zeros.data(), unsigned (count));
    }

    float feature (int index) const { return DialogueDetector::feature (m_storage.data(), index); }
    float score() const { return DialogueDetector::latestScore (m_storage.data()); }

private:
    // Must stay declared before m_storage, whose length is computed from it, because members are
    // initialised in declaration order.
    std::size_t m_size;
    std::vector<float> m_storage;
    int m_initResult;
};

std::vector<float> tone (double rate, double frequency, double amplitude, double seconds)
{
    std::vector<float> x (std::size_t (rate * seconds));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = float (amplitude * std::sin (twoPi * frequency * double (i) / rate));
    return x;
}

/** Uniform white noise from a fixed linear congruential generator, so every run sees the same
    samples. */
std::vector<float> noise (std::size_t count, double amplitude, std::uint32_t seed = 1)
{
    std::vector<float> x (count);
    for (auto& v : x)
    {
        // The multiplication wraps modulo 2^32. Only the top 24 bits are used, since the low bits
        // of such a generator repeat after short periods. They map 0 to -1, 2^23 to 0 and the
        // largest value to just under 1, before scaling by the amplitude.
        seed = seed * 1664525u + 1013904223u;
        v = float (amplitude * (double (seed >> 8) / double (1u << 23) - 1.0));
    }
    return x;
}

/** Noise bursts with a syllable-like 4 Hz envelope over a quiet low tone: enough structure to
    move every feature. */
std::vector<float> busySignal (double rate, double seconds)
{
    auto x = noise (std::size_t (rate * seconds), 0.3, 7);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double t = double (i) / rate;
        // The inner sine bends the phase, so the burst rate drifts between 3.7 and 4.3 Hz instead
        // of repeating exactly. Negative half-waves are cut to zero and leave real gaps between
        // bursts.
        const double envelope =
            std::max (0.0, std::sin (twoPi * 4.0 * t + std::sin (twoPi * 0.3 * t)));
        // The low tone is added outside the envelope, so it carries on through the gaps.
        x[i] = float (x[i] * envelope + 0.05 * std::sin (twoPi * 180.0 * t));
    }
    return x;
}

// Gives the peak amplitude of a sine from its power: amplitude 0.5 has a mean square of 0.125, and
// the root of twice that is 0.5. For other signals it is the RMS times the root of 2. y must not
// be empty.
double amplitudeOf (const std::vector<float>& y)
{
    double sum = 0.0;
    for (float v : y)
        sum += double (v) * v;
    return std::sqrt (2.0 * sum / double (y.size()));
}

// Calls that returned -1 count neither way: -1, -1, 0, 1, 1 gives 2/3. If no call decided, the
// result is -1, which no real share can be.
double dialogueFraction (const std::vector<int>& decisions)
{
    int decided = 0;
    int dialogue = 0;
    for (int d : decisions)
    {
        decided += d >= 0 ? 1 : 0;
        dialogue += d == 1 ? 1 : 0;
    }
    return decided == 0 ? -1.0 : double (dialogue) / decided;
}

std::vector<float> designedFilter (const DialogueDetectorResampler::Setup& setup)
{
    std::vector<float> h (std::size_t (setup.taps));
    DialogueDetectorResampler::design (setup, h.data());
    return h;
}

/** The designed filter as the table the resampler runs on. */
std::vector<float> arrangedTable (const DialogueDetectorResampler::Setup& setup)
{
    const auto h = designedFilter (setup);
    // The length comes from tableSize and not from the number of taps, so the arranged layout is
    // free to differ from the plain filter.
    std::vector<float> table (std::size_t (DialogueDetectorResampler::tableSize (setup)));
    DialogueDetectorResampler::arrange (setup, h.data(), table.data());
    return table;
}

/** The resampler written out sample by sample over the designed filter: a 256-entry ring and
    one running sum per output over taps phase, phase + up, ... */
class PlainResampler
{
public:
    explicit PlainResampler (const DialogueDetectorResampler::Setup& setup)
        : m_setup (setup), m_h (designedFilter (setup))
    {
    }

    // Writes one output frame and returns how many samples of in entered the history. A sample
    // that is only held for the next frame is not counted.
    int process (const float* in, int count, float* out)
    {
        int next = 0;
        const auto pushNext = [&]
        {
            // The held sample is older than anything in this frame, so it must enter the ring
            // first.
            if (m_hasPending)
            {
                m_hasPending = false;
                push (m_pending);
            }
            else if (next < count)
                push (in[next++]);
        };
        // The very first output needs one sample in the ring. Later frames need no such push,
        // because the stepping after the previous frame's last output has already brought in what
        // their first output uses.
        if (!m_primed)
        {
            pushNext();
            m_primed = true;
        }
        for (int i = 0; i < DialogueDetectorResampler::outputFrame; ++i)
        {
            float sum = 0.0f;
            int pos = m_write;
            for (int tap = m_phase; tap < m_setup.taps; tap += m_setup.up)
            {
                sum += m_h[std::size_t (tap)] * m_ring[std::size_t (pos)];
                // Steps back to the next older sample. The mask wraps 0 round to 255, which keeps
                // the index inside the ring.
                pos = (pos - 1) & 255;
            }
            out[i] = sum;
            // Each output moves the phase on by down, and each up taken off brings in one sample.
            // Since the loop stops at up and not below it, phases after the first output lie in
            // 1..up. With up 1 and down 3, phase 0 becomes 3 and takes two pushes to reach 1, and
            // from then on every output takes three.
            for (m_phase += m_setup.down; m_phase > m_setup.up; m_phase -= m_setup.up)
                pushNext();
        }
        if (next < count)
        {
            // One left-over sample is held. A caller that wants unbroken input must start its next
            // frame at the returned count plus one when this happens.
            m_pending = in[next];
            m_hasPending = true;
        }
        return next;
    }

private:
    void push (float x)
    {
        m_write = (m_write + 1) & 255;
        m_ring[std::size_t (m_write)] = x;
    }

    DialogueDetectorResampler::Setup m_setup;
    std::vector<float> m_h;
    std::vector<float> m_ring = std::vector<float> (256, 0.0f);
    int m_write = 0, m_phase = 0;
    bool m_primed = false, m_hasPending = false;
    float m_pending = 0.0f;
};
} // namespace

// Detector ----------------------------------------------------------------------------------------

TEST (DialogueDetector, SilenceGivesTheRestingScoreAndNoDialogueFromTheThirtySecondFrame)
{
    struct Case
    {
        int rate;
        std::size_t frameInput;
        double level; // below the silence gate when non-zero
    };
    for (const auto& c : {Case{32000, 2048, 0.0}, Case{44100, 2823, 0.0}, Case{48000, 3072, 0.0},
                          Case{48000, 3072, 2.0e-5}})
    {
        SCOPED_TRACE (c.rate);
        Block block (c.rate);
        ASSERT_EQ (block.initResult(), 0);
        // One frame more than the 32 used, so that the slices stay in range even if the length in
        // seconds rounds down by a sample.
        const auto input = tone (c.rate, 440.0, c.level, double (33 * c.frameInput) / c.rate);
        const auto from = [&input] (std::size_t begin, std::size_t end)
        { return std::vector<float> (input.begin() + long (begin), input.begin() + long (end)); };

        // 31 frames in one call (taken in chunks inside), then one sample short of the 32nd.
        const std::size_t n = c.frameInput;
        EXPECT_EQ (block.feed (from (0, 31 * n), 31 * n).back(), -1);
        EXPECT_EQ (block.feed (from (31 * n, 32 * n - 1), n).back(), -1);
        // This one sample completes the 32nd frame and turns the answer from -1 to 0. At 48 kHz
        // the three feeds are 95232, 3071 and 1 samples, together 32 times 3072.
        EXPECT_EQ (block.feed (from (32 * n - 1, 32 * n), 1).back(), 0);
        // Exactly zero is expected even for the faint tone, which must be treated as silence and
        // not measured.
        for (int f = 0; f < DialogueDetector::numFeatures; ++f)
            EXPECT_EQ (block.feature (f), 0.0f) << "feature " << f;
        EXPECT_NEAR (block.score(), -0.87853f, 1e-5);

        // Another 32 frames in a single call must leave the decision and the score where they
        // were.
        EXPECT_EQ (block.feedZeros (8 * n * 4), 0);
        EXPECT_NEAR (block.score(), -0.87853f, 1e-5);
    }
}

TEST (DialogueDetector, RefusesUnsupportedRatesAndUnusableBlocks)
{
    const float samples[4096] = {};
    for (int rate : {0, 22050, 88200, 96000})
    {
        SCOPED_TRACE (rate);
        // A size of 0 is how a caller learns that a rate is not supported before it allocates
        // anything.
        EXPECT_EQ (DialogueDetector::stateSize (rate), 0u);
        std::vector<float> small (16);
        EXPECT_EQ (DialogueDetector::init (small.data(), 64, rate),
                   DialogueDetector::errorUnsupportedRate);
        // After a refused init, process must answer -1 instead of working on the block.
        EXPECT_EQ (DialogueDetector::process (small.data(), samples, 4096), -1);
    }

    EXPECT_EQ (DialogueDetector::init (nullptr, 0, 48000), DialogueDetector::errorUnusableBlock);
    // With both the block and the rate unusable, the rate is the error reported.
    EXPECT_EQ (DialogueDetector::init (nullptr, 0, 22050), DialogueDetector::errorUnsupportedRate);
    EXPECT_EQ (DialogueDetector::process (nullptr, samples, 4096), -1);
    EXPECT_EQ (DialogueDetector::feature (nullptr, 0), 0.0f);
    EXPECT_EQ (DialogueDetector::latestScore (nullptr), 0.0f);

    const std::size_t size = DialogueDetector::stateSize (48000);
    // Two spare floats leave room for a full state even when it starts one byte in. The misaligned
    // case below therefore fails for its alignment alone and not for lack of space.
    std::vector<float> storage (size / sizeof (float) + 2);
    EXPECT_EQ (DialogueDetector::init (storage.data(), size - 1, 48000),
               DialogueDetector::errorUnusableBlock);
    EXPECT_EQ (DialogueDetector::process (storage.data(), samples, 4096), -1);
    auto* misaligned = reinterpret_cast<char*> (storage.data()) + 1;
    EXPECT_EQ (DialogueDetector::init (misaligned, size, 48000),
               DialogueDetector::errorUnusableBlock);

    // A working state that is re-initialised for an unsupported rate must not run on.
    ASSERT_EQ (DialogueDetector::init (storage.data(), size, 48000), 0);
    EXPECT_EQ (DialogueDetector::init (storage.data(), size, 96000),
               DialogueDetector::errorUnsupportedRate);
    EXPECT_EQ (DialogueDetector::process (storage.data(), samples, 4096), -1);
}

TEST (DialogueDetector, SnapshotReproducesTheRunBitForBitInPlaceAndInAnotherBlock)
{
    const int rate = 44100;
    Block block (rate);
    ASSERT_EQ (block.initResult(), 0);
    block.feedZeros (3 * rate);
    // The snapshot falls inside a frame: 6 s are 264600 samples, not a multiple of the 2823 a
    // frame takes. Input that is waiting for its frame to fill must therefore survive the copy
    // too.
    block.feed (busySignal (rate, 3.0), 441);
    const auto snapshot = block.bytes();

    const auto input = busySignal (rate, 12.0);
    const auto decisions = block.feed (input, 441);
    const auto after = block.bytes();
    // At least one call must have decided, or the comparisons below would only match runs of -1.
    ASSERT_GT (std::count (decisions.begin(), decisions.end(), 1) +
                   std::count (decisions.begin(), decisions.end(), 0),
               0);

    block.restore (snapshot);
    EXPECT_EQ (block.feed (input, 441), decisions);
    EXPECT_TRUE (block.bytes() == after);

    // This block has its own address, so the test holds only if the state works wherever its bytes
    // are copied, with nothing tied to the place it came from.
    Block other (rate);
    other.restore (snapshot);
    EXPECT_EQ (other.feed (input, 441), decisions);
    EXPECT_TRUE (other.bytes() == after);
}

TEST (DialogueDetector, CallSizeDoesNotChangeTheState)
{
    const int rate = 48000;
    // 4 s are 192000 samples, or 62.5 frames, so the states are compared with a frame half filled.
    const auto input = busySignal (rate, 4.0);
    Block reference (rate);
    reference.feed (input, 3072);
    const auto expected = reference.bytes();

    // From one sample per call to the whole signal at once. Most of these sizes do not line up
    // with the 3072-sample frame, so frames fill across calls and several complete within one.
    for (std::size_t callSize : {std::size_t (1), std::size_t (1000), std::size_t (19200),
                                 std::size_t (19201), std::size_t (100000), input.size()})
    {
        SCOPED_TRACE (callSize);
        Block block (rate);
        block.feed (input, callSize);
        EXPECT_TRUE (block.bytes() == expected);
    }
}

TEST (DialogueDetector, SteadyToneAndBurstsGiveTheirEnvelopeFeatures)
{
    const int rate = 48000;
    {
        // 1 kHz at 16 kHz crosses zero exactly 32 times per quarter frame.
        Block block (rate);
        block.feed (tone (rate, 1000.0, 0.25, 6.0), 4800);
        EXPECT_FLOAT_EQ (block.feature (4), 1.0f);
        // A level tone has no falls of energy to count, so this and the next feature must be
        // exactly zero.
        EXPECT_EQ (block.feature (3), 0.0f);
        EXPECT_EQ (block.feature (2), 0.0f);
    }
    {
        // Noise switched on and off every 250 ms: four falls of the energy per 2 s envelope,
        // one of which may straddle the ring's storage wrap and go uncounted.
        auto bursts = noise (6 * rate, 0.3);
        // Integer division numbers the 12000-sample stretches: even ones keep the noise, odd ones
        // are silenced. One on and off cycle lasts 0.5 s, hence four falls in 2 s.
        for (std::size_t i = 0; i < bursts.size(); ++i)
            bursts[i] *= (i / (rate / 4)) % 2 == 0 ? 1.0f : 0.0f;
        Block block (rate);
        block.feed (bursts, 4800);
        EXPECT_GE (block.feature (2), 3.0f);
        EXPECT_LE (block.feature (2), 5.0f);
    }
}

TEST (DialogueDetector, SynthesizedSpeechIsCalledDialogueAndToneAndNoiseAreNot)
{
    const std::vector<int> rates = {32000, 44100, 48000};
    const auto speech = synthesizeSpeech (
        "Good evening, and welcome to the late news. Heavy rain is expected across the north "
        "tonight, with strong winds along the coast. In the city, the council has approved the "
        "new bridge, which should open next spring. Our reporter spoke to people on the street. "
        "Most of them were pleased, although some worried about the cost. Now for the sport. "
        "The home side won three to one, after a difficult first half. Thank you for watching, "
        "and good night.",
        rates);
    if (speech.empty())
        GTEST_SKIP() << "espeak-ng or sox not available";

    for (std::size_t r = 0; r < rates.size(); ++r)
    {
        const int rate = rates[r];
        SCOPED_TRACE (rate);
        const auto fractionFor = [rate] (const std::vector<float>& x)
        {
            Block block (rate);
            // Three seconds of silence are more than the 32 frames needed before the first
            // decision, about 2.05 s. The calls that follow are therefore decided from the start
            // and the share covers the whole signal.
            block.feedZeros (std::size_t (3 * rate));
            return dialogueFraction (block.feed (x, std::size_t (rate / 10)));
        };
        // Tone and noise at the speech's RMS level and length.
        const auto& words = speech[r];
        // amplitudeOf includes a factor of root 2, which is taken out here to leave the RMS.
        const double rms = amplitudeOf (words) / std::sqrt (2.0);
        const double seconds = double (words.size()) / rate;
        const double speechShare = fractionFor (words);
        const double toneShare = fractionFor (tone (rate, 1000.0, rms * std::sqrt (2.0), seconds));
        // Uniform noise between -A and A has an RMS of A over root 3, while a sine has A over root
        // 2. For an RMS of 0.1 the noise amplitude is 0.173 and the tone's is 0.141, so loudness
        // alone cannot tell the three signals apart.
        const double noiseShare = fractionFor (noise (words.size(), rms * std::sqrt (3.0)));
        std::printf ("[ dialogue ] %d Hz, %.1f s: speech %.3f, tone %.3f, noise %.3f\n", rate,
                     seconds, speechShare, toneShare, noiseShare);

        EXPECT_GE (speechShare, 0.5);
        EXPECT_LE (toneShare, 0.1);
        EXPECT_LE (noiseShare, 0.1);
    }
}

// Resampler ---------------------------------------------------------------------------------------

TEST (DialogueDetectorResampler, FiltersAreSymmetricWithTheIntendedGains)
{
    struct Case
    {
        int rate;
        float centreTap;
    };
    for (const auto& c : {Case{32000, 0.44376f}, Case{44100, 0.33220f}, Case{48000, 0.30723f}})
    {
        SCOPED_TRACE (c.rate);
        const auto* setup = DialogueDetectorResampler::setupFor (c.rate);
        ASSERT_NE (setup, nullptr);
        const auto h = designedFilter (*setup);

        // Exact equality with the reversed filter, not mere closeness: both halves must hold the
        // same floats.
        EXPECT_TRUE (std::equal (h.begin(), h.end(), h.rbegin()));
        EXPECT_NEAR (h[h.size() / 2], c.centreTap, 2e-5);
        double total = 0.0;
        for (float v : h)
            total += v;
        // The taps split into up branches that each pass DC at 0.99, so their sum grows with up:
        // for 160 branches it is 158.4.
        EXPECT_NEAR (total, 0.99 * setup->up, 1e-4 * setup->up);

        // Every polyphase branch the resampler runs on (phases 1..up) passes DC at 0.99.
        for (int phase = 1; phase <= setup->up; ++phase)
        {
            double branch = 0.0;
            for (int tap = phase; tap < setup->taps; tap += setup->up)
                branch += h[std::size_t (tap)];
            ASSERT_NEAR (branch, 0.99, 1e-3) << "phase " << phase;
        }
    }
    EXPECT_EQ (DialogueDetectorResampler::setupFor (22050), nullptr);
}

TEST (DialogueDetectorResampler, PassesTheSpeechBandAndRejectsWhatWouldAlias)
{
    struct Case
    {
        double frequency;
        double minGain;
        double maxGain;
    };
    // At a 16 kHz output, 10 kHz would fold to 6 kHz and 15 kHz to 1 kHz, inside the speech band.
    // Both must come out at least 80 dB down, a gain of 1e-4.
    const Case cases[] = {
        {1000.0, 0.985, 0.995}, {5000.0, 0.98, 1.0}, {10000.0, 0.0, 1e-4}, {15000.0, 0.0, 1e-4}};
    for (int rate : {32000, 44100, 48000})
    {
        const auto* setup = DialogueDetectorResampler::setupFor (rate);
        const auto table = arrangedTable (*setup);
        for (const auto& c : cases)
        {
            if (c.frequency >= rate / 2.0)
                continue;
            SCOPED_TRACE (std::to_string (rate) + " Hz, tone " + std::to_string (c.frequency));
            DialogueDetectorResampler resampler;
            resampler.reset (*setup);

            // Each frame starts after what the previous one used or holds, so that no sample is
            // left out and the filter alone shapes the output.
            const int n = setup->frameInput;
            const auto x = tone (rate, c.frequency, 0.5, double (13 * n) / rate);
            std::vector<float> y;
            std::vector<float> out (DialogueDetectorResampler::outputFrame);
            std::size_t start = 0;
            for (int f = 0; f < 12; ++f)
            {
                // The returned count leaves out a held sample, so the next line adds it. If a
                // frame uses 2822 samples and holds one, the next must start 2823 further on, or
                // the held sample would be heard twice.
                start +=
                    std::size_t (resampler.process (table.data(), x.data() + start, n, out.data()));
                start += resampler.holdsPending() ? 1 : 0;
                if (f >= 2) // past the filter's start-up
                    y.insert (y.end(), out.begin(), out.end());
            }
            const double gain = amplitudeOf (y) / 0.5;
            EXPECT_GE (gain, c.minGain);
            EXPECT_LE (gain, c.maxGain);
        }
    }
}

TEST (DialogueDetectorResampler, TakesWholeFramesAndCarriesOneSampleOverAt44100)
{
    struct Case
    {
        int rate;
        int secondFrameUse; // samples of the second frame that enter the history in it
        bool carries;
    };
    // From 44.1 to 16 kHz the ratio is 160 to 441, so 1024 outputs step over 2822.4 inputs. The
    // first frame takes 2822 and the priming sample, all 2823. The second goes from phase 64 to
    // 128 with 2822, which leaves one sample to carry. The other rates have whole ratios and come
    // out even.
    for (const auto& c :
         {Case{32000, 2048, false}, Case{44100, 2822, true}, Case{48000, 3072, false}})
    {
        SCOPED_TRACE (c.rate);
        const auto* setup = DialogueDetectorResampler::setupFor (c.rate);
        const auto table = arrangedTable (*setup);
        DialogueDetectorResampler resampler;
        resampler.reset (*setup);

        const int n = setup->frameInput;
        std::vector<float> frame (std::size_t (n), 0.0f);
        std::vector<float> out (DialogueDetectorResampler::outputFrame);
        EXPECT_EQ (resampler.process (table.data(), frame.data(), n, out.data()), n);
        EXPECT_FALSE (resampler.holdsPending());

        // The last sample of the second frame is an impulse: it enters the history only after
        // that frame's outputs, so the third frame (all zeros) must show the filter's response.
        frame.back() = 1.0f;
        EXPECT_EQ (resampler.process (table.data(), frame.data(), n, out.data()), c.secondFrameUse);
        EXPECT_EQ (resampler.holdsPending(), c.carries);
        frame.back() = 0.0f;
        resampler.process (table.data(), frame.data(), n, out.data());
        // A lost last sample would leave this frame silent, since all its other input is zero.
        EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.1f);

        // Where a frame is a whole number of output periods, an impulse at the start of two
        // successive frames answers identically (past the very first output, which alone runs on
        // phase 0): no sample is skipped or repeated at the joint.
        if (c.carries)
            continue;
        // Clears the response to the earlier impulse and any held sample, and starts again from
        // phase 0.
        resampler.reset (*setup);
        frame.front() = 1.0f;
        resampler.process (table.data(), frame.data(), n, out.data());
        const auto first = out;
        resampler.process (table.data(), frame.data(), n, out.data());
        EXPECT_TRUE (std::equal (out.begin() + 1, out.end(), first.begin() + 1));
    }
}

TEST (DialogueDetectorResampler, EqualsTheSampleBySampleFormOnRandomInput)
{
    // The table's dot products sum in another order than one running sum per output: they agree
    // to rounding, frame after frame, pending sample and all.
    for (int rate : {32000, 44100, 48000})
    {
        SCOPED_TRACE (rate);
        const auto* setup = DialogueDetectorResampler::setupFor (rate);
        const auto table = arrangedTable (*setup);
        DialogueDetectorResampler resampler;
        resampler.reset (*setup);
        PlainResampler plain (*setup);

        std::mt19937 random{uint32_t (rate)};
        std::uniform_real_distribution<float> sample (-20000.0f, 20000.0f);
        const int n = setup->frameInput;
        std::vector<float> frame ((std::size_t)n);
        std::vector<float> out (DialogueDetectorResampler::outputFrame);
        std::vector<float> expected (out.size());
        float worst = 0.0f;
        for (int f = 0; f < 6; ++f)
        {
            for (auto& x : frame)
                x = sample (random);
            // The counts are asserted because, once they differ, the two histories are shifted
            // against each other and comparing further outputs would say nothing.
            ASSERT_EQ (resampler.process (table.data(), frame.data(), n, out.data()),
                       plain.process (frame.data(), n, expected.data()));
            for (std::size_t i = 0; i < out.size(); ++i)
                worst = std::max (worst, std::fabs (out[i] - expected[i]));
        }
        // The bound scales with the input range: 1e-5 of 20000 allows a difference of 0.2.
        EXPECT_LT (worst, 20000.0f * 1e-5f);
    }
}

// FFT ---------------------------------------------------------------------------------------------

TEST (DialogueDetectorFft, MatchesTheDirectTransform)
{
    DialogueDetectorFft fft;
    fft.init();
    for (int size : {2, 256, 512, 1024})
    {
        SCOPED_TRACE (size);
        // Different seeds make the real and imaginary parts independent, so swapping or mixing
        // them shows up. The originals are kept because the transform overwrites its input.
        const auto re0 = noise (std::size_t (size), 1.0, 3);
        const auto im0 = noise (std::size_t (size), 1.0, 5);
        auto re = re0;
        auto im = im0;
        fft.transform (re.data(), im.data(), size);

        double worst = 0.0;
        for (int k = 0; k < size; ++k)
        {
            // The direct sum, in double precision, with a negative exponent and no division by the
            // size. This fixes the sign and scale expected of the transform.
            std::complex<double> sum;
            for (int n = 0; n < size; ++n)
                sum += std::complex<double> (re0[std::size_t (n)], im0[std::size_t (n)]) *
                       std::polar (1.0, -twoPi * double (n) * double (k) / size);
            worst = std::max (worst, std::abs (sum - std::complex<double> (re[std::size_t (k)],
                                                                           im[std::size_t (k)])));
        }
        EXPECT_LT (worst, 1e-3);
    }

    auto re = noise (300, 1.0);
    const auto before = re;
    auto im = re;
    // 300 is not a power of two. The call must return with the real part unchanged, not half
    // transformed.
    fft.transform (re.data(), im.data(), 300);
    EXPECT_EQ (re, before);
}
