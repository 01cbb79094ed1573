#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** Stores "Hide Dialog Warning" for every later session, then closes the menu overlay as
 * OxJuceMenuScreenHidePopups does. Adds no items. Message thread. */
class OxJuceMenuScreenHidePopupsNoMoreWarnings : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
