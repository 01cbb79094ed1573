#pragma once

// The VST3 SDK interfaces and support classes bundled with JUCE, included with the settings JUCE
// compiles them with (its VST3 hosting provides their definitions to this module).

#include <juce_audio_processors/juce_audio_processors.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wdeprecated", "-Wreorder",
                                     "-Wunused-parameter", "-Wconversion", "-Woverloaded-virtual",
                                     "-Wshadow", "-Wsign-conversion", "-Wsign-compare",
                                     "-Wdeprecated-declarations", "-Wextra-semi",
                                     "-Wmissing-braces", "-Wswitch-default",
                                     "-Wzero-as-null-pointer-constant", "-Wcast-align",
                                     "-Wignored-qualifiers", "-Wmissing-field-initializers",
                                     "-Wpedantic", "-Wextra", "-Wclass-memaccess", "-Wtype-limits",
                                     "-Wcpp", "-Wmaybe-uninitialized")

#undef DEVELOPMENT
#define DEVELOPMENT 0

#include <base/source/fobject.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/common/pluginview.h>
#include <public.sdk/source/vst/vstbus.h>
#include <public.sdk/source/vst/vstcomponent.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace lumox
{
/** A JUCE text as the SDK's UTF-16 text, valid while the returned string lives. */
inline std::u16string toVst3String (const juce::String& text)
{
    std::u16string result;
    for (auto p = text.toUTF16(); !p.isEmpty(); ++p)
        result.push_back ((char16_t)*p);
    return result;
}
} // namespace lumox
