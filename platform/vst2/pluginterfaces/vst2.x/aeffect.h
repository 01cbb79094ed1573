// The project's own declaration of the VST 2.4 plug-in ABI, core part: the effect structure that
// host and plug-in share, its callbacks, flags and the basic opcodes. Written from the publicly
// documented ABI so that JUCE's VST2 wrapper and hosting compile against it; the values and the
// layout are those of the binary interface, so real hosts and plug-ins interoperate.
//
// JUCE includes this file inside its own namespace, so it includes nothing itself.

#ifndef LUMOX_VST2_AEFFECT_H
#define LUMOX_VST2_AEFFECT_H

#if defined(_WIN32)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

#pragma pack(push, 8)

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;
// The 64-bit type JUCE's wrapper and hosting declare their callbacks with (its pointer-sized
// integer), so that calls through the effect's function pointers match the functions' own types.
#if __SIZEOF_POINTER__ == 8
typedef VstInt64 VstIntPtr;
#else
typedef VstInt32 VstIntPtr;
#endif

/** Four characters as a 32-bit number, the first in the high byte. */
#define CCONST(a, b, c, d)                                                                         \
    ((((VstInt32)(a)) << 24) | (((VstInt32)(b)) << 16) | (((VstInt32)(c)) << 8) |               \
     (((VstInt32)(d)) << 0))

/** The protocol version this declaration describes (2.4). */
#define kVstVersion 2400

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode,
                                                       VstInt32 index, VstIntPtr value, void* ptr,
                                                       float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode,
                                                         VstInt32 index, VstIntPtr value,
                                                         void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                 VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs,
                                                       double** outputs, VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index,
                                                      float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

/** 'VstP', the value of AEffect::magic. */
#define kEffectMagic CCONST ('V', 's', 't', 'P')

/** The effect as the host sees it; the plug-in fills it and keeps it alive. */
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating process, no longer used
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1,
    effFlagsHasVu = 1 << 2,
    effFlagsCanMono = 1 << 3,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsExtIsAsync = 1 << 10,
    effFlagsExtHasBuffer = 1 << 11,
    effFlagsCanDoubleReplacing = 1 << 12,
};

/** Calls from the host to the plug-in, core set. */
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effNumOpcodes
};

/** Calls from the plug-in to the host, core set. */
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected
};

/** String lengths of the core calls, terminating zero included. */
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

/** A rectangle in pixels, as the editor size call answers it. */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

#pragma pack(pop)

#endif
