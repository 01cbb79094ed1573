/*
 * Declares a reference-counted factory that pairs each class description with the function
 * creating that class. A host lists the registered classes by index, then passes an ID from that
 * list to createInstance.
 */
#pragma once

#include "processor/formats/vst3/Vst3Sdk.h"

#include <atomic>
#include <vector>

namespace lumox
{

/**
    The module's VST3 class factory: the factory information and the registered classes with
    their information and create functions. Message thread of the host.
*/
class Vst3PluginFactory : public Steinberg::IPluginFactory3
{
public:
    using CreateFunction = Steinberg::FUnknown* (*)(void* context);

    /** One registered class. */
    struct ClassEntry
    {
        Steinberg::PClassInfo2 info;
        // Has to return an object carrying one reference, which createInstance releases after its
        // query; a null result is reported as out of memory.
        CreateFunction create = nullptr;
    };

    explicit Vst3PluginFactory (const Steinberg::PFactoryInfo& info);
    virtual ~Vst3PluginFactory() = default;

    // Appends without looking for a repeated ID; a second entry with the same ID would be listed
    // but never created, as the search stops at the first match.
    void registerClass (const Steinberg::PClassInfo2& info, CreateFunction create);

    //==============================================================================
    Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index,
                                                Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString cid,
                                                  Steinberg::FIDString iid, void** obj) override;
    Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index,
                                                 Steinberg::PClassInfo2* info) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index,
                                                       Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown*) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    const ClassEntry* entryAt (Steinberg::int32 index) const;

    Steinberg::PFactoryInfo m_info;
    std::vector<ClassEntry> m_classes;
    // Starts at 1 for whoever constructs the factory: GetPluginFactory raises it to 2 and the
    // host's release brings it back to 1, so the deletion at 0 isn't reached.
    std::atomic<Steinberg::uint32> m_refCount{1};
};

} // namespace lumox
