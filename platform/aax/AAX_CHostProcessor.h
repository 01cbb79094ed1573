#pragma once

#include "platform/aax/AAX_CEffectParameters.h"

namespace lumox::aax
{

/**
    The offline (AudioSuite) processor of one plug-in instance. The host initialises it with the
    instance's effect parameters, then runs analysis passes (PreAnalyze, AnalyzeAudio per window,
    PostAnalyze) and render passes (PreRender, RenderAudio per window, PostRender). The base does
    nothing and answers success. Every call runs on the thread of the pass.
*/
class AAX_CHostProcessor : public AaxObject
{
public:
    /** Keeps the effect parameters (which must outlive this object). */
    virtual AAX_Result Initialize (AAX_CEffectParameters* effectParameters);

    AAX_CEffectParameters* GetEffectParameters() const { return m_effectParameters; }

    virtual AAX_Result PreAnalyze() { return AAX_SUCCESS; }

    /** One window of inputCount channels; *ioWindowSize samples. */
    virtual AAX_Result AnalyzeAudio (const float* const* inputs, std::int32_t inputCount,
                                     std::int32_t* ioWindowSize);
    virtual AAX_Result PostAnalyze() { return AAX_SUCCESS; }

    virtual AAX_Result PreRender() { return AAX_SUCCESS; }

    /** One window: inputCount input channels become outputCount output channels of
     *ioWindowSize samples; the processor may shorten the window through ioWindowSize. */
    virtual AAX_Result RenderAudio (const float* const* inputs, std::int32_t inputCount,
                                    float* const* outputs, std::int32_t outputCount,
                                    std::int32_t* ioWindowSize);
    virtual AAX_Result PostRender() { return AAX_SUCCESS; }

private:
    AAX_CEffectParameters* m_effectParameters = nullptr;
};

} // namespace lumox::aax
