#include "host/Vst2ProgramAccess.h"

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

namespace lumox::host
{

namespace
{
/** The instance's effect when JUCE hosts it as a VST2 plug-in. */
Vst2::AEffect* effectOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override
        {
            // JUCE names the type outside the namespace its hosting includes the header in.
            effect = reinterpret_cast<Vst2::AEffect*> (client.getAEffectPtr());
        }
        Vst2::AEffect* effect = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.effect;
}
} // namespace

bool Vst2ProgramAccess::isAvailable() const
{
    const auto* effect = effectOf (m_plugin);
    return effect != nullptr && (effect->flags & Vst2::effFlagsProgramChunks) != 0;
}

OzrFile::Program Vst2ProgramAccess::getCurrentProgram() const
{
    OzrFile::Program program;
    if (!isAvailable())
        return program;
    auto* effect = effectOf (m_plugin);
    program.uniqueId = effect->uniqueID;
    program.pluginVersion = effect->version;
    program.numPrograms = effect->numPrograms;
    program.name = m_plugin.getProgramName (m_plugin.getCurrentProgram());
    void* chunk = nullptr;
    const auto size = effect->dispatcher (effect, Vst2::effGetChunk, 1, 0, &chunk, 0.0f);
    if (chunk != nullptr && size > 0)
    {
        program.chunk = chunk;
        program.chunkSize = (size_t)size;
    }
    return program;
}

bool Vst2ProgramAccess::setCurrentProgram (const OzrFile::Program& program)
{
    if (!isAvailable() || program.chunk == nullptr || program.chunkSize == 0 ||
        program.chunkSize > OzrFile::maxChunkSize)
        return false;
    // Through JUCE's dispatch, which keeps the effect's calls apart; JUCE's own setter drops
    // the effect's answer.
    const auto answer = juce::VSTPluginFormat::dispatcher (
        &m_plugin, Vst2::effSetChunk, 1, (juce::pointer_sized_int)program.chunkSize,
        const_cast<void*> (program.chunk), 0.0f);
    if (answer < 0)
        return false;
    m_plugin.changeProgramName (m_plugin.getCurrentProgram(), program.name);
    return true;
}

} // namespace lumox::host
