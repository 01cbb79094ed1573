#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** The warning that dialogue-gated readings in the "Time Code" history mode are a guideline only,
 * with the two ways of closing it. Message thread. */
class OxJuceMenuScreenDialogTimecodeWarning : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
