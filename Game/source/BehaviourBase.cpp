// The behaviour base: Init, the empty per-frame slots and the sprite reads; see BehaviourBase.h.
#include "BehaviourBase.h"

#include "vesk/core/ReportOnce.h"
#include "vesk/engine/Engine.h"
#include "vesk/loaders/TextureManager.h"

// Remembers the property list and scene object passed to Init and answers the sprite reads from
// them. Both reads start from a default result and let a visitor overwrite it for each matching
// property, so a later match replaces an earlier one. A read that finds nothing prints the
// object's name and still returns its result, so callers get defaults rather than an error. Init
// must come first, and after ForgetProperties both reads find nothing.
void DoNothing()
{
}

void BehaviourBase::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                         std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    myProperties = &aProperties;
    mySceneObject = std::move(aSceneObject);
}

void BehaviourBase::Update()
{
    DoNothing();
}

void BehaviourBase::Render()
{
    DoNothing();
}

const char* BehaviourBase::GetObjectNameForMessages() const
{
    // The result goes straight to printf's %s, which must not get null, hence "" without an
    // object. Otherwise it points into the object's own name, so use it at once.
    return mySceneObject ? mySceneObject->name.c_str() : "";
}

Orv::Sprite3DInstanceData BehaviourBase::GetSpriteInstanceData(const std::string& aPropertyName)
{
    Orv::Sprite3DInstanceData instance;
    instance.myPivot = {0.5f, 0.5f};
    instance.mySize = {1.0f, 1.0f};
    const bool found = ForEachSpriteProperty(aPropertyName, [&](const Orv::SceneSprite& aSprite) {
        instance.mySize = aSprite.size;
        instance.myPivot = aSprite.pivot;
        // The transform is copied at the time of the read; later moves of the scene object do not
        // reach the returned instance.
        if (mySceneObject)
        {
            instance.myTransform = mySceneObject->GetTransform();
        }
    });
    if (!found)
    {
        std::printf("Failed to get sprite 3D instance data property of: \"%s\"\n", GetObjectNameForMessages());
    }
    return instance;
}

Orv::SpriteSharedData BehaviourBase::GetSpriteSharedData(const std::string& aPropertyName)
{
    Orv::SpriteSharedData shared;
    Orv::Engine* engine = Orv::Engine::GetInstance();
    Orv::TextureManager* textures = engine != nullptr ? engine->GetTextureManager() : nullptr;
    const bool found = ForEachSpriteProperty(aPropertyName, [&](const Orv::SceneSprite& aSprite) {
        // Without a texture manager (a windowless run) the slots stay null rather than dereferencing nothing.
        if (textures == nullptr)
        {
            // Leaving the visitor does not undo the match: found still becomes true, and it is the
            // null colour texture that triggers the message below.
            return;
        }
        // The order must match the indices of the sprite's texture list: 0 colour, 1 normal, 2
        // material, 3 effects.
        Orv::Texture** slots[Orv::SCENE_TEXTURE_SLOT_COUNT] = {&shared.myColorTexture, &shared.myNormalTexture,
                                                               &shared.myMaterialTexture, &shared.myEffectsTexture};
        for (int i = 0; i < Orv::SCENE_TEXTURE_SLOT_COUNT; ++i)
        {
            *slots[i] = textures->GetTexture(aSprite.textures[i].GetString(), Orv::SrgbMode::ForceSrgb, false);
            // A slot left empty is no mistake; one that names a file no loader reads shows the error pattern.
            if (!aSprite.textures[i].IsEmpty() && *slots[i] != nullptr && (*slots[i])->IsPlaceholder())
            {
                Orv::ReportOnce("Object \"" + std::string(GetObjectNameForMessages()) + "\": sprite \"" +
                                aPropertyName + "\" names the texture \"" + aSprite.textures[i].GetString() +
                                "\", which cannot be loaded; it shows the error pattern");
            }
        }
    });
    // A matching property without a colour texture counts as a failure too, though other slots may
    // be filled.
    if (!found || shared.myColorTexture == nullptr)
    {
        std::printf("Failed to get sprite shared data property of: \"%s\"\n", GetObjectNameForMessages());
    }
    return shared;
}

std::ostream& operator<<(std::ostream& aStream, const Orv::Vector2<float>& aVector)
{
    aStream << "{ X: " << aVector.x << " Y: " << aVector.y << " }";
    return aStream;
}
