#pragma once

#include "processor/LoudnessAnalysisAlgo.h"

namespace lumox
{

/** What the CSV row writer reads from a processor. Base is the processor base type. */
template <typename Base> class ExportableProcessor
{
public:
    virtual ~ExportableProcessor() = default;

    /** The engine adapter. Any thread. */
    virtual LoudnessAnalysisAlgo<Base>& getAlgorithm() = 0;

    /** The timecode offset added to the CSV time columns, in seconds. Any thread. */
    virtual int getTimecodeOffsetSeconds() = 0;
};

} // namespace lumox
