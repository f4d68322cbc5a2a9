#pragma once

#include "Parameter.h"

namespace kostrel
{

class AlgorithmBase;

/** One declaration of an algorithm: a copy of a descriptor's name and type, the algorithm
    that declared it and the descriptor itself, to which the checks forward.
    The descriptor must outlive the declaration (descriptors are global constants).
*/
class ParameterInfo : public ParameterBase
{
public:
    ParameterInfo (const ParameterBase& descriptorToUse, const AlgorithmBase* ownerOfDeclaration)
        : ParameterBase (descriptorToUse.getName(), descriptorToUse.getType())
        , owner (ownerOfDeclaration)
        , descriptor (&descriptorToUse)
    {
    }

    ParameterInfo (const ParameterInfo&) = default;
    ParameterInfo& operator= (const ParameterInfo&) = default;

    bool isRequired() const override { return descriptor->isRequired(); }
    std::string getConditionText() const override { return descriptor->getConditionText(); }
    Result checkValue (const any* value) const override { return descriptor->checkValue (value); }

    const AlgorithmBase* getOwner() const noexcept { return owner; }
    const ParameterBase& getDescriptor() const noexcept { return *descriptor; }

private:
    const AlgorithmBase* owner;
    const ParameterBase* descriptor;
};

} // namespace kostrel
