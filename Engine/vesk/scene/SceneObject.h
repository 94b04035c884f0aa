// One placed object of a scene: its definition name (the behaviour's type name), its own property values and
// its transform. Shared by std::shared_ptr between the scene and the behaviour made for it.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"
#include "vesk/scene/PropertyType.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <string>
#include <vector>

namespace Orv
{
class Scene;
class SceneObjectDefinitionManager;

struct SceneObject
{
    // Appends the definition's properties, each with this object's value where the definition allows a
    // per-instance value and the object has one of the same name and type. Nothing when the definition is
    // unknown. The caller empties the list first.
    void CalculateCombinedPropertySet(const SceneObjectDefinitionManager& aDefinitions,
                                      std::vector<ScenePropertyDefinition>& aList) const;

    // Scale, then the rotation (Euler degrees about X, Y, Z), then the translation.
    Matrix4x4 GetTransform() const;
    // Translation, scale and rotation from the matrix (rows 1-3 the axes, row 4 the translation).
    void SetTransformFromMatrix(const Matrix4x4& aMatrix);

    // With a scene, its path counts follow the change.
    void SetPath(Scene* aScene, StringId aPath);

    StringId definition;
    std::vector<SceneProperty> properties;
    Vector3<float> translation{0.0f, 0.0f, 0.0f};
    Vector3<float> rotation{0.0f, 0.0f, 0.0f};
    Vector3<float> scale{1.0f, 1.0f, 1.0f};
    std::string name = "Scene Object";
    StringId path;
};
} // namespace Orv
