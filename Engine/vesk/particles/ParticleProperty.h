// The four kinds of named particle property (easing curve, constant, vector, colour) and how a property holds one.
#pragma once

#include "vesk/Math/Color.h"

#include <cstdint>

namespace Orv
{
enum class ParticlePropertyType : int32_t
{
    Easing = 1,
    Constant = 2,
    Vector3 = 3,
    Color = 4,
};

// The curve numbers of ParticleEasing::myFunction.
enum class EasingFunction : int32_t
{
    Constant = 0,
    Linear = 1,
    Quartic = 2,
    Gaussian = 3,
};

struct ParticleEasing
{
    int32_t myFunction = 0;
    float myStart = 0.0f;
    float myEnd = 0.0f;
};

// A number that is either fixed (myMin) or drawn evenly from [myMin, myMax].
struct ParticleConstant
{
    bool myIsRandom = false;
    float myMin = 0.0f;
    float myMax = 0.0f;
};

// Three constants; a proportional vector samples x once and uses it on every axis.
struct ParticleVector3
{
    bool myIsProportional = false;
    ParticleConstant myX;
    ParticleConstant myY;
    ParticleConstant myZ;
};

// One property: the kind and its value, zeroed at construction. The four records sit side by side rather than in
// a variant, so an accessor asked for the wrong kind can report it and still hand back writable storage.
class ParticleProperty
{
public:
    ParticleProperty() = default;
    explicit ParticleProperty(ParticlePropertyType aType) : myType(aType) {}

    ParticlePropertyType GetType() const { return myType; }

    ParticleEasing& GetEasing();
    ParticleConstant& GetConstant();
    ParticleVector3& GetVector3();
    Color& GetColor();
    const ParticleEasing& GetEasing() const { return const_cast<ParticleProperty*>(this)->GetEasing(); }
    const ParticleConstant& GetConstant() const { return const_cast<ParticleProperty*>(this)->GetConstant(); }
    const ParticleVector3& GetVector3() const { return const_cast<ParticleProperty*>(this)->GetVector3(); }
    const Color& GetColor() const { return const_cast<ParticleProperty*>(this)->GetColor(); }

private:
    ParticlePropertyType myType = ParticlePropertyType::Constant;
    ParticleEasing myEasing;
    ParticleConstant myConstant;
    ParticleVector3 myVector3;
    Color myColor{0.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace Orv
