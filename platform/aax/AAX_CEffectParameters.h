#pragma once

#include "platform/aax/AaxController.h"
#include "platform/aax/AaxObject.h"
#include "platform/aax/AaxParameterList.h"
#include "platform/aax/AaxPlugInChunk.h"

namespace lumox::aax
{

/**
    The effect-parameters object of one plug-in instance: it keeps the host's controller, owns the
    registered parameters, keeps their values in the session's parameter chunk and fills the
    algorithm's private data. Products derive from it and do their set-up in EffectInit.
*/
class AAX_CEffectParameters : public AaxObject
{
public:
    /** Keeps the controller (which must outlive this object), then runs EffectInit. A null
        controller and a second call are refused. Host's thread. */
    AAX_Result Initialize (const AaxController* controller);

    /** Fills field fieldIndex of the algorithm context for this instance; the base zero-fills.
        Host's thread. */
    virtual AAX_Result ResetFieldData (std::int32_t fieldIndex, void* data, std::uint32_t size);

    /** A value from the host (automation or the user); unknown identifiers are refused. Any
        thread. */
    virtual AAX_Result SetParameterValue (const std::string& identifier, double value);

    /** The current value of a parameter; 0 for an unknown identifier. Any thread. */
    double GetParameterValue (const std::string& identifier) const;

    /** How many chunks the host saves with a session of this instance; the base keeps one, the
        parameter chunk. Host's thread. */
    virtual AAX_Result GetNumberOfChunks (std::int32_t* numChunks) const;

    /** The id of the chunk at index (0 .. number of chunks - 1). Host's thread. */
    virtual AAX_Result GetChunkIDFromIndex (std::int32_t index, AAX_CTypeID* chunkID) const;

    /** The room the chunk's bytes need, asked before the chunk itself. Host's thread. */
    virtual AAX_Result GetChunkSize (AAX_CTypeID chunkID, std::uint32_t* size);

    /** Writes the chunk into the host's buffer (see AAX_SPlugInChunk); a buffer too small is
        refused. Host's thread. */
    virtual AAX_Result GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk);

    /** Applies a saved chunk; a chunk that cannot be read whole changes nothing and answers
        errorDamagedChunk. The parameter chunk's values go through SetParameterValue. Host's
        thread. */
    virtual AAX_Result SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk);

    AaxParameterList& Parameters() { return m_parameters; }
    const AaxParameterList& Parameters() const { return m_parameters; }

    /** The host's controller; null before Initialize. Any thread. */
    const AaxController* Controller() const { return m_controller; }

protected:
    /** The product's set-up: parameters and processing state. Host's thread. */
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    /** Fills the host's chunk with id, version and size bytes, when its buffer has the room.
        Host's thread. */
    static AAX_Result fillChunk (AAX_SPlugInChunk* chunk, AAX_CTypeID chunkID, std::int32_t version,
                                 const void* bytes, std::size_t size);

private:
    const AaxController* m_controller = nullptr;
    AaxParameterList m_parameters;
};

} // namespace lumox::aax
