/*
 * Classifies a stream of samples from features of its spectrum, energy and zero crossings, with
 * all state in one block of memory that the caller supplies. init has to prepare the block before
 * process accepts it. process queues the samples, cuts them into frames, resamples each frame and
 * pushes its measurements into rings that cover the last 32 frames. Every eighth frame the rings
 * are reduced to seven features, a weighted vote of thresholds gives a score, and the sum of the
 * last four scores sets the decision. The arrays re and im are scratch space shared by the
 * transforms and some features, so nothing may be expected to survive in them between steps.
 */
#include "engine/DialogueDetector.h"

#include "engine/DialogueDetectorFft.h"
#include "engine/DialogueDetectorResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace lumox
{

namespace
{
using Resampler = DialogueDetectorResampler;

// Stands in a block only after init has succeeded; the other calls refuse a block without it.
constexpr std::int32_t validMark = 0x44444554;
constexpr int frameSize = Resampler::outputFrame;
// process adds at most one chunk and then drains the whole frames, so less than one frame is left
// over. Twice the chunk holds both as long as a frame's input is no longer than a chunk.
constexpr int fifoCapacity = 2 * DialogueDetector::maxSamplesPerChunk;
constexpr int framesPerDecision = 8;
constexpr int quarter = 256;
constexpr int halfFrame = 512;
constexpr int envelopeLength = 128; // quarter frames, 2.048 s
constexpr int envelopeMask = envelopeLength - 1;
// Two slopes per frame make 64 in 32 frames, the same span as 32 flux values or 128 quarter
// frames.
constexpr int slopeLength = 64;
constexpr int peakLength = 16;
constexpr int fluxLength = 32;
constexpr int scoreLength = 4;

// One weak vote: a feature at or above the threshold adds sign * weight to the score, one below it
// subtracts the same amount.
struct Stump
{
    int feature;
    float threshold;
    float sign;
    float weight;
};

constexpr Stump stumps[] = {
    {0, 5.694554f, 1.0f, 1.123807f},  {3, 1.44407f, 1.0f, 0.765697f},
    {4, 0.844887f, -1.0f, 0.412701f}, {0, 5.807882f, 1.0f, 0.42657f},
    {6, 0.24544f, -1.0f, 0.458908f},  {5, 0.200922f, -1.0f, 0.32631f},
    {5, 0.196127f, -1.0f, 0.292287f}, {0, 5.82425f, 1.0f, 0.306604f},
    {4, 0.862523f, -1.0f, 0.262362f}, {1, -10.885657f, 1.0f, 0.14712f},
    {2, 6.042284f, 1.0f, 0.084314f},  {0, 5.820881f, 1.0f, 0.077929f},
    {5, 0.194203f, -1.0f, 0.046505f}, {2, 5.974709f, 1.0f, 0.101153f},
    {0, 5.818805f, 1.0f, 0.023984f},  {5, 0.194148f, -1.0f, 0.014321f},
    {4, 0.866923f, -1.0f, 0.045337f}, {5, 0.194921f, -1.0f, 0.022334f},
    {0, 5.820068f, 1.0f, 0.015777f},  {4, 0.868066f, -1.0f, 0.01912f},
};

/** The whole detector state; the resampling coefficients follow it in the block. The two
    energy envelopes and the two zero-crossing envelopes the features read are the same series,
    so each is kept once. */
struct State
{
    // Has to stay the first member, because markUnusable voids a block by clearing its first four
    // bytes.
    std::int32_t mark;
    std::int32_t frameInput;
    std::int32_t fifoRead;
    std::int32_t fifoCount;
    float fifo[fifoCapacity];
    float frame[Resampler::maxFrameInput];
    float resampled[frameSize];
    Resampler resampler;

    DialogueDetectorFft fft;
    float slopeWindow[halfFrame];
    float fluxWindow[frameSize];
    float re[frameSize];
    float im[frameSize];

    float slopes[slopeLength];
    std::int32_t slopeIndex;
    float peaks[peakLength];
    std::int32_t peakIndex;

    float energy[envelopeLength];
    std::int32_t energyIndex;
    // The 128 quarter-frame energies before those in the energy ring, oldest first.
    float energyHistory[envelopeLength];

    float variance[envelopeLength];
    std::int32_t varianceIndex;
    float smoothed1[envelopeLength]; // autocorrelation of the previous evaluation
    float smoothed2[envelopeLength]; // and of the one before

    float flux[fluxLength];
    std::int32_t fluxIndex;
    float previousMagnitude[halfFrame];

    float crossings[envelopeLength];
    std::int32_t crossingIndex;
    // 1 after a negative sample, 0 after a positive one; it carries over from one quarter to the
    // next.
    std::int32_t signState;

    float scores[scoreLength];
    std::int32_t scoreIndex;
    std::int32_t frameCounter;
    std::int32_t decision;
    float features[DialogueDetector::numFeatures];
};

bool isAligned (const void* block)
{
    return reinterpret_cast<std::uintptr_t> (block) % alignof (State) == 0;
}

State* stateOf (void* block)
{
    // Alignment is checked before the mark is read, since reading it through a misaligned State
    // pointer would be undefined.
    if (block == nullptr || !isAligned (block))
        return nullptr;
    auto* state = std::launder (static_cast<State*> (block));
    return state->mark == validMark ? state : nullptr;
}

const State* stateOf (const void* block)
{
    return stateOf (const_cast<void*> (block));
}

const float* coefficientsOf (const State& state)
{
    return reinterpret_cast<const float*> (&state + 1);
}

float meanOf (const float* x, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += x[i];
    return sum / float (n);
}

float maxAbsOf (const float* x, int n)
{
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::fabs (x[i]));
    return peak;
}

template <int size> void pushRing (float (&ring)[size], std::int32_t& index, float value)
{
    static_assert ((size & (size - 1)) == 0, "rings are powers of two");
    // After a push the index names the oldest value, as the ring is full by the first decision.
    // The rhythm features start there to read in time order. In a ring of 4, a push at index 3
    // leaves index 0.
    ring[index & (size - 1)] = value;
    index = (index + 1) & (size - 1);
}

void fillHammingWindow (float* w, int n)
{
    const double step = 2.0 * 3.14159265358979323846 / n;
    // The half-sample offset makes the window symmetric: w[i] equals w[n - 1 - i].
    for (int i = 0; i < n; ++i)
        w[i] = float (0.54 - 0.46 * std::cos (step * (i + 0.5)));
}

// Input FIFO ------------------------------------------------------------------------------------

void appendScaled (State& s, const float* samples, int count)
{
    // In at most two runs: up to the end of the ring, then from its start.
    int write = (s.fifoRead + s.fifoCount) % fifoCapacity;
    for (int done = 0; done < count;)
    {
        // Full scale becomes 32768, and the fixed limits further down, such as 1.0 in gateSilence
        // and 5120 in extractSlope, are in these units.
        const int run = std::min (count - done, fifoCapacity - write);
        std::transform (samples + done, samples + done + run, s.fifo + write,
                        [] (float x) { return x * 32768.0f; });
        done += run;
        write = (write + run) % fifoCapacity;
    }
    s.fifoCount += count;
}

void takeFrame (State& s)
{
    // Needs at least frameInput queued samples; runFrames checks this before each call.
    int read = s.fifoRead;
    for (int done = 0; done < s.frameInput;)
    {
        const int run = std::min (s.frameInput - done, fifoCapacity - read);
        std::copy (s.fifo + read, s.fifo + read + run, s.frame + done);
        done += run;
        read = (read + run) % fifoCapacity;
    }
    s.fifoRead = read;
    s.fifoCount -= s.frameInput;
}

void gateSilence (State& s)
{
    // A frame whose peak stays below 1, that is 1/32768 of full scale, becomes exact silence, so
    // that faint noise yields no zero crossings or spectrum.
    if (maxAbsOf (s.frame, s.frameInput) < 1.0f)
        std::fill (s.frame, s.frame + s.frameInput, 0.0f);
}

// Per-frame extractors --------------------------------------------------------------------------

void extractSlope (State& s, const float* x)
{
    float sumAbs = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < halfFrame; ++i)
    {
        sumAbs += std::fabs (x[i]);
        sum += x[i];
    }
    // 5120 over 512 samples is a mean magnitude of 10. A quieter half frame still pushes a slope,
    // 0, so that the ring keeps its time span, but it leaves the peak ring alone.
    if (sumAbs < 5120.0f)
    {
        pushRing (s.slopes, s.slopeIndex, 0.0f);
        return;
    }

    const float mean = sum / float (halfFrame);
    pushRing (s.peaks, s.peakIndex, std::max (1.0f, maxAbsOf (x, halfFrame)));
    // The scale is the highest peak of the last 16 half frames that were loud enough. init fills
    // the ring with 32768, so the scale cannot fall below that until 16 of them have been pushed.
    const float scale = std::max (1.0f, *std::max_element (s.peaks, s.peaks + peakLength));
    for (int i = 0; i < halfFrame; ++i)
    {
        s.re[i] = (x[i] - mean) * s.slopeWindow[i] / scale;
        s.im[i] = 0.0f;
    }
    s.fft.transform (s.re, s.im, halfFrame);

    float sumKY = 0.0f;
    float sumY = 0.0f;
    for (int k = 0; k < halfFrame / 2; ++k)
    {
        const float power = s.re[k] * s.re[k] + s.im[k] * s.im[k];
        // A bin without power gets a floor of -120 dB, because the logarithm of 0 would spoil both
        // sums.
        const float y = power > 0.0f ? 10.0f * std::log10 (power) : -120.0f;
        sumKY += float (k) * y;
        sumY += y;
    }
    // Least-squares slope over k = 0..255: n*sum(k*y) - sum(k)*sum(y), over n*sum(k^2)-sum(k)^2.
    pushRing (s.slopes, s.slopeIndex, (256.0f * sumKY - 32640.0f * sumY) / 357908480.0f);
}

