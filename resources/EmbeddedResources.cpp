#include "resources/EmbeddedResourceTable.h"

#include <algorithm>

namespace lumox
{

const unsigned char* findEmbeddedResource (const char* name, int& size)
{
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;

    const std::uint32_t hash = hashEmbeddedResourceName (name);
    const auto* end = embeddedResourceTable + embeddedResourceCount;
    const auto* entry = std::lower_bound (embeddedResourceTable, end, hash,
                                          [] (const EmbeddedResourceEntry& e, std::uint32_t h)
                                          { return e.hash < h; });
    // A name outside the table may share a hash with an entry: only the exact name finds it.
    if (entry == end || entry->hash != hash || std::strcmp (entry->name, name) != 0)
        return nullptr;

    size = entry->size;
    return entry->data;
}

} // namespace lumox
