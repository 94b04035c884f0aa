/*
 * Keeps a scene's objects by id, the order in which the ids were first added, and a count of the
 * objects using each path. Path changes are reported to the scene so that the counts stay in step.
 * An object also merges its own property values into those of its definition, and converts its
 * scale, Euler rotation and translation to a matrix and back.
 */
#include "vesk/scene/Scene.h"

#include "vesk/Math/Quaternion.h"
#include "vesk/scene/SceneObjectDefinition.h"

namespace Orv
{
void Scene::ChangeObjectPath(StringId aOldPath, StringId aNewPath)
{
    // Counting up first keeps the entry when both paths are equal: 1 becomes 2, then 1 again.
    ++myPathCounts[aNewPath];
    DropPathCount(aOldPath);
}

void Scene::DropPathCount(StringId aPath)
{
    const auto it = myPathCounts.find(aPath);
    // Unknown paths are ignored, and an entry is erased at zero, so the map holds only paths in
    // use.
    if (it != myPathCounts.end() && --it->second == 0)
    {
        myPathCounts.erase(it);
    }
}

void Scene::SetObject(int32_t aId, std::shared_ptr<SceneObject> aObject)
{
    ++myPathCounts[aObject->path];
    // A replaced object keeps its id's place in the load order.
    auto [it, inserted] = myObjects.try_emplace(aId, nullptr);
    if (inserted)
    {
        myLoadOrder.push_back(aId);
    }
    else
    {
        // The replaced object no longer uses its path.
        DropPathCount(it->second->path);
    }
    it->second = std::move(aObject);
}

std::vector<std::shared_ptr<SceneObject>> Scene::GetObjectsInLoadOrder() const
{
    std::vector<std::shared_ptr<SceneObject>> objects;
    objects.reserve(myLoadOrder.size());
    for (const int32_t id : myLoadOrder)
    {
        if (const auto it = myObjects.find(id); it != myObjects.end())
        {
            objects.push_back(it->second);
        }
    }
    return objects;
}

void Scene::Clear()
{
    myObjects.clear();
    myPathCounts.clear();
    myLoadOrder.clear();
}

void SceneObject::CalculateCombinedPropertySet(const SceneObjectDefinitionManager& aDefinitions,
                                               std::vector<ScenePropertyDefinition>& aList) const
{
    const SceneObjectDefinition* objectDefinition = aDefinitions.GetDefinition(definition);
    if (objectDefinition == nullptr)
    {
        return;
    }
    for (const ScenePropertyDefinition& property : objectDefinition->properties)
    {
        // Appends without clearing aList. The reference is valid only until the next emplace_back,
        // which may move the elements.
        ScenePropertyDefinition& combined = aList.emplace_back(property);
        if ((property.flags & ScenePropertyFlags::PerInstance) == 0)
        {
            continue;
        }
        // Only the first object property of that name counts, even when its type does not match.
        for (const SceneProperty& own : properties)
        {
            if (own.name == property.name)
            {
                if (own.type == property.type)
                {
                    combined.value = own.value;
                }
                break;
            }
        }
    }
}

Matrix4x4 SceneObject::GetTransform() const
{
    return Matrix4x4::Compose(scale, Quaternion::FromEulerAngles(rotation), translation);
}

void SceneObject::SetTransformFromMatrix(const Matrix4x4& aMatrix)
{
    Quaternion orientation;
    aMatrix.Decompose(translation, orientation, scale);
    rotation = orientation.GetEulerAngles();
}

void SceneObject::SetPath(Scene* aScene, StringId aPath)
{
    if (aScene != nullptr)
    {
        // Has to run before the assignment below, since the old path is read from the member.
        aScene->ChangeObjectPath(path, aPath);
    }
    path = aPath;
}
} // namespace Orv
