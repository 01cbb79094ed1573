#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** Says where the manual was expected, and leads back to the main menu. Message thread. */
class OxJuceMenuScreenOpenManualError : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
