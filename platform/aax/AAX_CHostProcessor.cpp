/*
 * Keeps the effect parameters as a borrowed pointer; the analysis and render bodies answer success
 * without touching samples or window size, so a derived class must write the outputs itself.
 */
#include "platform/aax/AAX_CHostProcessor.h"

namespace lumox::aax
{

AAX_Result AAX_CHostProcessor::Initialize (AAX_CEffectParameters* effectParameters)
{
    m_effectParameters = effectParameters;
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::AnalyzeAudio (const float* const*, std::int32_t, std::int32_t*)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::RenderAudio (const float* const*, std::int32_t, float* const*,
                                            std::int32_t, std::int32_t*)
{
    return AAX_SUCCESS;
}

} // namespace lumox::aax
