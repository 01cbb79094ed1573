#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** The dialogue-detection credit's details: the licensing notice and the patents, and the way back
 * to the options and credits. Message thread. */
class OxJuceMenuScreenDolbyLicenseNotice : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
