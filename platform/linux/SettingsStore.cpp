#include "platform/SettingsStore.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace lumox::platform
{

namespace
{
constexpr const char* rootTag = "LUMOX_SETTINGS";
constexpr const char* valueTag = "VALUE";
constexpr const char* formatVersion = "1";

struct NamedValue
{
    juce::String name;
    SettingsStore::Value value;
};

std::mutex& storeMutex()
{
    static std::mutex mutex;
    return mutex;
}

const char* kindName (SettingsStore::Kind kind)
{
    switch (kind)
    {
    case SettingsStore::Kind::string:
        return "string";
    case SettingsStore::Kind::dword:
        return "dword";
    case SettingsStore::Kind::binary:
        return "binary";
    }
    return "binary";
}

std::optional<SettingsStore::Kind> kindFromName (const juce::String& name)
{
    for (auto kind :
         {SettingsStore::Kind::string, SettingsStore::Kind::dword, SettingsStore::Kind::binary})
        if (name == kindName (kind))
            return kind;
    return std::nullopt;
}

bool isValidComponent (const juce::String& component)
{
    return component.isNotEmpty() && component != "." && component != ".." &&
           component != SettingsStore::valuesFileName && !component.containsChar ('/');
}

/** The entry of that name in the folder. Unlike File::getChildFile, a leading "~" is kept as a
    name instead of being taken for a home folder. */
juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

std::optional<NamedValue> parseValue (const juce::XmlElement& element)
{
    if (!element.hasTagName (valueTag) || !element.hasAttribute ("name") ||
        !element.hasAttribute ("data"))
        return std::nullopt;
    const auto kind = kindFromName (element.getStringAttribute ("kind"));
    if (!kind)
        return std::nullopt;
    juce::MemoryOutputStream bytes;
    if (!juce::Base64::convertFromBase64 (bytes, element.getStringAttribute ("data")))
        return std::nullopt;
    return NamedValue{element.getStringAttribute ("name"), {*kind, bytes.getMemoryBlock()}};
}

/** Every well-formed value of the file; none for a missing, unreadable or foreign file. */
std::vector<NamedValue> loadValues (const juce::File& file)
{
    std::vector<NamedValue> values;
    if (!file.existsAsFile())
        return values;
    const auto root = juce::XmlDocument::parse (file);
    if (root == nullptr || !root->hasTagName (rootTag))
        return values;
    for (auto* element : root->getChildIterator())
        if (auto value = parseValue (*element))
            values.push_back (std::move (*value));
    return values;
}

juce::String serialise (const std::vector<NamedValue>& values)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("version", formatVersion);
    for (const auto& entry : values)
    {
        auto* element = root.createNewChildElement (valueTag);
        element->setAttribute ("name", entry.name);
        element->setAttribute ("kind", kindName (entry.value.kind));
        element->setAttribute ("data", juce::Base64::toBase64 (entry.value.data.getData(),
                                                               entry.value.data.getSize()));
    }
    return root.toString();
}

/** A sibling of the target that no other writer in this or another process uses. */
juce::File temporarySibling (const juce::File& target)
{
    static int counter = 0; // guarded by the store mutex
    return target.getSiblingFile (target.getFileName() + ".tmp-" + juce::String (getpid()) + "-" +
                                  juce::String (++counter));
}

/** Writes and flushes the temporary file, then renames it over the target. */
bool replaceAtomically (const juce::File& target, const juce::String& text)
{
    const auto temp = temporarySibling (target);
    temp.deleteFile(); // a leftover of a crashed process with the same id
    bool written = false;
    {
        juce::FileOutputStream out (temp);
        written = out.openedOk() && out.writeText (text, false, false, nullptr);
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    if (written &&
        std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    temp.deleteFile();
    return false;
}
} // namespace

juce::File SettingsStore::getRootFolder (Root root)
{
    const char* variable = std::getenv (rootVariable);
    if (variable != nullptr && *variable != 0)
    {
        const auto base = juce::File::getCurrentWorkingDirectory().getChildFile (variable);
        return base.getChildFile (root == Root::user ? "user" : "machine");
    }
    if (root == Root::user)
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("LumoxSettings");
    return juce::File ("/etc/xdg/LumoxSettings");
}

std::optional<juce::File> SettingsStore::getKeyFile (Root root, const juce::String& keyPath)
{
    juce::StringArray components;
    components.addTokens (keyPath, "\\", "");
    if (components.isEmpty())
        return std::nullopt;
    auto folder = getRootFolder (root);
    for (const auto& component : components)
    {
        if (!isValidComponent (component))
            return std::nullopt;
        folder = childOf (folder, component);
    }
    return childOf (folder, valuesFileName);
}

std::optional<SettingsStore::Value> SettingsStore::read (Root root, const juce::String& keyPath,
                                                         const juce::String& valueName)
{
    const std::lock_guard<std::mutex> lock (storeMutex());
    const auto file = getKeyFile (root, keyPath);
    if (!file)
        return std::nullopt;
    for (auto& entry : loadValues (*file))
        if (entry.name.equalsIgnoreCase (valueName))
            return std::move (entry.value);
    return std::nullopt;
}

bool SettingsStore::write (Root root, const juce::String& keyPath, const juce::String& valueName,
                           const Value& value)
{
    if (root != Root::user)
        return false;
    const std::lock_guard<std::mutex> lock (storeMutex());
    const auto file = getKeyFile (root, keyPath);
    if (!file || file->getParentDirectory().createDirectory().failed())
        return false;
    auto values = loadValues (*file);
    values.erase (std::remove_if (values.begin(), values.end(),
                                  [&] (const NamedValue& entry)
                                  { return entry.name.equalsIgnoreCase (valueName); }),
                  values.end());
    values.push_back ({valueName, value});
    return replaceAtomically (*file, serialise (values));
}

} // namespace lumox::platform
