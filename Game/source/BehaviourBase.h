// The base of every game behaviour: the scene object it was made for, the life-cycle flags the scene handler acts
// on, a published position, and typed reads of the combined property list handed to Init.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/model/Animation.h"
#include "vesk/model/ModelInstance.h"
#include "vesk/scene/PropertyType.h"
#include "vesk/scene/SceneObject.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// The one empty operation behind every empty slot of the game's classes.
void DoNothing();

class BehaviourBase
{
public:
    // Behaviours are created value-initialised: members without an initialiser of their own start at zero, so
    // derived classes use default member initialisers and no user-provided default constructor.
    BehaviourBase() = default;
    BehaviourBase(const BehaviourBase&) = default;
    BehaviourBase& operator=(const BehaviourBase&) = default;

    // Keeps the list's address for the property reads of this call; derived classes call it first.
    virtual void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                      std::shared_ptr<Orv::SceneObject> aSceneObject);
    virtual void Update();
    virtual void Render();
    virtual ~BehaviourBase() = default;

    bool IsMarkedForDestroy() const { return myShouldDestroy; }
    // There is no way back: the scene handler deletes the behaviour after the update pass.
    void Destroy() { myShouldDestroy = true; }
    bool IsDead() const { return myIsDead; }
    void SetDead(const bool& aIsDead) { myIsDead = aIsDead; }
    bool IsActive() const { return myIsActive; }
    void SetActive(const bool& aIsActive) { myIsActive = aIsActive; }
    bool IsCheckpointSaved() const { return myIsCheckpointSaved; }
    void SetCheckpointSaved(const bool& aIsSaved) { myIsCheckpointSaved = aIsSaved; }
    Orv::Vector2<float> GetPosition() const { return myPosition; }
    void SetPosition(Orv::Vector2<float> aPosition) { myPosition = aPosition; }

    const std::shared_ptr<Orv::SceneObject>& GetSceneObject() const { return mySceneObject; }
    // Called by the scene handler once Init has returned: the list is reused for the next object.
    void ForgetProperties() { myProperties = nullptr; }

    // The first property of that name whose definition and value are both of type T; otherwise a message and
    // T's zero value. Only valid during Init: the scene handler reuses and frees the list afterwards.
    template <typename T> T GetProperty(const std::string& aName);

    // From the "Sprite"-typed property of that name; every match applies, so the last one wins.
    Orv::Sprite3DInstanceData GetSpriteInstanceData(const std::string& aPropertyName);
    Orv::SpriteSharedData GetSpriteSharedData(const std::string& aPropertyName);

    // From the "Model"-typed property of that name: the first whose model loads, with the property's texture
    // paths over the model's own, placed at the scene object. Otherwise a message and an empty instance.
    Orv::ModelInstance GetModelInstance(const std::string& aPropertyName);
    // The skinned model at that path (none for a model without joints, with a message), placed at the scene
    // object, with the texture at aTexturePath in its first slot.
    Orv::AnimatedModelInstance GetAnimatedModelInstance(std::string aModelPath, std::string aTexturePath);
    // A player for the clip of the first "Animation Clip"-typed property of that name on the instance's model;
    // otherwise a message and an empty player.
    Orv::AnimationPlayer GetAnimationPlayer(const std::string& aPropertyName,
                                            const Orv::AnimatedModelInstance& aInstance);

protected:
    // The scene object's name, "" without one, for the property messages.
    const char* GetObjectNameForMessages() const;
    // Calls aVisit with the value of each definition named aPropertyName whose definition and value are both of
    // type Value, in list order, until aVisit returns false. True when any definition matched.
    template <typename Value, typename Visit> bool ForEachPropertyOfType(const std::string& aPropertyName, Visit&& aVisit);
    // Calls aVisit for each sprite-typed definition named aPropertyName, in list order.
    template <typename Visit> bool ForEachSpriteProperty(const std::string& aPropertyName, Visit&& aVisit);

    std::vector<Orv::ScenePropertyDefinition>* myProperties = nullptr;
    std::shared_ptr<Orv::SceneObject> mySceneObject;
    bool myShouldDestroy = false;
    bool myIsDead = false;
    bool myIsActive = true;
    bool myIsCheckpointSaved = false;
    Orv::Vector2<float> myPosition{0.0f, 0.0f};
};

// "{ X: 1.5 Y: -2 }", for the game's debug lines.
std::ostream& operator<<(std::ostream& aStream, const Orv::Vector2<float>& aVector);

template <typename T> T BehaviourBase::GetProperty(const std::string& aName)
{
    const Orv::StringId name = Orv::StringRegistry::RegisterOrGetString(aName);
    const Orv::PropertyTypeBase* type = &Orv::PropertyType<T>::Instance;
    if (myProperties != nullptr)
    {
        for (const Orv::ScenePropertyDefinition& definition : *myProperties)
        {
            if (definition.name == name && definition.type == type && definition.value.GetType() == type)
            {
                return *definition.value.TryGet<T>();
            }
        }
    }
    std::printf("Failed to find property \"%s\" of \"%s\"\n", aName.c_str(), GetObjectNameForMessages());
    if constexpr (std::is_same_v<T, Orv::Color>)
    {
        return Orv::Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    else
    {
        return T{};
    }
}

template <typename Value, typename Visit>
bool BehaviourBase::ForEachPropertyOfType(const std::string& aPropertyName, Visit&& aVisit)
{
    const Orv::StringId name = Orv::StringRegistry::RegisterOrGetString(aPropertyName);
    const Orv::PropertyTypeBase* type = &Orv::PropertyType<Value>::Instance;
    bool found = false;
    if (myProperties == nullptr)
    {
        return false;
    }
    for (const Orv::ScenePropertyDefinition& definition : *myProperties)
    {
        if (definition.name == name && definition.type == type && definition.value.GetType() == type)
        {
            found = true;
            if (!aVisit(*definition.value.TryGet<Value>()))
            {
                break;
            }
        }
    }
    return found;
}

template <typename Visit> bool BehaviourBase::ForEachSpriteProperty(const std::string& aPropertyName, Visit&& aVisit)
{
    using SpriteValue = Orv::CopyOnWriteWrapper<Orv::SceneSprite>;
    return ForEachPropertyOfType<SpriteValue>(aPropertyName, [&](const SpriteValue& aSprite) {
        aVisit(aSprite.Get());
        return true;
    });
}
