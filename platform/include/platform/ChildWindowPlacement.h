#pragma once

namespace lumox::platform
{

/**
    Keeps the native child windows of a top-level window at one position inside it. A window of
    another toolkit embedded there (a plug-in's editor) may move itself back to the corner it was
    made at whenever it redraws or resizes, over the controls of the window around it. The
    children are watched through a connection of this object: the owner hands over its events
    once the connection's descriptor is readable. A null handle or a missing display does
    nothing. Message thread.
*/
class ChildWindowPlacement
{
public:
    explicit ChildWindowPlacement (void* nativeWindow);
    ~ChildWindowPlacement();

    ChildWindowPlacement (const ChildWindowPlacement&) = delete;
    ChildWindowPlacement& operator= (const ChildWindowPlacement&) = delete;

    /** The connection's file descriptor, -1 without one. */
    int getFileDescriptor() const;

    /** The position, in the window's pixels, that every child keeps from now on; a child
        elsewhere is moved there at once. */
    void setPosition (int x, int y);

    /** Reads the waiting events and moves back every child that went elsewhere. */
    void handlePendingEvents();

private:
    void placeChildren();

    void* m_display = nullptr;
    unsigned long m_window = 0;
    int m_x = 0, m_y = 0;
};

} // namespace lumox::platform
