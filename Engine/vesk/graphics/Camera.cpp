// Camera projections and world-to-screen projection.
#include "vesk/graphics/Camera.h"

#include "vesk/Math/FMath.h"
#include "vesk/core/Assert.h"

#include <cmath>

namespace Orv
{
// Builds projections for row vectors, with the offsets in row 4, and uses the stored one to take
// world points to the screen. Both setters start from a fresh matrix, so no term of an earlier
// projection survives. ProjectToScreen combines the current placement and projection. In the
// orthographic case, left 0 and right 1920 give scale 2/1920 and offset -1, taking x 0 to -1 and x
// 1920 to 1.
void Camera::SetOrthographicProjection(float aLeft, float aRight, float aBottom, float aTop, float aNearPlane,
                                       float aFarPlane)
{
    myProjection = Matrix4x4();
    myProjection(1, 1) = 2.0f / (aRight - aLeft);
    myProjection(2, 2) = 2.0f / (aTop - aBottom);
    myProjection(3, 3) = 1.0f / (aFarPlane - aNearPlane);
    myProjection(4, 1) = -(aLeft + aRight) / (aRight - aLeft);
    myProjection(4, 2) = -(aBottom + aTop) / (aTop - aBottom);
    myProjection(4, 3) = -aNearPlane / (aFarPlane - aNearPlane);
}

void Camera::SetPerspectiveProjection(float aHorizontalFov, Vector2f aResolution, float aNearPlane, float aFarPlane)
{
    // Reported, then built from the formulas anyway: callers get the matrix they asked for.
    ORV_ASSERT(aNearPlane < aFarPlane);
    ORV_ASSERT(aNearPlane >= FMath::KindaSmallNumber);
    // Half the field of view: 90 degrees gives a scale of 1, and at 1920x1080 the vertical factor
    // becomes 1.78.
    const float scale = std::tan(aHorizontalFov * (3.14159265f / 180.0f) * 0.5f);
    myProjection = Matrix4x4();
    myProjection(1, 1) = 1.0f / scale;
    myProjection(2, 2) = aResolution.x / (scale * aResolution.y);
    myProjection(3, 3) = aFarPlane / (aFarPlane - aNearPlane);
    // Copies the view depth into w, so dividing by w gives the perspective shrink.
    myProjection(3, 4) = 1.0f;
    myProjection(4, 3) = -aNearPlane * aFarPlane / (aFarPlane - aNearPlane);
    myProjection(4, 4) = 0.0f;
}

bool Camera::ProjectToScreen(Vector3f aWorldPoint, Vector2f& aOut, Vector2f aResolution) const
{
    const Matrix4x4& t = myTransform;
    const Vector3f d = aWorldPoint - t.GetTranslation();
    // The inverse of a rotation-and-translation placement: the offset expressed along the camera's axes.
    const Vector4f view(d.x * t(1, 1) + d.y * t(1, 2) + d.z * t(1, 3), d.x * t(2, 1) + d.y * t(2, 2) + d.z * t(2, 3),
                        d.x * t(3, 1) + d.y * t(3, 2) + d.z * t(3, 3), t(4, 4));
    const Vector4f clip = view * myProjection;
    const float k = clip.w == 0.0f ? 1.0f : 1.0f / clip.w;
    const float depth = clip.z * k;
    // With near 1 and far 100, a point 5 units behind the camera gets depth 1.21 and is rejected
    // here.
    if (depth < -1.0f || depth > 1.0f)
    {
        return false;
    }
    aOut = {clip.x * k * aResolution.x / 2.0f, clip.y * k * aResolution.y / 2.0f};
    return true;
}
} // namespace Orv
