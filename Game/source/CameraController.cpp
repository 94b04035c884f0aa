// The camera controller; see CameraController.h.
#include "CameraController.h"

#include "GameServices.h"

#include "vesk/Math/FMath.h"
#include "vesk/graphics/Camera.h"

#include <algorithm>
#include <cmath>

// Each Update eases a stored follow height towards the target from SetTargetY, adds a fading
// random offset while a shake runs, and writes x and y into the shared game camera, leaving z
// alone. The follow height is kept apart from the camera's translation, so neither the shake nor
// the floor clamp feeds back into the easing.
CameraController* gCurrentCameraController = nullptr;

CameraController::CameraController()
    : myCamera(GameServices::myCamera.get()), myRandomEngine(std::random_device{}()),
      myResolution(GameServices::GetResolution())
{
    if (myCamera != nullptr)
    {
        const Orv::Vector3<float> translation = myCamera->GetTransform().GetTranslation();
        myBaseX = translation.x;
        myFollowY = translation.y;
    }
    if (gCurrentCameraController == nullptr)
    {
        gCurrentCameraController = this;
    }
}

CameraController::~CameraController()
{
    gCurrentCameraController = nullptr;
}

void CameraController::SetTargetY(float aY, bool aSnap)
{
    myTargetY = aY + myTargetOffset;
    if (aSnap)
    {
        // The follow height jumps as well, otherwise the next Update would ease on from the old
        // one.
        myFollowY = myTargetY;
        if (myCamera != nullptr)
        {
            Orv::Vector3<float> translation = myCamera->GetTransform().GetTranslation();
            translation.y = myTargetY;
            myCamera->GetTransform().SetTranslation(translation);
        }
    }
}

void CameraController::StartShake(float aMagnitude, float aDuration)
{
    if (myIsShaking)
    {
        return;
    }
    myShakeMagnitude = aMagnitude;
    myShakeDuration = aDuration;
    myShakeStartTime = GameServices::GetTotalTime();
    myIsShaking = true;
}

float CameraController::DrawUnitFloat()
{
    return static_cast<float>(myRandomEngine() >> 8) / 16777216.0f;
}

void CameraController::Update()
{
    if (myCamera == nullptr)
    {
        return;
    }
    const Orv::Vector2<float> resolution = GameServices::GetResolution();
    if (resolution.x != myResolution.x || resolution.y != myResolution.y)
    {
        myCamera->SetPerspectiveProjection(90.0f, resolution, 0.1f, 5000.0f);
        myResolution = resolution;
    }

    // Closes a share of the remaining gap: a step of 0.02 s at speed 1.5 takes 3%, so a gap of 100
    // shrinks to 97.
    myFollowY = Orv::FMath::Lerp(myFollowY, myTargetY, GameServices::GetDeltaTime() * myFollowSpeed);

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    const float now = GameServices::GetTotalTime();
    // The strict comparison keeps a zero duration out of the division below.
    if (myIsShaking && myShakeDuration > now - myShakeStartTime)
    {
        const float angle = DrawUnitFloat() * Orv::FMath::TwoPi;
        // Fades linearly: magnitude 20 is down to 15 after a quarter of the duration.
        const float amplitude = Orv::FMath::Lerp(myShakeMagnitude, 0.0f, (now - myShakeStartTime) / myShakeDuration);
        offsetX = std::cos(angle) * amplitude;
        offsetY = std::sin(angle) * amplitude;
    }
    else
    {
        myIsShaking = false;
    }

    Orv::Vector3<float> translation = myCamera->GetTransform().GetTranslation();
    translation.x = myBaseX + offsetX;
    // Clamped after the shake, so an offset cannot push the camera below the floor.
    translation.y = std::max(myFollowY + offsetY, myMinY);
    myCamera->GetTransform().SetTranslation(translation);
}
