// One particle of an emitter's pool.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"
#include "vesk/particles/PerlinNoise.h"

namespace Orv
{
struct Particle
{
    Vector3<float> myPosition{0.0f, 0.0f, 0.0f}; // relative to the emitter's position
    float myRotation = 0.0f;                     // degrees about the viewing axis
    Vector3<float> myVelocity{0.0f, 0.0f, 0.0f};
    Vector3<float> myAcceleration{0.0f, 0.0f, 0.0f};
    // The transform this particle's sprite had before the latest draw; the level collisions probe with it.
    Matrix4x4 myLastTransform;
    float myScale = 0.0f;
    Vector3<float> myStartScale{0.0f, 0.0f, 0.0f};
    float myAge = 0.0f;
    float myLifetime = 0.0f;
    bool myIsAlive = false;
    float myAlpha = 0.0f;
    PerlinNoise myNoise;

    // This particle's own latest drawn transform. Sprite instances are packed by alive order, so the instance
    // slot a particle draws into changes whenever an earlier particle dies or spawns; the previous transform is
    // therefore kept here rather than read back from the slot.
    Matrix4x4 myDrawnTransform;
    bool myHasDrawnTransform = false;
};
} // namespace Orv
