// A camera as a value: its placement (rows 1-3 the axes, row 4 the position) and a left-handed projection with
// depth 0..1, plus the projection of world points to screen coordinates centred on the screen, y up.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"

namespace Orv
{
class Camera
{
public:
    Camera() = default;

    void SetTransform(const Matrix4x4& aTransform) { myTransform = aTransform; }
    const Matrix4x4& GetTransform() const { return myTransform; }
    // Callers move the camera by writing its translation row directly.
    Matrix4x4& GetTransform() { return myTransform; }
    const Matrix4x4& GetProjection() const { return myProjection; }

    void SetOrthographicProjection(float aLeft, float aRight, float aBottom, float aTop, float aNearPlane,
                                   float aFarPlane);
    // aHorizontalFov in degrees; the vertical extent follows from the aspect ratio of aResolution.
    void SetPerspectiveProjection(float aHorizontalFov, Vector2f aResolution, float aNearPlane, float aFarPlane);

    // Screen position of aWorldPoint (origin at the screen centre, y up) in aOut; false, with aOut untouched, when
    // the point's depth ratio lies outside -1..1.
    bool ProjectToScreen(Vector3f aWorldPoint, Vector2f& aOut, Vector2f aResolution) const;

    // Carried with the camera into the shader constants; nothing changes them.
    float GetFirstShaderValue() const { return myFirstShaderValue; }
    float GetSecondShaderValue() const { return mySecondShaderValue; }

private:
    Matrix4x4 myTransform;
    Matrix4x4 myProjection;
    float myFirstShaderValue = 1.0f;
    float mySecondShaderValue = 10000.0f;
};
} // namespace Orv
