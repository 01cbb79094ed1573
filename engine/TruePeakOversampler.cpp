/*
 * Holds the interpolation coefficients of the 4x true-peak estimator and clears one channel's
 * stored input. The table is constant and shared by every instance, while the history belongs to
 * each, so one instance serves one signal at a time.
 */
#include "engine/TruePeakOversampler.h"

#include <algorithm>
#include <iterator>

namespace lumox
{

namespace
{
// The four phases of the 48-tap interpolation filter of ITU-R BS.1770 Annex 2. Phase 2 is phase 1
// reversed and phase 3 is phase 0 reversed.
constexpr float interpolationPhases[4][12] = {
    {0.0017089843750f, 0.0109863281250f, -0.0196533203125f, 0.0332031250000f, -0.0594482421875f,
     0.1373291015625f, 0.9721679687500f, -0.1022949218750f, 0.0476074218750f, -0.0266113281250f,
     0.0148925781250f, -0.0083007812500f},
    {-0.0291748046875f, 0.0292968750000f, -0.0517578125000f, 0.0891113281250f, -0.1665039062500f,
     0.4650878906250f, 0.7797851562500f, -0.2003173828125f, 0.1015625000000f, -0.0582275390625f,
     0.0330810546875f, -0.0189208984375f},
    {-0.0189208984375f, 0.0330810546875f, -0.0582275390625f, 0.1015625000000f, -0.2003173828125f,
     0.7797851562500f, 0.4650878906250f, -0.1665039062500f, 0.0891113281250f, -0.0517578125000f,
     0.0292968750000f, -0.0291748046875f},
    {-0.0083007812500f, 0.0148925781250f, -0.0266113281250f, 0.0476074218750f, -0.1022949218750f,
     0.9721679687500f, 0.1373291015625f, -0.0594482421875f, 0.0332031250000f, -0.0196533203125f,
     0.0109863281250f, 0.0017089843750f},
};
} // namespace

TruePeakOversampler::TruePeakOversampler()
{
    // The array has no initialiser of its own; without this the first eleven inputs would be
    // weighed together with indeterminate values.
    resetHistory();
}

void TruePeakOversampler::resetHistory()
{
    std::fill (std::begin (m_history), std::end (m_history), 0.0f);
}

const float* TruePeakOversampler::phaseCoefficients (int phase)
{
    // The phase is not checked and must be 0..3. The pointer leads to twelve floats in static
    // storage, so it stays valid whatever happens to any instance.
    return interpolationPhases[phase];
}

} // namespace lumox
