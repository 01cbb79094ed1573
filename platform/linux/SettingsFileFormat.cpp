/*
 * Reads and writes a list of named, typed blocks of bytes as a small XML document: a
 * LUMOX_SETTINGS root with one VALUE element per entry, its bytes in base64. parse checks the size
 * and the UTF-8 before a Reader walks the text once, front to back, without building a tree. A
 * syntax error anywhere rejects the whole document, while a well-formed element that makes no
 * entry is passed over. serialise writes the same form, escaping names so that the Reader's
 * reference decoding restores them.
 */
#include "platform/SettingsFileFormat.h"

#include <cstring>
#include <string_view>

namespace lumox::platform
{

namespace
{
using Kind = SettingsFileFormat::Kind;
using Entry = SettingsFileFormat::Entry;

constexpr std::string_view rootTag = "LUMOX_SETTINGS";
constexpr std::string_view valueTag = "VALUE";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The name is a view into the parsed text and must not outlive it; the value is a copy, because
// references in it are decoded.
struct Attribute
{
    std::string_view name;
    std::string value;
};

using Attributes = std::vector<Attribute>;

const char* kindName (Kind kind)
{
    switch (kind)
    {
    case Kind::string:
        return "string";
    case Kind::dword:
        return "dword";
    case Kind::binary:
        return "binary";
    }
    // Reached only by a value outside the enumeration.
    return "binary";
}

// Compares with kindName's own results, so reading and writing cannot drift apart; the match is
// exact, case included.
std::optional<Kind> kindFromName (const std::string& name)
{
    for (auto kind : {Kind::string, Kind::dword, Kind::binary})
        if (name == kindName (kind))
            return kind;
    return std::nullopt;
}

/** Appends the code point as UTF-8; false for one that is not a character XML text may name. */
bool appendCodePoint (std::string& out, juce::uint32 c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    if (c < 0x80)
    {
        out += (char)c;
        return true;
    }
    // The lead byte carries the length and the top bits, each later byte six bits more. U+00E9
    // gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (c < 0x800)
    {
        out += (char)(0xC0 | (c >> 6));
    }
    else if (c < 0x10000)
    {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
    }
    else
    {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
    }
    // The last six bits, written alike for the two, three and four byte forms.
    out += (char)(0x80 | (c & 0x3F));
    return true;
}

/** A cursor over text already known to be valid UTF-8; every step advances or fails. */
class Reader
{
public:
    explicit Reader (std::string_view text) : m_text (text) {}

    bool atEnd() const { return m_position >= m_text.size(); }

    // Moves past the prefix only on a full match; otherwise the cursor stays, so callers can try
    // alternatives in turn.
    bool skip (std::string_view prefix)
    {
        if (m_text.compare (m_position, prefix.size(), prefix) != 0)
            return false;
        m_position += prefix.size();
        return true;
    }

    void skipSpace()
    {
        while (!atEnd() && isSpace (m_text[m_position]))
            ++m_position;
    }

    /** Skips everything up to and including the terminator; false when it never comes. */
    bool skipPast (std::string_view terminator)
    {
        const auto found = m_text.find (terminator, m_position);
        if (found == std::string_view::npos)
            return false;
        m_position = found + terminator.size();
        return true;
    }

    /** Whitespace and comments. */
    bool skipSpaceAndComments()
    {
        for (;;)
        {
            skipSpace();
            if (!skip ("<!--"))
                return true;
            if (!skipPast ("-->"))
                return false;
        }
    }

    // Names are ASCII only: any other character ends the name, and an empty name is a failure.
    // Digits, '-' and '.' may not come first.
    bool readName (std::string_view& name)
    {
        const size_t start = m_position;
        while (!atEnd() && isNameChar (m_text[m_position], m_position == start))
            ++m_position;
        name = m_text.substr (start, m_position - start);
        return !name.empty();
    }

    /** The attributes of a start tag after its name, then its end: "/>" (selfClosing) or ">". */
    bool readAttributes (Attributes& attributes, bool& selfClosing)
    {
        for (;;)
        {
            // An attribute must have whitespace before it: a="1"b="2" fails at b because the
            // cursor has not moved. The tag's end is tried first, as it needs no space.
            const size_t before = m_position;
            skipSpace();
            selfClosing = skip ("/>");
            if (selfClosing || skip (">"))
                return true;
            Attribute attribute;
            if (m_position == before || !readName (attribute.name))
                return false;
            skipSpace();
            if (!skip ("="))
                return false;
            skipSpace();
            if (!readQuoted (attribute.value))
                return false;
            // XML allows an attribute name once per tag, so a repeated one is an error rather than
            // an override.
            for (const auto& other : attributes)
                if (other.name == attribute.name)
                    return false;
            attributes.push_back (std::move (attribute));
        }
    }

