// The behaviour base's model operations: model instances and animation players from a behaviour's properties,
// through the model factory; see BehaviourBase.h.
#include "BehaviourBase.h"

#include "vesk/engine/Engine.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/model/ModelFactory.h"
#include "vesk/settings/Settings.h"

#include <cstdio>
#include <exception>

namespace
{
// Null without an engine, as in a windowless run; callers then skip their texture step and keep
// the rest of the instance.
Orv::TextureManager* FindTextureManager()
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    return engine != nullptr ? engine->GetTextureManager() : nullptr;
}

std::string PathOf(Orv::StringId aPath)
{
    return aPath.IsEmpty() ? std::string() : std::string(aPath.GetString());
}

// A broken model file must not end the game: its error and what it was nested in, one line each, on standard
// output; the caller goes on as for a model that did not load.
void PrintLoadFailure(const std::string& aPath, const std::exception& aError)
{
    std::printf("Failed to load \"%s\": %s\n", aPath.c_str(), aError.what());
    // std::throw_with_nested throws a type that also derives from std::nested_exception, so this
    // cast finds the inner error; for a plain exception it gives null and the chain ends.
    const auto* nested = dynamic_cast<const std::nested_exception*>(&aError);
    // A nested exception thrown outside a handler holds nothing; rethrowing that would end the program.
    if (nested == nullptr || nested->nested_ptr() == nullptr)
    {
        return;
    }
    try
    {
        // Rethrowing is the way to reach the inner error's type and text. Each level recurses
        // once: an error A wrapping B prints A's line, then B's, both with the same path.
        nested->rethrow_nested();
    }
    catch (const std::exception& inner)
    {
        PrintLoadFailure(aPath, inner);
    }
    catch (...)
    {
        // Something thrown that is not a std::exception has no what() to print and cannot nest
        // further, so the recursion stops here.
        std::printf("Failed to load \"%s\": an unknown error\n", aPath.c_str());
    }
}
} // namespace

// Walks the matching properties until one yields a model. In the visitor, returning true means
// "try the next one" and false means "done": with two properties of the name, the first naming a
// missing file and the second a good one, the second is used.
Orv::ModelInstance BehaviourBase::GetModelInstance(const std::string& aPropertyName)
{
    using ModelValue = Orv::CopyOnWriteWrapper<Orv::SceneModel>;
    Orv::ModelInstance instance;
    // Kept apart from the walk's own result, which is true for any match, even one whose model did
    // not load.
    bool made = false;
    ForEachPropertyOfType<ModelValue>(aPropertyName, [&](const ModelValue& aValue) {
        const Orv::SceneModel& property = aValue.Get();
        const std::string path = PathOf(property.modelPath);
        if (Orv::ResolveAssetPath(path).empty())
        {
            return true;
        }
        try
        {
            // The cache is keyed by the path as written, so the unresolved path goes to the factory.
            Orv::ModelFactory* factory = Orv::ModelFactory::GetInstance();
            const std::shared_ptr<Orv::Model> model = factory->GetModel(path);
            // Checked before an instance is made, because the texture step below uses the
            // instance's model without a null check.
            if (!model)
            {
                return true;
            }
            instance = factory->GetModelInstance(path);
        }
        catch (const std::exception& error)
        {
            PrintLoadFailure(path, error);
            return true;
        }
        if (Orv::TextureManager* textures = FindTextureManager())
        {
            // Bounded both ways: a model with fewer meshes than the limit stops at its own count,
            // and meshes beyond the limit keep the model's textures.
            const size_t meshes = std::min<size_t>(instance.GetModel()->GetMeshes().size(), Orv::MAX_MESHES_PER_MODEL);
            for (size_t mesh = 0; mesh < meshes; ++mesh)
            {
                for (int slot = 0; slot < Orv::SCENE_TEXTURE_SLOT_COUNT; ++slot)
                {
                    const Orv::StringId texturePath = property.textures[mesh][slot];
                    if (texturePath.IsEmpty())
                    {
                        // An empty path means no override, so the texture the model brought stays
                        // in this slot.
                        continue;
                    }
                    // Only slot 0 is forced to sRGB; the other slots are requested with
                    // IgnoreSrgb, so the mode must be chosen per slot.
                    const Orv::SrgbMode mode = slot == 0 ? Orv::SrgbMode::ForceSrgb : Orv::SrgbMode::IgnoreSrgb;
                    if (Orv::Texture* texture = textures->GetTexture(texturePath.GetString(), mode, false))
                    {
                        instance.myTextures[mesh][slot] = texture;
                    }
                }
            }
        }
        if (mySceneObject)
        {
            instance.SetTransform(mySceneObject->GetTransform());
        }
        made = true;
        return false;
    });
    if (!made)
    {
        std::printf("Failed to get model instance property of: \"%s\"\n", GetObjectNameForMessages());
        return Orv::ModelInstance();
    }
    return instance;
}

// Works from the two paths alone and never reads the property list, so unlike the other model
// reads it does not depend on ForgetProperties not having been called.
Orv::AnimatedModelInstance BehaviourBase::GetAnimatedModelInstance(std::string aModelPath, std::string aTexturePath)
{
    Orv::AnimatedModelInstance instance;
    try
    {
        instance = Orv::ModelFactory::GetInstance()->GetAnimatedModelInstance(aModelPath);
    }
    catch (const std::exception& error)
    {
        // The instance stays empty and the function carries on, so a failed load prints this error
        // and then the general message at the end.
        PrintLoadFailure(aModelPath, error);
    }
    if (mySceneObject)
    {
        instance.SetTransform(mySceneObject->GetTransform());
    }
    if (Orv::TextureManager* textures = FindTextureManager())
    {
        instance.myTextures[0][0] = textures->GetTexture(aTexturePath.c_str(), Orv::SrgbMode::ForceSrgb, false);
    }
    if (!instance.GetModel())
    {
        std::printf("Failed to get animated model instance property of: \"%s\"\n", GetObjectNameForMessages());
    }
    return instance;
}

Orv::AnimationPlayer BehaviourBase::GetAnimationPlayer(const std::string& aPropertyName,
                                                       const Orv::AnimatedModelInstance& aInstance)
{
    using ClipValue = Orv::CopyOnWriteWrapper<Orv::AnimationClipReference>;
    Orv::AnimationPlayer player;
    const bool found = ForEachPropertyOfType<ClipValue>(aPropertyName, [&](const ClipValue& aValue) {
        const std::string path = PathOf(aValue.Get().clipPath);
        try
        {
            player = Orv::ModelFactory::GetInstance()->GetAnimationPlayer(path, aInstance.GetModel());
        }
        catch (const std::exception& error)
        {
            PrintLoadFailure(path, error);
        }
        // Stops after the first match even if its clip failed to load; a second property of the
        // same name is not a fallback.
        return false;
    });
    // Reached only when no property matched. A clip that threw has already printed its own error,
    // and the player is returned empty without this second message.
    if (!found)
    {
        std::printf("Failed to get animation player property of: \"%s\"\n", GetObjectNameForMessages());
    }
    return player;
}
