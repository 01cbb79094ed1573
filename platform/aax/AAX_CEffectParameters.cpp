/*
 * Gives an effect its default host-facing behaviour: one-time set-up, access to parameters by
 * identifier, and a session state of exactly one chunk. To save, the host asks for the chunk's
 * size, provides a buffer and has fillChunk copy the bytes in; to restore, SetChunk decodes them
 * and feeds each value through SetParameterValue. Both directions work on m_parameters, so the
 * parameters must be registered, as in EffectInit, before a chunk is read.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include "platform/aax/AaxParameterChunk.h"

#include <cstring>

namespace lumox::aax
{

AAX_Result AAX_CEffectParameters::Initialize (const AaxController* controller)
{
    if (controller == nullptr || m_controller != nullptr)
        return errorInvalidArgument;
    // Set before EffectInit so that the product's set-up can use Controller(). It stays set when
    // EffectInit fails, so a second attempt is refused.
    m_controller = controller;
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (std::int32_t, void* data, std::uint32_t size)
{
    if (data == nullptr)
        return errorInvalidArgument;
    std::memset (data, 0, size);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterValue (const std::string& identifier, double value)
{
    return m_parameters.setValue (m_parameters.indexOf (identifier), value) ? AAX_SUCCESS
                                                                            : errorInvalidArgument;
}

double AAX_CEffectParameters::GetParameterValue (const std::string& identifier) const
{
    return m_parameters.value (m_parameters.indexOf (identifier));
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks (std::int32_t* numChunks) const
{
    if (numChunks == nullptr)
        return errorInvalidArgument;
    *numChunks = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (std::int32_t index,
                                                       AAX_CTypeID* chunkID) const
{
    if (chunkID == nullptr || index != 0)
        return errorInvalidArgument;
    *chunkID = parameterChunkId;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID chunkID, std::uint32_t* size)
{
    if (size == nullptr)
        return errorInvalidArgument;
    // The size is found by building the whole chunk and dropping it; GetChunk builds it again from
    // the values of that moment.
    if (chunkID != parameterChunkId)
        return errorUnknownChunk;
    *size = (std::uint32_t)writeParameterChunk (m_parameters).size();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunkID != parameterChunkId)
        return errorUnknownChunk;
    const auto bytes = writeParameterChunk (m_parameters);
    return fillChunk (chunk, chunkID, parameterChunkVersion, bytes.data(), bytes.size());
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return errorInvalidArgument;
    if (chunkID != parameterChunkId)
        return errorUnknownChunk;
    std::vector<std::pair<int, double>> values;
    // Everything is decoded into a separate list first, so a damaged chunk is turned away before
    // any parameter has changed.
    if (!readParameterChunk (chunk->fData, chunk->fSize, m_parameters, values))
        return errorDamagedChunk;
    // The call is virtual, so a product's override sees restored values just like automation.
    for (const auto& [index, value] : values)
        SetParameterValue (m_parameters.info (index).identifier, value);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::fillChunk (AAX_SPlugInChunk* chunk, AAX_CTypeID chunkID,
                                             std::int32_t version, const void* bytes,
                                             std::size_t size)
{
    // On entry fSize is the room in the buffer, on return the bytes used: 40 bytes into room for
    // 64 leave fSize at 40, while room for 32 is refused with the chunk untouched. A null buffer
    // passes only when there is nothing to copy.
    if (chunk == nullptr || (chunk->fData == nullptr && size > 0) || chunk->fSize < size)
        return errorInvalidArgument;
    chunk->fChunkID = chunkID;
    chunk->fVersion = version;
    chunk->fSize = (std::uint32_t)size;
    if (size > 0)
        std::memcpy (chunk->fData, bytes, size);
    return AAX_SUCCESS;
}

} // namespace lumox::aax