void extractQuarter (State& s, const float* x)
{
    float sum = 0.0f;
    float sumSquares = 0.0f;
    for (int i = 0; i < quarter; ++i)
    {
        sum += x[i];
        sumSquares += x[i] * x[i];
    }
    pushRing (s.energy, s.energyIndex, sumSquares / float (quarter));

    const float mean = sum / float (quarter);
    float deviation = 0.0f;
    for (int i = 0; i < quarter; ++i)
        deviation += (x[i] - mean) * (x[i] - mean);
    pushRing (s.variance, s.varianceIndex, deviation / float (quarter));

    // A sample of exactly 0 changes nothing, so -1, 0, 1 counts as one crossing and a silent
    // stretch as none.
    int crossings = 0;
    for (int i = 0; i < quarter; ++i)
    {
        if (s.signState == 1 && x[i] > 0.0f)
        {
            s.signState = 0;
            ++crossings;
        }
        else if (s.signState == 0 && x[i] < 0.0f)
        {
            s.signState = 1;
            ++crossings;
        }
    }
    pushRing (s.crossings, s.crossingIndex, float (crossings));
}

void extractFlux (State& s, const float* x)
{
    // Dividing by the frame's own peak takes the level out of the comparison; the floor of 1
    // avoids a division by zero in silence.
    const float scale = std::max (1.0f, maxAbsOf (x, frameSize));
    for (int i = 0; i < frameSize; ++i)
    {
        s.re[i] = x[i] / scale * s.fluxWindow[i];
        s.im[i] = 0.0f;
    }
    s.fft.transform (s.re, s.im, frameSize);

    float total = 0.0f;
    for (int k = 0; k < halfFrame; ++k)
    {
        s.re[k] = std::sqrt (s.re[k] * s.re[k] + s.im[k] * s.im[k]);
        total += s.previousMagnitude[k] * s.previousMagnitude[k] + s.re[k] * s.re[k];
    }
    // The energy of both spectra sets the norm. As magnitudes are not negative, (a - b)^2 is at
    // most a^2 + b^2, so apart from rounding the flux stays between 0 and frameSize. Two silent
    // frames use a norm of 1 to avoid 0 / 0.
    const float norm = total == 0.0f ? 1.0f : std::sqrt (total / float (frameSize));

    float flux = 0.0f;
    for (int k = 7; k < 500; ++k)
    {
        const float d = (s.re[k] - s.previousMagnitude[k]) / norm;
        flux += d * d;
    }
    // Replaced only after the differences are taken, so the next frame compares with this one.
    std::copy (s.re, s.re + halfFrame, s.previousMagnitude);
    pushRing (s.flux, s.fluxIndex, flux);
}

