// Kind-checked access to a particle property's value.
#include "vesk/particles/ParticleProperty.h"

#include "vesk/core/Assert.h"

namespace Orv
{
ParticleEasing& ParticleProperty::GetEasing()
{
    // A wrong kind is only reported: the return still hands back the easing record, which is
    // separate storage, so writing to it leaves the value of the property's real kind unchanged.
    ORV_ASSERT(myType == ParticlePropertyType::Easing);
    return myEasing;
}

ParticleConstant& ParticleProperty::GetConstant()
{
    ORV_ASSERT(myType == ParticlePropertyType::Constant);
    return myConstant;
}

ParticleVector3& ParticleProperty::GetVector3()
{
    ORV_ASSERT(myType == ParticlePropertyType::Vector3);
    return myVector3;
}

Color& ParticleProperty::GetColor()
{
    ORV_ASSERT(myType == ParticlePropertyType::Color);
    return myColor;
}
} // namespace Orv
