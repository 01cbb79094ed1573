#pragma once

#include "platform/aax/AaxCollection.h"

namespace lumox
{

/** Bit of the description flags: every configuration offers the AudioSuite analyse and render
    buttons. */
constexpr int audioSuiteButtonsFlag = 1;

/** Reads "AudioSuiteAnalyseAndRender" from the product's settings: exactly 4 bytes holding a
    float other than 0 set the AudioSuite buttons flag, anything else clears it. At module start,
    before any processor exists. */
void readAudioSuiteSetting();

/** The flags the description follows, as readAudioSuiteSetting left them. Any thread. */
int getAudioSuiteDescriptionFlags();

/** The creator of the plug-in's procedure of that kind: effect parameters, GUI or AudioSuite
    host processor; null for any other kind. Any thread. */
aax::AaxCreateProc aaxProcedureCreator (std::int32_t kind);

/** Fills the collection with the plug-in's identity, procedures and its nine channel
    configurations. Host's thread. */
void describeEffect (aax::AaxCollection& collection);

} // namespace lumox
