#pragma once

#include "platform/aax/AaxController.h"
#include "platform/aax/AaxObject.h"
#include "platform/aax/AaxParameterList.h"

namespace lumox::aax
{

/**
    The effect-parameters object of one plug-in instance: it keeps the host's controller, owns the
    registered parameters and fills the algorithm's private data. Products derive from it and do
    their set-up in EffectInit.
*/
class AAX_CEffectParameters : public AaxObject
{
public:
    /** Keeps the controller (which must outlive this object), then runs EffectInit. A null
        controller and a second call are refused. Host's thread. */
    AAX_Result Initialize (const AaxController* controller);

    /** Fills field fieldIndex of the algorithm context for this instance; the base zero-fills.
        Host's thread. */
    virtual AAX_Result ResetFieldData (std::int32_t fieldIndex, void* data, std::uint32_t size);

    /** A value from the host (automation or the user); unknown identifiers are refused. Any
        thread. */
    virtual AAX_Result SetParameterValue (const std::string& identifier, double value);

    /** The current value of a parameter; 0 for an unknown identifier. Any thread. */
    double GetParameterValue (const std::string& identifier) const;

    AaxParameterList& Parameters() { return m_parameters; }
    const AaxParameterList& Parameters() const { return m_parameters; }

    /** The host's controller; null before Initialize. Any thread. */
    const AaxController* Controller() const { return m_controller; }

protected:
    /** The product's set-up: parameters and processing state. Host's thread. */
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

private:
    const AaxController* m_controller = nullptr;
    AaxParameterList m_parameters;
};

} // namespace lumox::aax