    /** An end tag "</name>" with optional whitespace before its ">"; the cursor stays where it
        was when there is none. */
    bool readEndTag (std::string_view name)
    {
        // readChildren tries this before reading a start tag at the same place, so a failed
        // attempt must give back what it consumed.
        const size_t start = m_position;
        std::string_view found;
        if (skip ("</") && readName (found) && found == name)
        {
            skipSpace();
            if (skip (">"))
                return true;
        }
        m_position = start;
        return false;
    }

private:
    static bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static bool isNameChar (char c, bool first)
    {
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
        return letter || (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
    }

    // Either quote may open the value, and the other kind may then appear inside it. A raw '<' is
    // refused, as in XML; other characters, line breaks included, are copied unchanged.
    bool readQuoted (std::string& value)
    {
        if (atEnd() || (m_text[m_position] != '"' && m_text[m_position] != '\''))
            return false;
        const char quote = m_text[m_position++];
        for (;;)
        {
            if (atEnd())
                return false;
            const char c = m_text[m_position++];
            if (c == quote)
                return true;
            if (c == '<')
                return false;
            if (c != '&')
                value += c;
            else if (!readReference (value))
                return false;
        }
    }

    /** The rest of an entity or character reference after its "&". */
    bool readReference (std::string& value)
    {
        // The names include the semicolon, so "&amp" without one matches nothing here and fails at
        // the '#' test.
        static constexpr struct
        {
            std::string_view name;
            char character;
        } entities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& entity : entities)
        {
            if (skip (entity.name))
            {
                value += entity.character;
                return true;
            }
        }
        if (!skip ("#"))
            return false;
        // Up to 8 digits: enough for every code point, and no overflow.
        const bool hex = skip ("x");
        juce::uint32 code = 0;
        int digits = 0;
        for (; !atEnd() && digits < 8; ++digits, ++m_position)
        {
            const int digit = digitValue (m_text[m_position], hex);
            if (digit < 0)
                break;
            // For "&#x41;" the code goes 4, then 4 * 16 + 1 = 65, which is 'A'. A ninth digit
            // stays unread and makes the test for ';' fail.
            code = code * (hex ? 16u : 10u) + (juce::uint32)digit;
        }
        return digits > 0 && skip (";") && appendCodePoint (value, code);
    }

    static int digitValue (char c, bool hex)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::string_view m_text;
    // Never beyond the text's size, which compare and substr require.
    size_t m_position = 0;
};

// Null means the attribute is missing; an empty value still gives a pointer. The pointer lasts as
// long as the attributes stay unchanged.
const std::string* findAttribute (const Attributes& attributes, std::string_view name)
{
    for (const auto& attribute : attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int)text.size());
}

/** The entry of a VALUE element, or none when it lacks a part or its data is not base64. */
std::optional<Entry> entryOf (const Attributes& attributes)
{
    const auto* name = findAttribute (attributes, "name");
    const auto* kind = findAttribute (attributes, "kind");
    const auto* data = findAttribute (attributes, "data");
    if (name == nullptr || kind == nullptr || data == nullptr)
        return std::nullopt;
    const auto parsedKind = kindFromName (*kind);
    if (!parsedKind)
        return std::nullopt;
    juce::MemoryOutputStream bytes;
    if (!juce::Base64::convertFromBase64 (bytes, fromUtf8 (*data)))
        return std::nullopt;
    return Entry{fromUtf8 (*name), *parsedKind, bytes.getMemoryBlock()};
}

/** The root's children up to and including its end tag. */
bool readChildren (Reader& reader, std::vector<Entry>& entries)
{
    for (;;)
    {
        if (!reader.skipSpaceAndComments())
            return false;
        // The end tag is tried first, since the start tag's "<" would match it too. A wrong end
        // tag then fails in readName, at its '/'.
        if (reader.readEndTag (rootTag))
            return true;
        std::string_view tag;
        Attributes attributes;
        bool selfClosing = false;
        if (!reader.skip ("<") || !reader.readName (tag) ||
            !reader.readAttributes (attributes, selfClosing))
            return false;
        // An element written with a separate end tag may hold only whitespace; text, a comment or
        // a nested element in it fails the whole document.
        if (!selfClosing)
        {
            reader.skipSpace();
            if (!reader.readEndTag (tag))
                return false;
        }
        // Elements with other names must be well-formed too, but add nothing.
        if (tag != valueTag)
            continue;
        // A VALUE without a usable entry is dropped and reading goes on. Entries keep the
        // document's order, repeated names included.
        if (auto entry = entryOf (attributes))
            entries.push_back (std::move (*entry));
    }
}

// The result belongs between double quotes, so an apostrophe needs no escape.
void appendEscaped (std::string& out, const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = (juce::uint32)p.getAndAdvance();
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters become numeric references, a line break "&#10;": XML readers may
            // turn a raw one in an attribute into a space. readReference decodes them again.
            if (c < 0x20)
                out += "&#" + std::to_string (c) + ";";
            else
                appendCodePoint (out, c);
        }
    }
}
} // namespace

