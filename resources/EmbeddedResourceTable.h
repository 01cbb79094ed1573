#pragma once

// The generated resource table: one entry per embedded file, sorted by name hash. The generator
// refuses names whose hashes collide, and the generated source checks at compile time that the
// hashes belong to the names and strictly increase, so two names can never share an entry.

#include "resources/EmbeddedResources.h"

#include <cstring>

namespace lumox
{

/** One embedded file. */
struct EmbeddedResourceEntry
{
    std::uint32_t hash;
    const char* name;
    const unsigned char* data;
    int size;
};

extern const EmbeddedResourceEntry embeddedResourceTable[];
extern const int embeddedResourceCount;

/** True when every entry's hash is its name's and the hashes strictly increase. */
template <int count>
constexpr bool isValidEmbeddedResourceTable (const EmbeddedResourceEntry (&table)[count])
{
    for (int i = 0; i < count; ++i)
    {
        if (table[i].hash != hashEmbeddedResourceName (table[i].name))
            return false;
        if (i > 0 && table[i - 1].hash >= table[i].hash)
            return false;
    }
    return true;
}

} // namespace lumox
