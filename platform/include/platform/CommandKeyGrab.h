#pragma once

#include <vector>

namespace lumox::platform
{

/**
    Command keys of a top-level window taken before any child window sees them: an embedded
    native child (another toolkit's window) under the pointer would otherwise receive them and
    keep them. The keys arrive while the window or one of its children has the focus, through a
    connection of this object, and are collected until the owner takes them. Message thread.
*/
class CommandKeyGrab
{
public:
    /** A key: its X key symbol and its modifiers. */
    struct Key
    {
        unsigned long keySymbol = 0;
        bool ctrl = false, shift = false, alt = false;
    };

    /** Grabs nothing yet; a null handle or a missing display grabs nothing ever. */
    explicit CommandKeyGrab (void* nativeWindow);
    ~CommandKeyGrab();

    /** Takes the key with exactly those modifiers (Caps Lock and Num Lock ignored). */
    void add (const Key& key);

    /** The grabbed keys pressed since the last call, in order. */
    std::vector<Key> takePressed();

    /** The modifier keys held now, as the X server knows them (no key symbol); none without a
        display. */
    Key heldModifiers() const;

    /** The X key symbol of a printable character key ('a', '1'), or of Escape (0x1b). */
    static unsigned long keySymbolOf (int character);

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
};

} // namespace lumox::platform
