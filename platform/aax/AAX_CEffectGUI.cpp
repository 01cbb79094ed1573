/*
 * Stores the given pointer, null included, in place of any earlier one.
 */
#include "platform/aax/AAX_CEffectGUI.h"

namespace lumox::aax
{

AAX_Result AAX_CEffectGUI::Initialize (AAX_CEffectParameters* effectParameters)
{
    m_effectParameters = effectParameters;
    return AAX_SUCCESS;
}

} // namespace lumox::aax
