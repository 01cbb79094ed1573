// The processor base's side of the private command set of the standalone host.

#include "processor/base/OxJuceProcessorBase.h"
#include "processor/base/StandaloneWrapperProtocol.h"

namespace lumox
{

namespace
{
/** A path handed over by the host: absolute, without control characters, of sane length. */
bool isAcceptablePath (const juce::String& path)
{
    // Checked before the character walk below, so that loop sees at most 4096 characters; a path
    // of exactly 4096 still passes, one of 4097 does not.
    if (path.isEmpty() || path.length() > 4096 || !juce::File::isAbsolutePath (path))
        return false;
    // Steps by whole characters, not bytes; a tab (9) or line feed (10) anywhere rejects the path.
    for (auto p = path.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20)
            return false;
    return true;
}
} // namespace

// The marker arrives in index and the command number in value; answers go back as the return value
// or through ptr. Zero means "no", "done" and "not handled" alike, so a caller cannot tell these
// apart. Only the commands that use ptr depend on the host having identified itself.
juce::pointer_sized_int OxJuceProcessorBase::vendorSpecificVST2 (juce::int32 index,
                                                                 juce::pointer_sized_int value,
                                                                 void* ptr, float opt)
{
    namespace Protocol = StandaloneWrapperProtocol;
    if (index != Protocol::marker)
        return 0;

    // Command data lives in the host's memory and is only meaningful from the standalone host,
    // which identifies itself first: other callers get no pointer dereferenced.
    const bool trustedPointer = ptr != nullptr && runningInStandaloneHost;
    switch (value)
    {
    case Protocol::hostCmdAnalysisPassStart:
        // Set before the hook runs, so analysisPassStarting already sees the new mode; the end
        // commands call their hook first and then return to realTime.
        processingMode = analysisPass;
        analysisPassStarting();
        return 0;
    case Protocol::hostCmdRenderPassStart:
        processingMode = renderPass;
        renderPassStarting();
        return 0;
    case Protocol::hostCmdAnalysisPassEnd:
        analysisPassFinished();
        processingMode = realTime; // the next blocks are played again
        return 0;
    case Protocol::hostCmdRenderPassEnd:
        renderPassFinished();
        processingMode = realTime;
        return 0;
    case Protocol::hostCmdQueryRenderBypassed:
        // The pointer must lead to a constructed juce::String, because assignment releases its old
        // content.
        if (trustedPointer)
            *static_cast<juce::String*> (ptr) = "False";
        return 0;
    case Protocol::hostCmdRenderedFile:
        if (trustedPointer && isAcceptablePath (*static_cast<const juce::String*> (ptr)))
            onHostRenderedFile (*static_cast<const juce::String*> (ptr));
        return 0;
    case Protocol::hostCmdQueryMenuOpen:
        return getParameterValue (getShowMenuParamId()) != 0.0f ? 1 : 0;
    case Protocol::hostCmdOpenMenu:
        // Not forced, so a menu parameter already at 1 gets no second undo step.
        setParameterWithUndo (getShowMenuParamId(), 1.0f, true, false, false);
        return 0;
    case Protocol::hostCmdFileDetails:
        if (trustedPointer)
            takeFileDetails (*static_cast<const juce::XmlElement*> (ptr));
        return 0;
    case Protocol::hostCmdQueryChannelOrder:
        return getChannelLayoutIndex();
    case Protocol::hostCmdSetEditorBounds:
        if (trustedPointer)
            setEditorBounds (static_cast<const juce::int32*> (ptr), opt > 1.0f);
        return 0;
    case Protocol::hostCmdQueryEditorWidth:
        return getActiveEditor() != nullptr ? getActiveEditor()->getWidth() : 0;
    case Protocol::hostCmdQueryEditorHeight:
        return getActiveEditor() != nullptr ? getActiveEditor()->getHeight() : 0;
    case Protocol::hostCmdSetFullScreen:
        hostFullScreen = opt > 0.0f;
        return hostFullScreen ? 1 : 0;
    case Protocol::hostCmdQueryAlwaysOnTop:
        return alwaysOnTop ? 1 : 0;
    case Protocol::hostCmdHostIsStandalone:
        // Takes effect from the next call, as trustedPointer was worked out before the switch;
        // pointer commands sent earlier do nothing and still return 0.
        runningInStandaloneHost = true;
        return 0;
    case Protocol::hostCmdTransportStarted:
        hostTransportRunning = true;
        return 0;
    case Protocol::hostCmdTransportStopped:
        hostTransportRunning = false;
        return 0;
    default:
        return 0;
    }
}

void OxJuceProcessorBase::takeFileDetails (const juce::XmlElement& element)
{
    // Copied before use; a path that is not a plain absolute path is not taken.
    juce::XmlElement copy (element);
    const auto path = copy.getStringAttribute ("FULLPATHNAME");
    // Only the path is dropped: with "takes/a.wav", a relative path, the other attributes still
    // reach setFileDetails. A missing attribute reads as empty and needs no removal.
    if (path.isNotEmpty() && !isAcceptablePath (path))
        copy.removeAttribute ("FULLPATHNAME");
    setFileDetails (copy);
}

void OxJuceProcessorBase::setEditorBounds (const juce::int32* size, bool fullScreen)
{
    auto* editor = getActiveEditor();
    auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
    // The size is read only once a peer exists; it must then hold two integers, width before
    // height.
    if (peer == nullptr || size[0] <= 0 || size[1] <= 0)
        return;
    // Sizes the native window and moves it to the origin: {800, 600} gives bounds 0, 0, 800, 600.
    peer->setBounds ({0, 0, size[0], size[1]}, fullScreen);
}

} // namespace lumox
