/*
 * Runs offline analysis and render passes by forwarding each host call to the processor behind the
 * effect parameters. Initialize has to come first, because findProcessor depends on the parameters
 * it hands to the base class. A pass is then a start call, a series of windows and a finishing
 * call that puts the processor back into real-time mode. Analysis and rendering share
 * processWithMode and differ in the mode they pass and in where the output goes.
 */
#include "processor/formats/aax/AAX_AudiosuiteProcessor.h"

namespace lumox
{

using namespace aax;

AaxObject* AAX_AudiosuiteProcessor::Create()
{
    // With nothrow, a failed allocation gives the caller null instead of an exception.
    return new (std::nothrow) AAX_AudiosuiteProcessor();
}

LumoxAaxProcessor* AAX_AudiosuiteProcessor::findProcessor() const
{
    // The cast also gives null for a null pointer, so absent parameters and parameters of another
    // class end in the same warning.
    auto* glue = dynamic_cast<LumoxAaxProcessor*> (GetEffectParameters());
    if (glue != nullptr && glue->getProcessor() != nullptr)
        return glue;
    juce::Logger::writeToLog ("Warning: Could not instantiate AudioSuite processor.");
    return nullptr;
}

AAX_Result AAX_AudiosuiteProcessor::Initialize (AAX_CEffectParameters* effectParameters)
{
    // The base call precedes the lookup because findProcessor reads the parameters back through
    // GetEffectParameters. A missing processor takes precedence over whatever result the base
    // class gave.
    const AAX_Result result = AAX_CHostProcessor::Initialize (effectParameters);
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    glue->getProcessor()->runningUnderAudioSuite = true;
    return result;
}

AAX_Result AAX_AudiosuiteProcessor::PreAnalyze()
{
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    glue->getProcessor()->analysisPassStarting();
    return AAX_SUCCESS;
}

AAX_Result AAX_AudiosuiteProcessor::AnalyzeAudio (const float* const* inputs,
                                                  std::int32_t inputCount,
                                                  std::int32_t* ioWindowSize)
{
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    if (ioWindowSize == nullptr || inputCount < 0)
        return errorInvalidArgument;
    // A negative window size becomes 0, so the scratch buffer is never asked for a negative
    // length.
    const int window = juce::jmax (0, (int)*ioWindowSize);
    // Analysis has no output from the host, yet processWithMode needs somewhere to write; this
    // buffer takes the audio and is dropped on return.
    juce::AudioBuffer<float> scratch (inputCount, window);
    glue->processWithMode (inputs, inputCount, scratch.getArrayOfWritePointers(), inputCount,
                           window, false, LumoxAaxProcessor::ProcessMode::analysis);
    return AAX_SUCCESS;
}

AAX_Result AAX_AudiosuiteProcessor::PostAnalyze()
{
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    auto& processor = *glue->getProcessor();
    processor.analysisPassFinished();
    // Reset after the finishing call, which therefore still finds the mode as the pass left it.
    processor.processingMode = OxJuceProcessorBase::realTime;
    return AAX_SUCCESS;
}

AAX_Result AAX_AudiosuiteProcessor::PreRender()
{
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    glue->getProcessor()->renderPassStarting();
    return AAX_SUCCESS;
}

AAX_Result AAX_AudiosuiteProcessor::RenderAudio (const float* const* inputs,
                                                 std::int32_t inputCount, float* const* outputs,
                                                 std::int32_t outputCount,
                                                 std::int32_t* ioWindowSize)
{
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    if (ioWindowSize == nullptr)
        return errorInvalidArgument;
    glue->processWithMode (inputs, inputCount, outputs, outputCount, *ioWindowSize, false,
                           LumoxAaxProcessor::ProcessMode::render);
    return AAX_SUCCESS;
}

AAX_Result AAX_AudiosuiteProcessor::PostRender()
{
    auto* glue = findProcessor();
    if (glue == nullptr)
        return errorNoProcessor;
    auto& processor = *glue->getProcessor();
    processor.renderPassFinished();
    processor.processingMode = OxJuceProcessorBase::realTime;
    return AAX_SUCCESS;
}

} // namespace lumox
