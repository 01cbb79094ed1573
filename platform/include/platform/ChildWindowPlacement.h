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

    /** Resizes every child to that size once, in the window's pixels; a child may take another
        size afterwards. */
    void resizeChildren (int width, int height);

    /** The size of the first child, 0 x 0 while there is none. Like every request that waits
        for the server's answer, it handles the events queued meanwhile, which the connection's
        descriptor no longer tells of. */
    void getFirstChildSize (int& width, int& height);

    /** Reads the waiting events and moves back every child that went elsewhere. */
    void handlePendingEvents();

private:
    void placeChildren();

    void* m_display = nullptr;
    unsigned long m_window = 0;
    int m_x = 0, m_y = 0;
};

} // namespace lumox::platform
