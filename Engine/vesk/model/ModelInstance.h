// What an object draws of a shared model: a static instance (model, its own copy of the texture table and a
// transform) and an animated one (the same with a palette of 128 bone matrices).
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/model/Animation.h"
#include "vesk/model/EngineDefines.h"
#include "vesk/model/Model.h"

#include <memory>

namespace Orv
{
class ModelShader;
class Texture;

class ModelInstance
{
public:
    std::shared_ptr<Model> GetModel() const { return myModel; }
    // Keeps the model and copies its texture table.
    void SetModel(std::shared_ptr<Model> aModel);
    void SetTransform(const Matrix4x4& aTransform) { myTransform = aTransform; }
    const Matrix4x4& GetTransform() const { return myTransform; }
    // One draw per mesh with that mesh's textures, no bones. Nothing without a model.
    void Render(ModelShader& aShader) const;

private:
    std::shared_ptr<Model> myModel;

public:
    // Callers may replace entries once the model is set.
    Texture* myTextures[MAX_MESHES_PER_MODEL][Model::TEXTURE_SLOT_COUNT] = {};

private:
    Matrix4x4 myTransform;
};

class AnimatedModelInstance
{
public:
    std::shared_ptr<Model> GetModel() const { return myModel; }
    void SetModel(std::shared_ptr<Model> aModel);
    void SetTransform(const Matrix4x4& aTransform) { myTransform = aTransform; }
    const Matrix4x4& GetTransform() const { return myTransform; }
    // Bones from a local pose through the model's skeleton; bones past the model's joints keep their values.
    // Nothing without a model.
    void SetPose(const LocalSpacePose& aLocalPose);
    void SetPoseFromPlayer(const AnimationPlayer& aPlayer) { SetPose(aPlayer.GetPose()); }
    const Matrix4x4* GetBones() const { return myBones; }
    void Render(ModelShader& aShader) const;

private:
    Matrix4x4 myTransform;
    std::shared_ptr<Model> myModel;

public:
    Texture* myTextures[MAX_MESHES_PER_MODEL][Model::TEXTURE_SLOT_COUNT] = {};

private:
    Matrix4x4 myBones[MAX_ANIMATION_BONES];
};
} // namespace Orv
