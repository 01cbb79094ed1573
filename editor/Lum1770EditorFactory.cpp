/*
 * Connects the processor to its window through a factory lambda; the host owns each editor it
 * creates.
 */
#include "editor/Lum1770EditorFactory.h"

#include "editor/Lum1770Editor.h"
#include "processor/Lum1770Processor.h"

namespace lumox
{

void installLum1770Editor()
{
    Lum1770Processor::setEditorFactory (
        [] (Lum1770Processor& processor) -> juce::AudioProcessorEditor*
        { return new Lum1770Editor (processor); });
}

} // namespace lumox
