#pragma once

#include "platform/aax/AaxComponentDescriptor.h"
#include "platform/aax/AaxObject.h"

#include <string>

namespace lumox::aax
{

/** A procedure of an effect: what it creates, and how. */
struct AaxProcedure
{
    AAX_EProcedureKind kind = AAX_eProcedure_EffectParameters;
    AaxCreateProc create = nullptr;
};

/**
    One effect as plain data: its identity, resources, procedures and one component per channel
    configuration. Filled by the plug-in while it describes itself, read by the host.
*/
struct AaxEffectDescriptor
{
    std::string identifier;
    std::vector<std::string> names;
    std::uint32_t category = 0;
    bool hasPageTable = false;
    std::string pageTableFile;
    std::vector<AaxProcedure> procedures;
    std::vector<AaxComponentDescriptor> components;
};

} // namespace lumox::aax
