/*
 * Answers a host's questions about the registered classes and creates instances of them by class
 * ID. Registration has to come first: the order of those calls gives the index by which the host
 * lists the classes, while creation searches the same list for a matching ID. The factory counts
 * its own references and deletes itself when the last one goes.
 */
#include "processor/formats/vst3/Vst3PluginFactory.h"

#include <cstring>

namespace lumox
{

using namespace Steinberg;

Vst3PluginFactory::Vst3PluginFactory (const PFactoryInfo& info) : m_info (info) {}

void Vst3PluginFactory::registerClass (const PClassInfo2& info, CreateFunction create)
{
    m_classes.push_back ({info, create});
}

const Vst3PluginFactory::ClassEntry* Vst3PluginFactory::entryAt (int32 index) const
{
    // The pointer leads into the vector, so it holds only until the next registerClass, which may
    // move the entries.
    return index >= 0 && index < (int32)m_classes.size() ? &m_classes[(size_t)index] : nullptr;
}

tresult PLUGIN_API Vst3PluginFactory::getFactoryInfo (PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    *info = m_info;
    return kResultOk;
}

int32 PLUGIN_API Vst3PluginFactory::countClasses()
{
    return (int32)m_classes.size();
}

tresult PLUGIN_API Vst3PluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
    const auto* entry = entryAt (index);
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;
    *info = PClassInfo (entry->info.cid, entry->info.cardinality, entry->info.category,
                        entry->info.name);
    return kResultOk;
}

tresult PLUGIN_API Vst3PluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
    const auto* entry = entryAt (index);
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API Vst3PluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
    const auto* entry = entryAt (index);
    if (entry == nullptr || info == nullptr)
        return kInvalidArgument;
    info->fromAscii (entry->info);
    return kResultOk;
}

tresult PLUGIN_API Vst3PluginFactory::createInstance (FIDString cid, FIDString iid, void** obj)
{
    if (cid == nullptr || iid == nullptr || obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    for (const auto& entry : m_classes)
    {
        // A class ID is raw bytes that may include zeros, so all 16 are compared rather than a
        // string up to its terminator.
        if (std::memcmp (entry.info.cid, cid, sizeof (TUID)) != 0)
            continue;
        FUnknown* instance = entry.create (nullptr);
        if (instance == nullptr)
            return kOutOfMemory;
        // The new object starts with one reference and a successful query adds the caller's, 1 to
        // 2; the release below then leaves 1. If the interface is refused, that release takes 1 to
        // 0 and the object is destroyed.
        const auto result = instance->queryInterface (iid, obj);
        instance->release();
        return result;
    }
    return kNoInterface;
}

tresult PLUGIN_API Vst3PluginFactory::setHostContext (FUnknown*)
{
    return kNotImplemented;
}

tresult PLUGIN_API Vst3PluginFactory::queryInterface (const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual (iid, IPluginFactory3::iid) ||
        FUnknownPrivate::iidEqual (iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual (iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual (iid, FUnknown::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*> (this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API Vst3PluginFactory::addRef()
{
    return ++m_refCount;
}

uint32 PLUGIN_API Vst3PluginFactory::release()
{
    // The result is kept in a local because the member no longer exists after the delete.
    const auto count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

} // namespace lumox
