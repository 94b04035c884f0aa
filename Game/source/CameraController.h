// Moves the game camera after the player: eases its height towards a target 450 units below the given height,
// keeps it above a floor, adds a short random shake on request and rebuilds the projection when the render
// resolution changes. The camera's horizontal position never follows anything.
#pragma once

#include "BehaviourBase.h"

#include "vesk/Math/Vector.h"

#include <cstdint>
#include <random>

namespace Orv
{
class Camera;
}

class CameraController : public BehaviourBase
{
public:
    // Takes the game camera slot and its current placement; becomes the current controller when there is none.
    CameraController();
    ~CameraController() override;

    // Target := aY - 450; with aSnap the camera jumps there at once.
    void SetTargetY(float aY, bool aSnap);
    // Ignored while a shake runs.
    void StartShake(float aMagnitude, float aDuration);
    void Update() override;

    // Test seam: a fixed seed instead of the nondeterministic one.
    void SetRandomSeed(uint32_t aSeed) { myRandomEngine.seed(aSeed); }
    bool IsShaking() const { return myIsShaking; }
    float GetTargetY() const { return myTargetY; }
    float GetFollowY() const { return myFollowY; }

private:
    // One 32-bit draw, its top 24 bits over 2^24: uniform in [0, 1) and never 1, which a float distribution
    // rounding all 32 bits can give.
    float DrawUnitFloat();

    float myFollowSpeed = 1.5f;
    Orv::Camera* myCamera = nullptr;
    float myTargetY = 0.0f;
    float myTargetOffset = -450.0f;
    float myShakeDuration = 0.0f;
    float myShakeMagnitude = 0.0f;
    float myShakeStartTime = 0.0f;
    bool myIsShaking = false;
    std::mt19937 myRandomEngine;
    float myBaseX = 0.0f;
    float myFollowY = 0.0f;
    Orv::Vector2<float> myResolution{0.0f, 0.0f};
    float myMinY = -22700.0f;
};

// The player's controller, which other behaviours shake; null while no controller exists.
extern CameraController* gCurrentCameraController;
