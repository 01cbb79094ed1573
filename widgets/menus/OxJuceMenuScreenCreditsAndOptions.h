#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

#include <juce_core/juce_core.h>

namespace lumox
{

/** The options (profiling and the product's own), the credits three to a line in random order, the
 * technology credit of the plug-in format, the product's credits, the link to the maker's web page
 * and the way back. Message thread. */
class OxJuceMenuScreenCreditsAndOptions : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;

    /** The credit of the technology behind a plug-in format (by wrapper type); empty for
        formats without one. */
    static juce::String technologyCredit (int wrapperType);

    /** The names in random order, namesPerLine to a line joined by ", ", the last line
        partial. */
    static juce::StringArray creditLines (juce::StringArray names, int namesPerLine,
                                          juce::Random& random);
};

} // namespace lumox
