#pragma once

#include "platform/aax/AaxParameterList.h"

#include <utility>
#include <vector>

namespace lumox::aax
{

/** The version of the parameter chunk's form. */
constexpr std::int32_t parameterChunkVersion = 1;

/** The parameter chunk of a list, little-endian: version (32 bits), the number of entries
    (32 bits), then per parameter the identifier's length (32 bits), its bytes and the value
    (64-bit float). Host's thread. */
std::vector<char> writeParameterChunk (const AaxParameterList& list);

/** Reads a parameter chunk whole into (list index, value) pairs, leaving out identifiers the
    list does not hold (a session of another version). False, with values untouched, when the
    chunk is not of this form: another version, a field cut short, a value that is not a
    number, or bytes beyond the last entry. Host's thread. */
bool readParameterChunk (const void* data, std::uint32_t size, const AaxParameterList& list,
                         std::vector<std::pair<int, double>>& values);

} // namespace lumox::aax
