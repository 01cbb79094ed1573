#pragma once

// The plain values that an AAX host and a plug-in module exchange on this platform: result
// codes, four-character type ids, chunk ids, stem formats, property ids, procedure kinds and
// algorithm fields. Written for this product; no vendor header is used.

#include <cstdint>

namespace lumox::aax
{

using AAX_Result = std::int32_t;
using AAX_CTypeID = std::uint32_t;

constexpr AAX_Result AAX_SUCCESS = 0;
constexpr AAX_Result errorInvalidArgument = -20001;
constexpr AAX_Result errorUnknownProcedure = -20002;
constexpr AAX_Result errorObjectsAlive = -20003;
/** A host processor whose effect parameters are not the product's processor glue. */
constexpr AAX_Result errorNoProcessor = -20004;
constexpr AAX_Result errorOutOfMemory = -20005;
/** A chunk id the instance does not keep. */
constexpr AAX_Result errorUnknownChunk = -20006;
/** A chunk whose bytes cannot be read; nothing of it was applied. */
constexpr AAX_Result errorDamagedChunk = -20007;

/** The version this layer reports for itself through ACFGetSDKVersion. */
constexpr std::uint64_t layerVersion = 0x0001000000000000ull;

/** A four-character code as a 32-bit number, the first character in the high byte. */
constexpr AAX_CTypeID fourCharCode (const char (&code)[5])
{
    return ((AAX_CTypeID)(unsigned char)code[0] << 24) |
           ((AAX_CTypeID)(unsigned char)code[1] << 16) |
           ((AAX_CTypeID)(unsigned char)code[2] << 8) | (AAX_CTypeID)(unsigned char)code[3];
}

/** The chunk of a session that carries the values of an instance's registered parameters. */
constexpr AAX_CTypeID parameterChunkId = fourCharCode ("prms");

/** Channel formats of a component's audio input and output. */
enum AAX_EStemFormat : std::uint32_t
{
    AAX_eStemFormat_Mono = 0x00000001,
    AAX_eStemFormat_Stereo = 0x00010002,
    AAX_eStemFormat_LCR = 0x00020003,
    AAX_eStemFormat_Quad = 0x00040004,
    AAX_eStemFormat_5_0 = 0x00050005,
    AAX_eStemFormat_5_1 = 0x00060006,
    AAX_eStemFormat_6_1 = 0x00080007,
    AAX_eStemFormat_7_0_SDDS = 0x00090007,
    AAX_eStemFormat_7_1_SDDS = 0x000A0008,
    AAX_eStemFormat_7_0_DTS = 0x000B0007,
    AAX_eStemFormat_7_1_DTS = 0x000C0008,
    AAX_eStemFormat_None = 0xFF9C0000,
};

/** Ids of the properties a component descriptor carries. */
enum AAX_EProperty : std::int32_t
{
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_AudioSuite = 14,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_CanBypass = 60,
    /** 1: the AudioSuite window offers separate analyse and render buttons. */
    AAX_eProperty_AnalyseAndRenderButtons = 103,
};

/** What a procedure registered with an effect creates. */
enum AAX_EProcedureKind : std::int32_t
{
    AAX_eProcedure_EffectParameters = 0,
    AAX_eProcedure_EffectGUI = 1,
    AAX_eProcedure_HostProcessor = 3,
};

/** The kinds of the fields of an algorithm context. */
enum AAX_EFieldKind : std::int32_t
{
    AAX_eField_AudioInput,
    AAX_eField_AudioOutput,
    AAX_eField_BufferLength,
    AAX_eField_PrivateData,
};

/** Effect categories. */
constexpr std::uint32_t AAX_eCategory_SoundField = 512;

} // namespace lumox::aax
