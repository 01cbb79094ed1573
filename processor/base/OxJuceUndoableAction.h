#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace lumox
{

class OxJuceProcessorBase;

/** The undo step of one parameter change. Successive changes of one id within a transaction
    merge into one step back to the first old value. */
class OxJuceUndoableAction : public juce::UndoableAction
{
public:
    /** With applied, the change has taken effect already (a block's): the first perform only
        records it. */
    OxJuceUndoableAction (OxJuceProcessorBase* processor, int id, float oldValue, float newValue,
                          bool notifyHost, bool applied = false);

    /** Applies the new value; later re-performs (redo) always tell the host. */
    bool perform() override;

    /** Applies the old value. */
    bool undo() override;

    /** Merges with a following change of the same id to a different value. */
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override;

    int getId() const { return m_id; }
    float getOldValue() const { return m_oldValue; }
    float getNewValue() const { return m_newValue; }

private:
    OxJuceProcessorBase* m_processor;
    int m_id;
    float m_oldValue;
    float m_newValue;
    bool m_notifyHost;
    bool m_applied;
};

/** The undo step of a program's new name, taken with the values of a loaded factory set. */
class OxJuceUndoableProgramName : public juce::UndoableAction
{
public:
    OxJuceUndoableProgramName (OxJuceProcessorBase& processor, int program,
                               const juce::String& oldName, const juce::String& newName);

    /** Gives the program the new name. */
    bool perform() override;

    /** Gives it the old name back. */
    bool undo() override;

private:
    OxJuceProcessorBase& m_processor;
    int m_program;
    juce::String m_oldName;
    juce::String m_newName;
};

} // namespace lumox