void extractFrame (State& s)
{
    const float* y = s.resampled;
    // Halves and quarters go in time order, which the rings and the sign state depend on.
    extractSlope (s, y);
    extractSlope (s, y + halfFrame);
    for (int q = 0; q < 4; ++q)
        extractQuarter (s, y + q * quarter);
    extractFlux (s, y);
}

// Features --------------------------------------------------------------------------------------

float logMeanFlux (const State& s)
{
    const float mean = meanOf (s.flux, fluxLength);
    // A mean of 0 yields 0 here, as its logarithm would be minus infinity.
    return mean > 0.0f ? std::log (mean) : 0.0f;
}

float logThirdMomentOfSlopes (const State& s)
{
    const float mean = meanOf (s.slopes, slopeLength);
    float third = 0.0f;
    for (float v : s.slopes)
        third += (v - mean) * (v - mean) * (v - mean);
    third /= float (slopeLength);
    // The logarithm needs a positive value, so the direction of the skew is dropped and only its
    // size counts.
    return third != 0.0f ? std::log (std::fabs (third)) : 0.0f;
}

float energyDips (const State& s)
{
    const float mean = meanOf (s.energy, envelopeLength);
    int dips = 0;
    // Counts falls through a quarter of the mean, so a long quiet stretch counts once. With a mean
    // of 100, a step from 30 to 20 is a dip, as 120 > 100 and 80 < 100.
    for (int k = 1; k < envelopeLength; ++k)
        if (s.energy[k] * 4.0f < mean && s.energy[k - 1] * 4.0f > mean)
            ++dips;
    return float (dips);
}

