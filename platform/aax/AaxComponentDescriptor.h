#pragma once

#include "platform/aax/AaxAlgorithmContext.h"
#include "platform/aax/AaxTypes.h"

#include <map>
#include <vector>

namespace lumox::aax
{

/** One field of the algorithm context: its index, kind and, for private data, its size. */
struct AaxFieldDescription
{
    std::int32_t index = 0;
    AAX_EFieldKind kind = AAX_eField_AudioInput;
    std::uint32_t size = 0;
};

/**
    One channel configuration of an effect as plain data: the algorithm's fields, its process
    procedure and its properties (id to value). Filled by the plug-in while it describes itself,
    read by the host. Host's thread of description.
*/
struct AaxComponentDescriptor
{
    std::vector<AaxFieldDescription> fields;
    AaxProcessProc processProc = nullptr;
    std::map<std::int32_t, std::uint32_t> properties;

    void addField (std::int32_t index, AAX_EFieldKind kind, std::uint32_t size = 0)
    {
        fields.push_back ({index, kind, size});
    }

    /** Sets a property; a second call with the same id replaces the value. */
    void addProperty (std::int32_t id, std::uint32_t value) { properties[id] = value; }

    bool hasProperty (std::int32_t id) const { return properties.count (id) != 0; }

    /** The property's value; 0 when it was never set. */
    std::uint32_t property (std::int32_t id) const
    {
        const auto found = properties.find (id);
        return found != properties.end() ? found->second : 0;
    }
};

} // namespace lumox::aax
