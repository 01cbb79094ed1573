// The project's VST2 declaration against the types JUCE's wrapper and hosting give their
// callbacks: they cast their functions to the declaration's pointer types, so the types must be
// the same for those calls to be defined.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
} // namespace Vst2

TEST (Vst2DeclarationTest, ThePointerSizedIntegerIsJucesOwn)
{
    EXPECT_TRUE ((std::is_same_v<Vst2::VstIntPtr, juce::pointer_sized_int>));
    EXPECT_TRUE (
        (std::is_same_v<Vst2::AEffectDispatcherProc,
                        juce::pointer_sized_int (*) (Vst2::AEffect*, juce::int32, juce::int32,
                                                     juce::pointer_sized_int, void*, float)>));
}
