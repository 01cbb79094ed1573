#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace lumox::platform
{

/**
    Reads and writes the text of a settings store's "values.xml" (see SettingsStore) without a
    general XML parser: a damaged or hostile file must neither hang nor crash its reader, so the
    reader takes only the small XML form that the store and installers write, and checks every
    byte before it looks at it.

    Accepted form: valid UTF-8 of at most maxFileSize bytes, an optional byte-order mark and XML
    declaration, then the root element LUMOX_SETTINGS (self-closing or with children) with
    whitespace and comments around and between its children. Every child is an empty element
    (self-closing or closed at once); its attributes are quoted with " or ' and may use the
    entities &amp; &lt; &gt; &quot; &apos; and character references. VALUE children become
    values; other children are ignored. Anything else, such as text, nested elements, a
    duplicate attribute or another root, makes the whole text unreadable. A VALUE without a name
    or data, with an unknown kind or with bad base64 is skipped and the others are kept.

    Pure functions on memory.
*/
class SettingsFileFormat
{
public:
    enum class Kind
    {
        string,
        dword,
        binary
    };

    struct Entry
    {
        juce::String name;
        Kind kind = Kind::binary;
        juce::MemoryBlock data;

        /** Same name (case included), kind and bytes. Any thread. */
        bool operator== (const Entry& other) const;
    };

    /** Largest file accepted: far more than the values of one key ever take. */
    static constexpr size_t maxFileSize = 1024 * 1024;

    /** The entries of the text in file order, or none when the text is not the form above. Any
        thread. */
    static std::optional<std::vector<Entry>> parse (const char* text, size_t size);

    /** The text of the entries: XML declaration, root with version "1", one VALUE line each.
        Any thread. */
    static std::string serialise (const std::vector<Entry>& entries);

    /** True when the bytes are well-formed UTF-8 without a zero byte, overlong forms or
        surrogates. Any thread. */
    static bool isValidUtf8 (const char* text, size_t size);
};

} // namespace lumox::platform
