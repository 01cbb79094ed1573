#pragma once

namespace lumox::aax
{

/**
    Base of every object a procedure creates (effect parameters, GUI, host processor). Counts the
    live objects so that the module can tell the host whether it may be unloaded.
*/
class AaxObject
{
public:
    AaxObject();
    virtual ~AaxObject();

    AaxObject (const AaxObject&) = delete;
    AaxObject& operator= (const AaxObject&) = delete;

    /** The number of objects alive in this module. Any thread. */
    static int liveObjectCount();
};

/** Creates one object of a procedure; the caller owns it. Host's thread. */
using AaxCreateProc = AaxObject* (*)();

} // namespace lumox::aax
