/*
 * Supplies the fixed product name, version and manual base name as JUCE strings.
 */
#include "processor/Lum1770ProductInfo.h"

namespace lumox
{

juce::String getProductName()
{
    return "Lumox2";
}

juce::String getVersionString()
{
    return "2.0.1.18";
}

juce::String getManualBaseName()
{
    return "Lumox2";
}

} // namespace lumox
