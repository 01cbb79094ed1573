#pragma once

#include <cstdint>

namespace lumox
{

/**
    The exact sum of any finite floats, added and taken away in any order.

    A running mean kept by adding the new value and subtracting the leaving one in floating point
    keeps the rounding error of every step; one huge value leaves an error the size of its own
    rounding behind for good. This sum holds every float as a fixed-point number over the whole
    float range (bit 0 is 2^-149, the smallest float), so adding and subtracting are exact and the
    sum is rounded only when it is read. It holds the sum of 2^40 floats of the largest magnitude.

    One thread at a time; no allocation.
*/
class CExactSum
{
public:
    void clear();

    /** Adds a finite value; a NaN or an infinity is not a number it can hold, and is ignored. */
    void add (float value) { accumulate (value, false); }

    /** Takes a finite value away again; NaN and infinities are ignored as by add. */
    void subtract (float value) { accumulate (value, true); }

    /** The sum, rounded to the nearest double (within one unit in the last place). */
    double get() const;

private:
    static constexpr int numLimbs = 5;

    void accumulate (float value, bool negate);

    uint64_t m_limbs[numLimbs] = {}; // two's complement, least significant limb first
};

} // namespace lumox
