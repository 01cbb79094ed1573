#pragma once

#include "platform/SettingsStore.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace lumox
{

/**
    The settings of the plug-in and the host that outlive a session, in the platform settings
    store (the registry's stand-in on this platform).

    Every key given here is the part after "SOFTWARE\"; the product functions use the key
    "ORVEX Audio\" + getProductSettingsKey(). Reads try the current user's store first and then
    the machine-wide one; writes go to the current user's store and are also tried on the
    machine-wide one, whose failure is ignored. A value larger than registryReadLimit bytes
    fails to read from its store, and the other store is tried.

    Typed reads check the kind and the exact size of the stored value and treat any mismatch as
    "no value"; every read returns its own copy of the bytes.

    All functions touch the disk and may be called from any thread but the audio thread; they are
    normally called on the message thread and at module load.
*/

/** The largest value a read accepts, in bytes. */
constexpr size_t registryReadLimit = 20480;

/** The raw bytes of the value, whatever its kind; none when it is absent from both stores. */
std::optional<juce::MemoryBlock> readRegistrySetting (const juce::String& key,
                                                      const juce::String& name);

/** The string value decoded as UTF-8 (or UTF-16 with a byte-order mark); empty when absent or
    not a string. */
juce::String readRegistryString (const juce::String& key, const juce::String& name);

/** True and value := the stored 32-bit integer when the value is a dword of exactly 4 bytes;
    otherwise false and value unchanged. */
bool readRegistryDword (const juce::String& key, const juce::String& name, int& value);

/** The stored float when the value is raw bytes of exactly 4 bytes; none otherwise. */
std::optional<float> readRegistryFloat (const juce::String& key, const juce::String& name);

/** Writes size bytes as a value of the kind; true when the current user's write succeeded. */
bool writeRegistrySetting (const juce::String& key, const juce::String& name, const void* bytes,
                           size_t size, platform::SettingsStore::Kind kind);

/** Writes the text as a string: its UTF-8 bytes and the terminating zero. */
bool writeRegistryString (const juce::String& key, const juce::String& name,
                          const juce::String& text);

/** Writes a dword of 4 bytes. */
bool writeRegistryDword (const juce::String& key, const juce::String& name, int value);

/** Writes the float's 4 bytes, as stored in memory, as raw bytes. */
bool writeRegistryBinary (const juce::String& key, const juce::String& name, float value);

/** Sets the product's own settings key below "ORVEX Audio\"; "Lumox2.0" until set. Any
    thread. */
void setProductSettingsKey (const juce::String& settingsKey);

/** The product's settings key below "ORVEX Audio\". Any thread. */
juce::String getProductSettingsKey();

/** readRegistryString on the product key. */
juce::String readProductString (const juce::String& name);

/** readRegistryDword on the product key. */
bool readProductDword (const juce::String& name, int& value);

/** readRegistrySetting on the product key. */
std::optional<juce::MemoryBlock> readProductValue (const juce::String& name);

/** readRegistryFloat on the product key: the way to read a global setting or a default. */
std::optional<float> readProductFloat (const juce::String& name);

/** writeRegistryString on the product key. */
bool writeProductString (const juce::String& name, const juce::String& text);

/** writeRegistryDword on the product key. */
bool writeProductDword (const juce::String& name, int value);

/** writeRegistryBinary on the product key. */
bool writeProductBinary (const juce::String& name, float value);

/** The product manual: the "Install Folder" value, the separator and "Lumox2 Manual.pdf". */
juce::String getManualPath();

} // namespace lumox
