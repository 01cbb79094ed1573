#pragma once

#include "platform/aax/AAX_CEffectParameters.h"

namespace lumox::aax
{

/**
    The window of one plug-in instance. The host initialises it with the instance's effect
    parameters, then asks for the view's contents when it opens the window and drops them when it
    closes it. The base keeps the effect parameters and shows nothing. Message thread.
*/
class AAX_CEffectGUI : public AaxObject
{
public:
    /** Keeps the effect parameters (which must outlive this object). */
    virtual AAX_Result Initialize (AAX_CEffectParameters* effectParameters);

    AAX_CEffectParameters* GetEffectParameters() const { return m_effectParameters; }

    virtual AAX_Result CreateViewContents() { return AAX_SUCCESS; }
    virtual AAX_Result DeleteViewContents() { return AAX_SUCCESS; }

private:
    AAX_CEffectParameters* m_effectParameters = nullptr;
};

} // namespace lumox::aax
