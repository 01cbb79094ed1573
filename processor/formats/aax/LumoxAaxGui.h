#pragma once

#include "platform/aax/AAX_CEffectGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace lumox
{

/** The window of one AAX instance: the processor's editor, while the host shows the view.
    Message thread. */
class LumoxAaxGui : public aax::AAX_CEffectGUI
{
public:
    ~LumoxAaxGui() override;

    /** The GUI procedure. */
    static aax::AaxObject* create();

    /** Asks the instance's processor for its editor; aax::errorNoProcessor when the effect
        parameters are not the product's. */
    aax::AAX_Result CreateViewContents() override;

    /** Tells the processor that its editor goes, then deletes it. */
    aax::AAX_Result DeleteViewContents() override;

private:
    std::unique_ptr<juce::AudioProcessorEditor> m_editor;
};

} // namespace lumox