float crossingSkewness (const State& s)
{
    const float mean = meanOf (s.crossings, envelopeLength);
    float second = 0.0f;
    float third = 0.0f;
    for (float v : s.crossings)
    {
        const float d = v - mean;
        second += d * d;
        third += d * d * d;
    }
    second /= float (envelopeLength);
    third /= float (envelopeLength);
    // Equal counts in all quarters give no spread, and the division by sigma cubed below would
    // fail.
    if (third == 0.0f || second == 0.0f)
        return 0.0f;
    const float sigma = std::sqrt (second);
    return third / (sigma * sigma * sigma);
}

float crossingMedianOverMean (State& s)
{
    const float mean = meanOf (s.crossings, envelopeLength);
    if (mean == 0.0f)
        return 0.0f;
    // Sorting happens in the scratch array, because the ring has to keep its order for later
    // pushes.
    float* sorted = s.re;
    std::copy (s.crossings, s.crossings + envelopeLength, sorted);
    std::sort (sorted, sorted + envelopeLength);
    // With 128 values the median is the mean of the two middle ones, at 63 and 64.
    const float median = (sorted[envelopeLength / 2 - 1] + sorted[envelopeLength / 2]) / 2.0f;
    return median / mean;
}

/** Leaves in s.re the real part of the transform of the power spectrum of s.re/s.im (size
    points): the autocorrelation of the input times size. */
void autocorrelate (State& s, int size)
{
    // The input has to be real, with im zeroed by the caller. Its power spectrum is then
    // symmetric, so a second forward transform serves as the inverse apart from the factor size.
    s.fft.transform (s.re, s.im, size);
    for (int k = 0; k < size; ++k)
    {
        s.re[k] = s.re[k] * s.re[k] + s.im[k] * s.im[k];
        s.im[k] = 0.0f;
    }
    s.fft.transform (s.re, s.im, size);
}

