#pragma once

namespace lumox
{

/**
    Common state of the running window calculations: how many values the window holds, where the
    next one goes and what fills it at reset. Windows always start full of the initial value.
*/
class CRunningCalc
{
public:
    CRunningCalc (int length, float initialValue) : m_length (length), m_initialValue (initialValue)
    {
    }
    virtual ~CRunningCalc() = default;

    /** Refills the window with the initial value. Owner's thread. */
    virtual void reset()
    {
        m_count = m_length;
        m_writeIndex = 0;
    }

    int getLength() const { return m_length; }

protected:
    int m_count = 0;
    int m_writeIndex = 0;
    int m_length;
    bool m_startFull = true;
    float m_initialValue;
};

} // namespace lumox
