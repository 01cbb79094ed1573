/*
 * Splits each float into mantissa and bit position and adds it as an integer into a row of 64-bit
 * limbs. The limbs form one wide two's complement number, so adding and subtracting lose nothing
 * and their order does not matter. Rounding happens only in get(), which works on a copy and
 * leaves the sum unchanged.
 */
#include "engine/CExactSum.h"

#include <cstring>

namespace lumox
{

namespace
{
constexpr int limbBits = 64;
constexpr uint32_t mantissaMask = 0x7fffffu;
constexpr uint32_t hiddenBit = 0x800000u;
constexpr uint32_t exponentMask = 0xffu;

/** 2^(64 j - 149): the weight of bit 0 of limb j. */
constexpr double limbWeights[] = {0x1p-149, 0x1p-85, 0x1p-21, 0x1p43};
} // namespace

void CExactSum::clear()
{
    for (auto& limb : m_limbs)
        limb = 0;
}

// For 1.0f the exponent field is 127 and the mantissa 2^23, so position is 126, first is 1 and the
// shift 62. The shifted value 2^85 puts 0 in limb 1 and 2^21 in limb 2, whose bit 0 weighs 2^-21:
// together exactly 1.
void CExactSum::accumulate (float value, bool negate)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    const uint32_t exponent = (bits >> 23) & exponentMask;
    if (exponent == exponentMask)
        return; // NaN or infinity
    uint64_t mantissa = bits & mantissaMask;
    if (exponent != 0)
        mantissa |= hiddenBit;
    if (mantissa == 0)
        return;

    // value = mantissa * 2^(position - 149); subnormals share the position of the smallest normal.
    const int position = exponent == 0 ? 0 : (int)exponent - 1;
    const int first = position / limbBits;
    const unsigned __int128 wide = (unsigned __int128)mantissa << (position % limbBits);
    const uint64_t parts[2] = {(uint64_t)wide, (uint64_t)(wide >> limbBits)};
    // Taking away a negative value adds its magnitude, so the two signs cancel.
    const bool subtracting = negate != ((bits >> 31) != 0);

    bool carry = false;
    for (int i = first; i < numLimbs; ++i)
    {
        const uint64_t part = i - first < 2 ? parts[i - first] : 0;
        // Past the two limbs the mantissa can touch, only a carry or borrow still has work to do.
        if (part == 0 && !carry && i - first >= 2)
            return;
        uint64_t result = 0;
        bool outOfPart = false, outOfCarry = false;
        if (subtracting)
        {
            outOfPart = __builtin_sub_overflow (m_limbs[i], part, &result);
            outOfCarry = __builtin_sub_overflow (result, (uint64_t)carry, &result);
        }
        else
        {
            outOfPart = __builtin_add_overflow (m_limbs[i], part, &result);
            outOfCarry = __builtin_add_overflow (result, (uint64_t)carry, &result);
        }
        m_limbs[i] = result;
        // At most one of the two flags is set: a wrapped first step leaves room for the extra 1.
        carry = outOfPart || outOfCarry;
    }
}

double CExactSum::get() const
{
    uint64_t magnitude[numLimbs];
    std::memcpy (magnitude, m_limbs, sizeof (magnitude));
    const bool negative = (magnitude[numLimbs - 1] >> (limbBits - 1)) != 0;
    if (negative)
    {
        // Negation inverts every limb and adds 1; the 1 moves on only while a limb wraps to 0.
        bool carry = true;
        for (auto& limb : magnitude)
        {
            limb = ~limb + (carry ? 1u : 0u);
            carry = carry && limb == 0;
        }
    }

    int top = numLimbs - 1;
    while (top > 0 && magnitude[top] == 0)
        --top;
    if (top == 0)
    {
        const double low = (double)magnitude[0] * limbWeights[0];
        return negative ? -low : low;
    }
    // The top two limbs hold at least 65 significant bits; what lies below cannot change the
    // rounding to 53 bits but in a tie.
    const unsigned __int128 high =
        ((unsigned __int128)magnitude[top] << limbBits) | magnitude[top - 1];
    // The pair's bit 0 is that of limb top - 1, at most limb 3, so four weights serve five limbs.
    const double result = (double)high * limbWeights[top - 1];
    return negative ? -result : result;
}

} // namespace lumox
