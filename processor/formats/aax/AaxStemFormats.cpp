/*
 * Holds the channel configurations the plug-in offers and maps stem formats to channel counts.
 */
#include "processor/formats/aax/AaxStemFormats.h"

namespace lumox
{

using namespace aax;

// The order matters beyond this table: describeComponent adds the row's index to the plug-in ids,
// so new rows belong at the end.
const AaxChannelConfiguration aaxChannelConfigurations[numAaxChannelConfigurations] = {
    {1, AAX_eStemFormat_Mono}, {2, AAX_eStemFormat_Stereo},  {3, AAX_eStemFormat_LCR},
    {4, AAX_eStemFormat_Quad}, {5, AAX_eStemFormat_5_0},     {6, AAX_eStemFormat_5_1},
    {7, AAX_eStemFormat_6_1},  {8, AAX_eStemFormat_7_1_DTS}, {8, AAX_eStemFormat_7_1_SDDS},
};

int channelCountOfStemFormat (std::uint32_t stemFormat)
{
    // Accepts more formats than the table offers: both 7.0 formats give 7, although the
    // seven-channel row is 6.1.
    switch (stemFormat)
    {
    case AAX_eStemFormat_Mono:
        return 1;
    case AAX_eStemFormat_Stereo:
        return 2;
    case AAX_eStemFormat_LCR:
        return 3;
    case AAX_eStemFormat_Quad:
        return 4;
    case AAX_eStemFormat_5_0:
        return 5;
    case AAX_eStemFormat_5_1:
        return 6;
    case AAX_eStemFormat_6_1:
    case AAX_eStemFormat_7_0_SDDS:
    case AAX_eStemFormat_7_0_DTS:
        return 7;
    case AAX_eStemFormat_7_1_SDDS:
    case AAX_eStemFormat_7_1_DTS:
        return 8;
    default:
        return 0;
    }
}

} // namespace lumox