float varianceRhythm (State& s)
{
    const float mean = meanOf (s.variance, envelopeLength);
    // Silence returns before the histories are shifted, so the two stored autocorrelations stay
    // for the next evaluation.
    if (mean <= 0.0f)
        return 0.0f;

    for (int i = 0; i < envelopeLength; ++i)
        s.re[i] = s.variance[(s.varianceIndex + i) & envelopeMask] / mean;
    const float normalisedMean = meanOf (s.re, envelopeLength);
    // The second half is padded with zeros; without it, products at one end of the series would
    // wrap round to the other.
    for (int i = 0; i < 2 * envelopeLength; ++i)
    {
        s.re[i] = i < envelopeLength ? s.re[i] - normalisedMean : 0.0f;
        s.im[i] = 0.0f;
    }
    autocorrelate (s, 2 * envelopeLength);

    // Smooth over this and the two previous evaluations, then shift the histories.
    float* smoothed = s.im;
    for (int k = 0; k < envelopeLength; ++k)
        smoothed[k] = s.re[k] + 0.5f * s.smoothed1[k] + 0.25f * s.smoothed2[k];
    // The older history is filled first, before smoothed1 is overwritten.
    std::copy (s.smoothed1, s.smoothed1 + envelopeLength, s.smoothed2);
    std::copy (s.re, s.re + envelopeLength, s.smoothed1);

    if (smoothed[0] == 0.0f)
        return 0.0f;
    // Lags below 10 quarter frames, 160 ms, are left out because the curve is naturally high near
    // lag 0. Dividing by lag 0 makes the result a relative strength of the repetition.
    return *std::max_element (smoothed + 10, smoothed + envelopeLength) / smoothed[0];
}

float energyRhythm (State& s)
{
    constexpr int span = 2 * envelopeLength;
    float sum = 0.0f;
    for (int i = 0; i < envelopeLength; ++i)
        sum += s.energyHistory[i];
    for (int i = 0; i < envelopeLength; ++i)
        sum += s.energy[i];
    const float mean = sum / float (span);

    // History, then ring from its oldest value, form one series of 256 quarter frames, followed by
    // as many zeros to keep the lags from wrapping.
    for (int i = 0; i < 2 * span; ++i)
    {
        s.im[i] = 0.0f;
        if (i < envelopeLength)
            s.re[i] = s.energyHistory[i] - mean;
        else if (i < span)
            s.re[i] = s.energy[(s.energyIndex + i - envelopeLength) & envelopeMask] - mean;
        else
            s.re[i] = 0.0f;
    }
    autocorrelate (s, 2 * span);
    const float zeroLag = s.re[0];
    // The search covers lags 30 to 255, about 0.48 to 4.08 s; a constant series has no energy at
    // lag 0 and yields 0.
    const float result =
        zeroLag > 0.0f ? *std::max_element (s.re + 30, s.re + envelopeLength * 2) / zeroLag : 0.0f;

    // The next evaluation comes 32 quarter frames later: keep the 32 oldest values of the ring,
    // which are about to be overwritten, as the newest of the history.
    constexpr int shift = framesPerDecision * 4;
    // The shift assumes exactly one call per decision. An extra or skipped call would leave the
    // history overlapping the ring or with a gap before it.
    std::copy (s.energyHistory + shift, s.energyHistory + envelopeLength, s.energyHistory);
    for (int i = 0; i < shift; ++i)
        s.energyHistory[envelopeLength - shift + i] = s.energy[(s.energyIndex + i) & envelopeMask];
    return result;
}

float score (const float* features)
{
    float sum = 0.0f;
    for (const auto& stump : stumps)
    {
        // For the stump on feature 6 with threshold 0.24544 and sign -1, a value of 0.3 votes 1
        // and adds -0.458908, while 0.1 adds 0.458908.
        const float vote = features[stump.feature] - stump.threshold >= 0.0f ? 1.0f : -1.0f;
        sum += vote * stump.sign * stump.weight;
    }
    return sum;
}

void decide (State& s)
{
    float* f = s.features;
    f[0] = logMeanFlux (s);
    f[1] = logThirdMomentOfSlopes (s);
    f[2] = energyDips (s);
    f[3] = crossingSkewness (s);
    f[4] = crossingMedianOverMean (s);
    f[5] = varianceRhythm (s);
    f[6] = energyRhythm (s);

    pushRing (s.scores, s.scoreIndex, score (f));
    float sum = 0.0f;
    for (float v : s.scores)
        sum += v;
    // Summing four scores steadies the decision: 1.0, -0.4, -0.3 and 0.2 give 0.5 and so 1,
    // although two are negative. A sum of exactly 0 also gives 1.
    s.decision = sum >= 0.0f ? 1 : 0;
}

