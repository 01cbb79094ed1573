/*
 * Asks the plug-in instance for its VST2 effect and passes commands straight to that effect's
 * dispatcher. The effect is held as a plain pointer that is not owned, so the instance must
 * outlive the link.
 */
#include "host/PrivateCommandLink.h"

#include "processor/base/StandaloneWrapperProtocol.h"

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

namespace lumox::host
{

namespace
{
// JUCE calls this visit for VST2 instances; for other formats the pointer stays null, which send
// answers with 0.
struct EffectFinder : juce::ExtensionsVisitor
{
    void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
    void* effect = nullptr;
};
} // namespace

PrivateCommandLink::PrivateCommandLink (juce::AudioPluginInstance* instance)
{
    if (instance == nullptr)
        return;
    EffectFinder finder;
    instance->getExtensions (finder);
    m_effect = finder.effect;
}

juce::int32 PrivateCommandLink::send (juce::int32 command, float opt) const
{
    auto* effect = static_cast<Vst2::AEffect*> (m_effect);
    if (effect == nullptr || effect->dispatcher == nullptr)
        return 0;
    const auto result = effect->dispatcher (
        effect, Vst2::effVendorSpecific, StandaloneWrapperProtocol::marker, command, nullptr, opt);
    return (juce::int32)result;
}

} // namespace lumox::host
