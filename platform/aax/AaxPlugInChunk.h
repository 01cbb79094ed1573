#pragma once

#include "platform/aax/AaxTypes.h"

namespace lumox::aax
{

/**
    One chunk of an instance's settings as host and plug-in hand it over. To get a chunk the host
    gives a buffer of fSize bytes (at least what the chunk size call answered); the plug-in fills
    in the id and version, writes its bytes and sets fSize to the count written. To set a chunk
    the host gives the fSize bytes it saved.
*/
struct AAX_SPlugInChunk
{
    AAX_CTypeID fChunkID = 0;
    std::int32_t fVersion = 0;
    std::uint32_t fSize = 0;
    void* fData = nullptr;
};

} // namespace lumox::aax