void runFrames (State& s)
{
    while (s.fifoCount >= s.frameInput)
    {
        takeFrame (s);
        gateSilence (s);
        s.resampler.process (coefficientsOf (s), s.frame, s.frameInput, s.resampled);
        extractFrame (s);
        // The counter starts at -24, so the first decision comes after 32 frames, once each
        // quarter-frame ring has been filled, and the following ones every 8 frames.
        if (++s.frameCounter >= framesPerDecision)
        {
            decide (s);
            s.frameCounter = 0;
        }
    }
}

void markUnusable (void* block, std::size_t size)
{
    // A block left over from an earlier init is thereby refused after a failed one. Blocks too
    // small to hold the mark are not touched.
    if (block != nullptr && size >= sizeof (std::int32_t))
        std::memset (block, 0, sizeof (std::int32_t));
}
} // namespace

std::size_t DialogueDetector::stateSize (int rate)
{
    // The size depends on the rate through the coefficient table, so a block sized for one rate
    // may be too small for another.
    const auto* setup = Resampler::setupFor (rate);
    return setup == nullptr
               ? 0
               : sizeof (State) + std::size_t (Resampler::tableSize (*setup)) * sizeof (float);
}

int DialogueDetector::init (void* block, std::size_t size, int rate)
{
    const auto* setup = Resampler::setupFor (rate);
    if (setup == nullptr)
    {
        markUnusable (block, size);
        return errorUnsupportedRate;
    }
    if (block == nullptr || !isAligned (block) || size < stateSize (rate))
    {
        markUnusable (block, size);
        return errorUnusableBlock;
    }

    std::memset (block, 0, stateSize (rate));
    auto* s = new (block) State;
    s->frameInput = setup->frameInput;
    // The designed coefficients need a temporary heap buffer; only their arranged form is stored,
    // directly behind State.
    std::vector<float> coefficients (std::size_t (setup->taps));
    Resampler::design (*setup, coefficients.data());
    Resampler::arrange (*setup, coefficients.data(), reinterpret_cast<float*> (s + 1));
    s->resampler.reset (*setup);
    s->fft.init();
    fillHammingWindow (s->slopeWindow, halfFrame);
    fillHammingWindow (s->fluxWindow, frameSize);
    std::fill (s->peaks, s->peaks + peakLength, 32768.0f);
    s->frameCounter = -24;
    s->decision = -1;
    // Set last, so a block whose preparation was cut short by a failed allocation stays invalid.
    s->mark = validMark;
    return 0;
}

int DialogueDetector::process (void* block, const float* samples, unsigned count)
{
    State* s = stateOf (block);
    // -1 stands both for an unusable block and for no decision yet.
    if (s == nullptr)
        return -1;
    // A null pointer with a valid block just reads the latest decision.
    if (samples == nullptr)
        return s->decision;

    while (count > 0)
    {
        // The minimum is taken as unsigned, so a count beyond the range of int is still cut to one
        // chunk before the cast. When the samples span several decisions, only the last is
        // returned.
        const int chunk = int (std::min (count, unsigned (maxSamplesPerChunk)));
        appendScaled (*s, samples, chunk);
        runFrames (*s);
        samples += chunk;
        count -= unsigned (chunk);
    }
    return s->decision;
}

float DialogueDetector::feature (const void* block, int index)
{
    const State* s = stateOf (block);
    if (s == nullptr || index < 0 || index >= numFeatures)
        return 0.0f;
    // The value belongs to the latest decision and stays the same until the next one.
    return s->features[index];
}

float DialogueDetector::latestScore (const void* block)
{
    const State* s = stateOf (block);
    // scoreIndex names the next slot to write, so the newest score is one before it; adding 3
    // instead of subtracting 1 keeps the sum positive, and index 0 leads to slot 3.
    return s == nullptr ? 0.0f : s->scores[(s->scoreIndex + scoreLength - 1) & (scoreLength - 1)];
}

} // namespace lumox
