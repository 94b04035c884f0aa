// Models and the pose math over their skeletons; see Model.h.
#include "vesk/model/Model.h"

#include "vesk/core/Assert.h"

namespace Orv
{
// Nothing else drops the references held by the raw D3D11 pointers, so the model must give them
// back here. The textures in myTextures are left alone.
Model::~Model()
{
    for (MeshData& mesh : myMeshes)
    {
        ReleaseBuffers(mesh);
    }
}

// Each pointer is nulled after its Release, so a second call on the same mesh does nothing. Counts
// and CPU arrays stay.
void Model::ReleaseBuffers(MeshData& aMesh)
{
    if (aMesh.myVertexBuffer != nullptr)
    {
        aMesh.myVertexBuffer->Release();
        aMesh.myVertexBuffer = nullptr;
    }
    if (aMesh.myIndexBuffer != nullptr)
    {
        aMesh.myIndexBuffer->Release();
        aMesh.myIndexBuffer = nullptr;
    }
}

void Model::Init(std::vector<MeshData> aMeshData, const std::string& aPath)
{
    const std::vector<MeshData>& someMeshData = aMeshData;
    if (!ORV_ASSERT(someMeshData.size() <= MAX_MESHES_PER_MODEL))
    {
        // MeshData does not release its buffers itself, so the extra ones go before resize drops
        // them: of six meshes, 4 and 5.
        for (size_t i = MAX_MESHES_PER_MODEL; i < aMeshData.size(); ++i)
        {
            ReleaseBuffers(aMeshData[i]);
        }
        aMeshData.resize(MAX_MESHES_PER_MODEL);
    }
    // The assignment below would overwrite the old pointers and leak their buffers.
    for (MeshData& mesh : myMeshes)
    {
        ReleaseBuffers(mesh);
    }
    myMeshes = std::move(aMeshData);
    myPath = aPath;
}

void Model::AddMesh(MeshData aMesh, const std::string& aPath)
{
    if (!ORV_ASSERT(myMeshes.size() < MAX_MESHES_PER_MODEL))
    {
        // The mesh was handed over by value, so a refused one is released here. The model keeps
        // its meshes and path.
        ReleaseBuffers(aMesh);
        return;
    }
    myMeshes.push_back(std::move(aMesh));
    myPath = aPath;
}

namespace
{
// Depth first, with the parent finished before its children: for a chain 0, 1, 2 joint 2 becomes
// L2 * L1 * L0.
void ConvertJoint(const Skeleton& aSkeleton, const LocalSpacePose& aLocalPose, ModelSpacePose& aOut, int aJoint,
                  const Matrix4x4& aParent)
{
    aOut.myJoints[aJoint] = aLocalPose.myJoints[aJoint].GetMatrix() * aParent;
    for (const int child : aSkeleton.myJoints[static_cast<size_t>(aJoint)].myChildren)
    {
        // Children come after their parent, so a bad list can neither loop nor reach past the palette.
        if (child > aJoint && child < static_cast<int>(std::min<size_t>(aSkeleton.myJoints.size(), MAX_ANIMATION_BONES)))
        {
            ConvertJoint(aSkeleton, aLocalPose, aOut, child, aOut.myJoints[aJoint]);
        }
    }
}
} // namespace

void Skeleton::ConvertPoseToModelSpace(const Model& aModel, const LocalSpacePose& aLocalPose, ModelSpacePose& aOut)
{
    if (!aModel.GetSkeleton().myJoints.empty())
    {
        // The root has no parent, so it starts from the identity.
        ConvertJoint(aModel.GetSkeleton(), aLocalPose, aOut, 0, Matrix4x4());
    }
    aOut.myJointCount = aLocalPose.myJointCount;
}

void Skeleton::ApplyBindPoseInverse(const Model& aModel, const ModelSpacePose& aPose,
                                    Matrix4x4 aBones[MAX_ANIMATION_BONES])
{
    const std::vector<Joint>& joints = aModel.GetSkeleton().myJoints;
    const size_t count = std::min<size_t>(joints.size(), MAX_ANIMATION_BONES);
    // Entries of aBones past the joint count keep what they held.
    for (size_t i = 0; i < count; ++i)
    {
        aBones[i] = joints[i].myInverseBind * aPose.myJoints[i];
    }
}
} // namespace Orv
