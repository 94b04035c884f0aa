// The one place models and animations come from: loads FBX files through the importer, turns the records into
// GPU-ready models and animations, shares and caches them by path, drops a model from the cache when its file
// changes, finds each mesh's textures by name, builds the "Cube" and "Plane" primitives, and hands out model
// instances and animation players.
//
// Created on first use, which must come after the device and the texture manager exist; the engine deletes it
// first at shutdown. Main thread only. The importer's exceptions for broken content pass through.
#pragma once

#include "vesk/model/Animation.h"
#include "vesk/model/Model.h"
#include "vesk/model/ModelInstance.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orv
{
class ModelFactory
{
public:
    static ModelFactory* GetInstance();
    // The factory when it exists, without making one (shutdown deletes what this returns).
    static ModelFactory* FindInstance() { return ourInstance; }

    ~ModelFactory();
    ModelFactory(const ModelFactory&) = delete;
    ModelFactory& operator=(const ModelFactory&) = delete;

    // From the cache, else LoadModel. Null when the path does not resolve, the import fails, the skeleton has
    // more joints than the bone palette, or the device refuses a buffer.
    std::shared_ptr<Model> GetModel(const std::string& aPath);
    std::shared_ptr<Model> LoadModel(const std::string& aPath);
    ModelInstance GetModelInstance(const std::string& aPath);
    // Only a model with joints is set.
    AnimatedModelInstance GetAnimatedModelInstance(const std::string& aPath);
    // Cached by resolved path and model. Null on a failed import or without a model.
    std::shared_ptr<Animation> LoadAnimation(const std::string& aResolvedPath, std::shared_ptr<Model> aModel);
    // A new player, playing the clip when it loads; without a model nothing is loaded.
    AnimationPlayer GetAnimationPlayer(const std::string& aPath, std::shared_ptr<Model> aModel);
    // File-watch callback: drops the path's cache entry; holders of the old model keep it.
    void OnModelFileChanged(const std::string& aPath);

    static Model::Bounds CalculateBoundingSphere(std::vector<ModelVertex> aVertices);
    void LoadMeshTextures(const std::string& aResolvedPath, Model& aModel);
    bool CreateUnitCube();
    bool CreatePlane();

    size_t GetCachedModelCount() const { return myModels.size(); }
    size_t GetCachedAnimationCount() const { return myAnimations.size(); }

private:
    struct PathHash
    {
        size_t operator()(const std::string& aPath) const;
    };
    struct AnimationKey
    {
        std::string myPath;
        std::shared_ptr<Model> myModel;
        bool operator==(const AnimationKey& aOther) const
        {
            return myPath == aOther.myPath && myModel == aOther.myModel;
        }
    };
    struct AnimationKeyHash
    {
        size_t operator()(const AnimationKey& aKey) const;
    };

    ModelFactory();
    // Buffers for the mesh's vertices and indices; false (nothing left allocated) when either fails.
    static bool CreateBuffers(Model::MeshData& aMesh);
    bool AddPrimitive(const char* aName, std::vector<ModelVertex> aVertices, std::vector<uint32_t> aIndices,
                      bool aCacheBeforeTextures);

    static inline ModelFactory* ourInstance = nullptr;

    std::unordered_set<std::string, PathHash> myWatchedPaths;
    std::unordered_map<std::string, std::shared_ptr<Model>, PathHash> myModels;
    std::unordered_map<AnimationKey, std::shared_ptr<Animation>, AnimationKeyHash> myAnimations;
};
} // namespace Orv
