/*
 * Reads and writes settings in a per-user and a machine-wide store. Reads go through readValue,
 * which asks the user's store first; the typed readers then check the kind, and for numbers the
 * size, before they interpret the bytes. Writes go through writeRegistrySetting, which reports the
 * user store's result. The product functions are the same calls with a key built from the maker
 * name and a settable part guarded by a mutex, so setProductSettingsKey must run before the calls
 * meant to use the new key.
 */
#include "processor/base/RegistrySettings.h"

#include "processor/base/MakerName.h"

#include <cstring>
#include <mutex>

namespace lumox
{

namespace
{
using platform::SettingsStore;
using Kind = SettingsStore::Kind;

constexpr const char* manualBaseName = "Lumox2";

// Assigning a juce::String while another thread copies it is a data race, so both accessors of the
// settings key take this lock.
std::mutex productKeyMutex;

/** Built on first use, so other static initialisers may already read it. */
juce::String& productSettingsKey()
{
    static juce::String key ("Lumox2.0");
    return key;
}

juce::String storePath (const juce::String& key)
{
    return "SOFTWARE\\" + key;
}

juce::String productKey()
{
    // Built anew on each call, so a changed settings key takes effect with the next read or write.
    return juce::String (makerName) + "\\" + getProductSettingsKey();
}

/** The value from the first store that holds it within the read limit. */
std::optional<SettingsStore::Value> readValue (const juce::String& key, const juce::String& name)
{
    // The order lets a user's value hide the machine's. A value over the limit counts as absent
    // and the search goes on, but a value of the wrong kind ends it here: the typed reader rejects
    // it without trying the machine store.
    for (auto root : {SettingsStore::Root::user, SettingsStore::Root::machine})
    {
        auto value = SettingsStore::read (root, storePath (key), name);
        if (value && value->data.getSize() <= registryReadLimit)
            return value;
    }
    return std::nullopt;
}

/** The 4 bytes of a value of that kind and exactly that size. */
template <typename T>
std::optional<T> readFourBytes (const juce::String& key, const juce::String& name, Kind kind)
{
    static_assert (sizeof (T) == 4);
    const auto value = readValue (key, name);
    if (!value || value->kind != kind || value->data.getSize() != sizeof (T))
        return std::nullopt;
    T result;
    std::memcpy (&result, value->data.getData(), sizeof (T));
    return result;
}
} // namespace

std::optional<juce::MemoryBlock> readRegistrySetting (const juce::String& key,
                                                      const juce::String& name)
{
    auto value = readValue (key, name);
    if (!value)
        return std::nullopt;
    return std::move (value->data);
}

juce::String readRegistryString (const juce::String& key, const juce::String& name)
{
    const auto value = readValue (key, name);
    if (!value || value->kind != Kind::string)
        return {};
    return juce::String::createStringFromData (value->data.getData(), (int)value->data.getSize());
}

bool readRegistryDword (const juce::String& key, const juce::String& name, int& value)
{
    const auto stored = readFourBytes<juce::int32> (key, name, Kind::dword);
    if (!stored)
        return false;
    // Written only on success, so a caller can preset its default.
    value = *stored;
    return true;
}

std::optional<float> readRegistryFloat (const juce::String& key, const juce::String& name)
{
    return readFourBytes<float> (key, name, Kind::binary);
}

bool writeRegistrySetting (const juce::String& key, const juce::String& name, const void* bytes,
                           size_t size, Kind kind)
{
    const SettingsStore::Value value{kind, juce::MemoryBlock (bytes, size)};
    // The user store decides the result; if it fails, the machine store is not written.
    if (!SettingsStore::write (SettingsStore::Root::user, storePath (key), name, value))
        return false;
    // Users without rights for the machine-wide store still succeed.
    SettingsStore::write (SettingsStore::Root::machine, storePath (key), name, value);
    return true;
}

bool writeRegistryString (const juce::String& key, const juce::String& name,
                          const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    // strlen leaves out the terminating zero, so + 1 stores it too: "abc" takes 4 bytes.
    return writeRegistrySetting (key, name, utf8, std::strlen (utf8) + 1, Kind::string);
}

bool writeRegistryDword (const juce::String& key, const juce::String& name, int value)
{
    const juce::int32 stored = value;
    return writeRegistrySetting (key, name, &stored, sizeof (stored), Kind::dword);
}

bool writeRegistryBinary (const juce::String& key, const juce::String& name, float value)
{
    // Stored as 4 binary bytes, the kind readRegistryFloat asks for; a dword of the same size
    // would be refused there.
    return writeRegistrySetting (key, name, &value, sizeof (value), Kind::binary);
}

void setProductSettingsKey (const juce::String& settingsKey)
{
    const std::lock_guard<std::mutex> lock (productKeyMutex);
    productSettingsKey() = settingsKey;
}

juce::String getProductSettingsKey()
{
    // The returned copy is made before the lock is released.
    const std::lock_guard<std::mutex> lock (productKeyMutex);
    return productSettingsKey();
}

juce::String readProductString (const juce::String& name)
{
    return readRegistryString (productKey(), name);
}

bool readProductDword (const juce::String& name, int& value)
{
    return readRegistryDword (productKey(), name, value);
}

std::optional<juce::MemoryBlock> readProductValue (const juce::String& name)
{
    return readRegistrySetting (productKey(), name);
}

std::optional<float> readProductFloat (const juce::String& name)
{
    return readRegistryFloat (productKey(), name);
}

bool writeProductString (const juce::String& name, const juce::String& text)
{
    return writeRegistryString (productKey(), name, text);
}

bool writeProductDword (const juce::String& name, int value)
{
    return writeRegistryDword (productKey(), name, value);
}

bool writeProductBinary (const juce::String& name, float value)
{
    return writeRegistryBinary (productKey(), name, value);
}

juce::String getManualPath()
{
    // With the folder D:\Apps on Windows this gives D:\Apps\Lumox2 Manual.pdf.
    return readProductString ("Install Folder") + juce::File::getSeparatorString() +
           manualBaseName + " Manual.pdf";
}

} // namespace lumox
