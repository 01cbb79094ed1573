#pragma once

#include "platform/aax/AAX_CHostProcessor.h"
#include "processor/formats/aax/LumoxAaxProcessor.h"

namespace lumox
{

/**
    The AudioSuite host processor: drives the instance's processor through offline analysis and
    render passes. Every call first finds the processor through the effect parameters; when they
    are not the product's, it writes "Warning: Could not instantiate AudioSuite processor." to the
    process log and answers aax::errorNoProcessor. The processor sees the channel counts each
    window arrives with, and returns to real-time mode when a pass ends. Thread of the pass.
*/
class AAX_AudiosuiteProcessor : public aax::AAX_CHostProcessor
{
public:
    /** The host-processor procedure. Host's thread. */
    static aax::AaxObject* Create();

    /** Keeps the effect parameters, then marks the processor as running under AudioSuite. */
    aax::AAX_Result Initialize (aax::AAX_CEffectParameters* effectParameters) override;

    aax::AAX_Result PreAnalyze() override;

    /** The window is processed into scratch outputs of inputCount channels. */
    aax::AAX_Result AnalyzeAudio (const float* const* inputs, std::int32_t inputCount,
                                  std::int32_t* ioWindowSize) override;
    aax::AAX_Result PostAnalyze() override;

    aax::AAX_Result PreRender() override;

    /** The window is processed from inputs into outputs; its size is left as it is. */
    aax::AAX_Result RenderAudio (const float* const* inputs, std::int32_t inputCount,
                                 float* const* outputs, std::int32_t outputCount,
                                 std::int32_t* ioWindowSize) override;
    aax::AAX_Result PostRender() override;

private:
    /** The product's glue with a processor, or null after logging the warning. */
    LumoxAaxProcessor* findProcessor() const;
};

} // namespace lumox
