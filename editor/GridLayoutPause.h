#pragma once

#include "widgets/layout/OxJuceGridComponent.h"

namespace lumox
{

/** Keeps a grid's layout off while a builder or style operation changes it, and puts it back
    as it was at the end of the scope. Message thread. */
class GridLayoutPause
{
public:
    explicit GridLayoutPause (OxJuceGridComponent& grid)
        : m_grid (grid), m_wasEnabled (grid.isLayoutEnabled())
    {
        m_grid.setLayoutEnabled (false);
    }
    ~GridLayoutPause() { m_grid.setLayoutEnabled (m_wasEnabled); }

private:
    OxJuceGridComponent& m_grid;
    bool m_wasEnabled;

    JUCE_DECLARE_NON_COPYABLE (GridLayoutPause)
};

} // namespace lumox
