#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** Opens the product manual as a document and goes back to the main menu, or, when the file is
 * missing or cannot be opened, goes to the error screen. Message thread. */
class OxJuceMenuScreenOpenManual : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
