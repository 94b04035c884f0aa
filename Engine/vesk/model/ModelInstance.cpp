// Static and animated model instances; see ModelInstance.h.
#include "vesk/model/ModelInstance.h"

#include "vesk/model/ModelShader.h"

#include <algorithm>
#include <cstring>

namespace Orv
{
namespace
{
// Gives static and animated instances one shared way to copy a model's texture table and to draw
// its meshes. SetModel stores the model and refreshes the instance's own table, and Render passes
// that table, the transform and, for an animated instance, the bone palette to ModelShader mesh by
// mesh. SetPose fills the palette and needs a model set first.
void CopyTextures(const Model* aModel, Texture* aOut[MAX_MESHES_PER_MODEL][Model::TEXTURE_SLOT_COUNT])
{
    if (aModel != nullptr)
    {
        std::memcpy(aOut, aModel->myTextures, sizeof(aModel->myTextures));
    }
}

void RenderMeshes(const Model* aModel, Texture* const aTextures[MAX_MESHES_PER_MODEL][Model::TEXTURE_SLOT_COUNT],
                  const Matrix4x4& aTransform, const Matrix4x4* aBones, ModelShader& aShader)
{
    if (aModel == nullptr)
    {
        return;
    }
    const std::vector<Model::MeshData>& meshes = aModel->GetMeshes();
    // The texture table has MAX_MESHES_PER_MODEL rows, so meshes beyond that are not drawn.
    const size_t count = std::min<size_t>(meshes.size(), MAX_MESHES_PER_MODEL);
    for (size_t i = 0; i < count; ++i)
    {
        aShader.Render(aTextures[i], meshes[i], aTransform, aBones);
    }
}
} // namespace

void ModelInstance::SetModel(std::shared_ptr<Model> aModel)
{
    myModel = std::move(aModel);
    // Reads through myModel because aModel is empty after the move.
    CopyTextures(myModel.get(), myTextures);
}

void ModelInstance::Render(ModelShader& aShader) const
{
    RenderMeshes(myModel.get(), myTextures, myTransform, nullptr, aShader);
}

void AnimatedModelInstance::SetModel(std::shared_ptr<Model> aModel)
{
    myModel = std::move(aModel);
    CopyTextures(myModel.get(), myTextures);
}

void AnimatedModelInstance::SetPose(const LocalSpacePose& aLocalPose)
{
    if (!myModel)
    {
        return;
    }
    // Large: kept off the stack.
    auto modelSpace = std::make_unique<ModelSpacePose>();
    // The model-space pose has to be complete before the inverse bind pose is applied to it.
    Skeleton::ConvertPoseToModelSpace(*myModel, aLocalPose, *modelSpace);
    Skeleton::ApplyBindPoseInverse(*myModel, *modelSpace, myBones);
}

void AnimatedModelInstance::Render(ModelShader& aShader) const
{
    RenderMeshes(myModel.get(), myTextures, myTransform, myBones, aShader);
}
} // namespace Orv