bool SettingsFileFormat::Entry::operator== (const Entry& other) const
{
    // Not MemoryBlock's own comparison: it hands memcmp the null data of empty blocks.
    const auto size = data.getSize();
    // The sizes are compared before the bytes, so memcmp never reads past the shorter block.
    return name == other.name && kind == other.kind && size == other.data.getSize() &&
           (size == 0 || std::memcmp (data.getData(), other.data.getData(), size) == 0);
}

std::optional<std::vector<Entry>> SettingsFileFormat::parse (const char* text, size_t size)
{
    // Must come before the Reader, which relies on valid UTF-8. The check refuses zero bytes as
    // well.
    if (size > maxFileSize || (size > 0 && text == nullptr) || !isValidUtf8 (text, size))
        return std::nullopt;
    Reader reader (std::string_view (text, size));
    reader.skip (byteOrderMark);
    reader.skipSpace();
    // The declaration is optional and its content is not examined, the encoding it names included.
    if (reader.skip ("<?xml") && !reader.skipPast ("?>"))
        return std::nullopt;
    std::string_view tag;
    Attributes attributes;
    bool selfClosing = false;
    std::vector<Entry> entries;
    // The root's attributes must be well-formed, but their values are not looked at. A DOCTYPE is
    // refused, because readName finds no name at its '!'.
    if (!reader.skipSpaceAndComments() || !reader.skip ("<") || !reader.readName (tag) ||
        tag != rootTag || !reader.readAttributes (attributes, selfClosing))
        return std::nullopt;
    if (!selfClosing && !readChildren (reader, entries))
        return std::nullopt;
    // Only whitespace and comments may follow the root; anything else, such as a second root,
    // rejects the document.
    if (!reader.skipSpaceAndComments() || !reader.atEnd())
        return std::nullopt;
    return entries;
}

std::string SettingsFileFormat::serialise (const std::vector<Entry>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<LUMOX_SETTINGS version=\"1\"";
    // An empty list gives a self-closing root, which parse reads back as an empty list rather than
    // as a failure.
    if (entries.empty())
        return out + "/>\n";
    out += ">\n";
    for (const auto& entry : entries)
    {
        out += "  <VALUE name=\"";
        appendEscaped (out, entry.name);
        out += "\" kind=\"";
        out += kindName (entry.kind);
        out += "\" data=\"";
        // Base64 uses no character that needs escaping in an attribute.
        out += juce::Base64::toBase64 (entry.data.getData(), entry.data.getSize()).toStdString();
        out += "\"/>\n";
    }
    return out + "</LUMOX_SETTINGS>\n";
}

// Decodes each sequence and checks the resulting code point, not just the byte pattern. Empty text
// is valid, a zero byte is not.
bool SettingsFileFormat::isValidUtf8 (const char* text, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // A continuation byte (0x80 to 0xBF) in lead position gets length 0 and fails. Comparing
        // with size - i keeps the loop below from reading past the end of cut-off text.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || size - i < length)
            return false;
        // The shift leaves the lead's payload bits, 0x0F for three bytes. E2 82 AC starts as 2,
        // becomes 0x82, then 0x20AC.
        juce::uint32 code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0,
        // below 0x80, so this overlong form is refused.
        constexpr juce::uint32 smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace lumox::platform
