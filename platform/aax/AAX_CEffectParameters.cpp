#include "platform/aax/AAX_CEffectParameters.h"

#include <cstring>

namespace lumox::aax
{

AAX_Result AAX_CEffectParameters::Initialize (const AaxController* controller)
{
    if (controller == nullptr || m_controller != nullptr)
        return errorInvalidArgument;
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

} // namespace lumox::aax
