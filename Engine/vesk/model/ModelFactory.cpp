// The model factory; see ModelFactory.h.
#include "vesk/model/ModelFactory.h"

#include "vesk/core/Assert.h"
#include "vesk/core/Hash.h"
#include "vesk/core/TextConvert.h"
#include "vesk/engine/Engine.h"
#include "vesk/engine/FileWatcher.h"
#include "vesk/graphics/DX11.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/scene/SceneAssetReferences.h"
#include "vesk/settings/Settings.h"

#include "Importer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace Orv
{
namespace
{
// Null while there is no engine. LoadMeshTextures then returns early and the model's texture table
// stays all null.
TextureManager* FindTextureManager()
{
    Engine* engine = Engine::GetInstance();
    return engine != nullptr ? engine->GetTextureManager() : nullptr;
}

// The model editor's "Textures" tree: a model's mesh names, when it loads.
bool QueryModelMeshNames(StringId aModelPath, std::vector<std::string>& aMeshNames)
{
    // Checked before GetInstance, which would otherwise create the factory. Its constructor builds
    // the cube and plane buffers, and without a device it would end up with neither. On each
    // failure aMeshNames is left as it was.
    if (Engine::GetInstance() == nullptr || DX11::Device == nullptr || aModelPath.IsEmpty())
    {
        return false;
    }
    const std::shared_ptr<Model> model = ModelFactory::GetInstance()->GetModel(aModelPath.GetString());
    if (!model)
    {
        return false;
    }
    aMeshNames.clear();
    for (const Model::MeshData& mesh : model->GetMeshes())
    {
        aMeshNames.push_back(mesh.myName);
    }
    return true;
}

// The scene library asks through this pointer, so it needs no link to the models.
[[maybe_unused]] const bool ourMeshNamesQueryInstalled = (gModelMeshNamesQuery = &QueryModelMeshNames, true);

// FNV-1a over the eight bytes of the address, lowest byte first. It hashes which object is pointed
// to, not what the object holds.
uint64_t PointerHash(const void* aPointer)
{
    const uint64_t value = reinterpret_cast<uintptr_t>(aPointer);
    uint64_t hash = FNV1A_OFFSET_BASIS;
    for (int i = 0; i < 8; ++i)
    {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= FNV1A_PRIME;
    }
    return hash;
}

// Each memcpy takes its size from the destination, so the importer's arrays must be at least as
// large and hold the same element type. Bone indices are converted one by one because the shader
// reads them as floats: index 7 becomes 7.0f. The loop also handles the colours, as there are four
// colour sets and four bones.
ModelVertex ToModelVertex(const FBXVertex& aVertex)
{
    ModelVertex vertex;
    std::memcpy(vertex.myPosition, aVertex.Position, sizeof(vertex.myPosition));
    std::memcpy(vertex.myColors, aVertex.Colors, sizeof(vertex.myColors));
    std::memcpy(vertex.myUVs, aVertex.UVs, sizeof(vertex.myUVs));
    std::memcpy(vertex.myNormal, aVertex.Normal, sizeof(vertex.myNormal));
    std::memcpy(vertex.myTangent, aVertex.Tangent, sizeof(vertex.myTangent));
    std::memcpy(vertex.myBinormal, aVertex.Binormal, sizeof(vertex.myBinormal));
    std::memcpy(vertex.myWeights, aVertex.Weights, sizeof(vertex.myWeights));
    for (int i = 0; i < 4; ++i)
    {
        vertex.myBones[i] = static_cast<float>(aVertex.Bones[i]);
        // A colour that sums to exactly 0 (no colour authored) shows the texture as it is.
        float* color = vertex.myColors[i];
        if (color[0] + color[1] + color[2] + color[3] == 0.0f)
        {
            color[0] = color[1] = color[2] = color[3] = 1.0f;
        }
    }
    return vertex;
}

// Copies the sixteen floats in their stored order. A caller that needs the other layout transposes
// the result, as LoadModel does for the bind pose.
Matrix4x4 ToMatrix(const FBXMatrix& aMatrix)
{
    std::array<float, 16> values;
    std::memcpy(values.data(), aMatrix.Data, sizeof(values));
    return Matrix4x4(values);
}

// Returns a buffer whose single reference belongs to the caller, or null on failure. An immutable
// buffer cannot be written after creation, so its contents must be passed in here.
ID3D11Buffer* CreateImmutableBuffer(const void* aData, size_t aBytes, UINT aBindFlags)
{
    // ByteWidth is a 32-bit field, so a larger size would be cut off by the cast. At 180 bytes a
    // vertex the limit is 23860929 vertices. An empty array is refused too, which makes
    // CreateBuffers fail for a mesh without vertices or indices.
    if (DX11::Device == nullptr || aBytes == 0 || aBytes > UINT32_MAX)
    {
        return nullptr;
    }
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = static_cast<UINT>(aBytes);
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = aBindFlags;
    D3D11_SUBRESOURCE_DATA initial{};
    initial.pSysMem = aData;
    ID3D11Buffer* buffer = nullptr;
    if (FAILED(DX11::Device->CreateBuffer(&desc, &initial, &buffer)))
    {
        return nullptr;
    }
    return buffer;
}

// Fills colour set 0 and UV set 0 only. The other sets, the bones and the weights keep the zeros
// of ModelVertex.
ModelVertex PrimitiveVertex(const Vector3f& aPosition, const Vector3f& aNormal, const Vector3f& aTangent,
                            const Vector3f& aBinormal, const Vector4f& aColor, const Vector2f& aUV)
{
    ModelVertex vertex;
    const float values[][3] = {{aPosition.x, aPosition.y, aPosition.z},
                               {aNormal.x, aNormal.y, aNormal.z},
                               {aTangent.x, aTangent.y, aTangent.z},
                               {aBinormal.x, aBinormal.y, aBinormal.z}};
    std::memcpy(vertex.myPosition, values[0], sizeof(values[0]));
    // The position is a point, so its fourth component is 1 and a matrix's translation applies to
    // it.
    vertex.myPosition[3] = 1.0f;
    std::memcpy(vertex.myNormal, values[1], sizeof(values[1]));
    std::memcpy(vertex.myTangent, values[2], sizeof(values[2]));
    std::memcpy(vertex.myBinormal, values[3], sizeof(values[3]));
    vertex.myColors[0][0] = aColor.x;
    vertex.myColors[0][1] = aColor.y;
    vertex.myColors[0][2] = aColor.z;
    vertex.myColors[0][3] = aColor.w;
    vertex.myUVs[0][0] = aUV.x;
    vertex.myUVs[0][1] = aUV.y;
    return vertex;
}
} // namespace

size_t ModelFactory::PathHash::operator()(const std::string& aPath) const
{
    return static_cast<size_t>(Fnv1a64(aPath));
}

// Mixes the path with the model's address, because the frames of one file are stored by the joint
// indices of one particular model.
size_t ModelFactory::AnimationKeyHash::operator()(const AnimationKey& aKey) const
{
    return static_cast<size_t>(Fnv1a64(aKey.myPath) * 31 + PointerHash(aKey.myModel.get()));
}

// Creates the factory on first use. Code that must not create one uses FindInstance, as the file
// watch in LoadModel does.
ModelFactory* ModelFactory::GetInstance()
{
    if (ourInstance == nullptr)
    {
        ourInstance = new ModelFactory();
    }
    return ourInstance;
}

// The importer is started before anything else, and the destructor shuts it down. The plane is
// only tried when the cube succeeded; without a device both are missing and the factory still
// works as an object.
ModelFactory::ModelFactory()
{
    InitImporter();
    if (CreateUnitCube())
    {
        CreatePlane();
    }
    ourInstance = this;
}

ModelFactory::~ModelFactory()
{
    // Only the current instance clears the pointer, so destroying an older factory does not
    // unregister a newer one.
    if (ourInstance == this)
    {
        ourInstance = nullptr;
    }
    UninitImporter();
}

// The cache is keyed by the path as the caller wrote it, so two spellings of one file give two
// models. Failed loads are not stored, and the next call tries the file again.
std::shared_ptr<Model> ModelFactory::GetModel(const std::string& aPath)
{
    const auto found = myModels.find(aPath);
    return found != myModels.end() ? found->second : LoadModel(aPath);
}

// Overwrites both buffer pointers without releasing them, so the mesh must come in without
// buffers. On success it has both, on failure neither.
bool ModelFactory::CreateBuffers(Model::MeshData& aMesh)
{
    aMesh.myVertexBuffer = CreateImmutableBuffer(aMesh.myVertices.data(), aMesh.myVertices.size() * sizeof(ModelVertex),
                                                 D3D11_BIND_VERTEX_BUFFER);
    if (aMesh.myVertexBuffer != nullptr)
    {
        aMesh.myIndexBuffer = CreateImmutableBuffer(aMesh.myIndices.data(), aMesh.myIndices.size() * sizeof(uint32_t),
                                                    D3D11_BIND_INDEX_BUFFER);
    }
    // One test covers both failures: when the vertex buffer fails, the index buffer is never tried
    // and stays null.
    if (aMesh.myIndexBuffer == nullptr)
    {
        Model::ReleaseBuffers(aMesh);
        return false;
    }
    return true;
}

std::shared_ptr<Model> ModelFactory::LoadModel(const std::string& aPath)
{
    const std::string resolved = ResolveAssetPath(aPath);
    if (resolved.empty())
    {
        return nullptr;
    }
    // insert reports true only the first time, so reloading a changed file does not add a second
    // watch. The callback holds its own copy of aPath, since it runs after this call has ended,
    // and aPath rather than the resolved path is the key to erase.
    if (myWatchedPaths.insert(aPath).second)
    {
        Engine* engine = Engine::GetInstance();
        if (engine != nullptr && engine->GetFileWatcher() != nullptr)
        {
            // Through the singleton rather than this pointer: the watch outlives a factory made again later.
            engine->GetFileWatcher()->Watch(resolved, [aPath] {
                if (ModelFactory* factory = FindInstance())
                {
                    factory->OnModelFileChanged(aPath);
                }
            });
        }
    }

    FBXModel record;
    if (!LoadFBXModel(resolved, record, false, true))
    {
        return nullptr;
    }

    Skeleton skeleton;
    const FBXSkeleton& mdlSkeleton = record.Skeleton;
    if (!mdlSkeleton.Joints.empty())
    {
        for (size_t i = 0; i < mdlSkeleton.Joints.size(); ++i)
        {
            const FBXJoint& source = mdlSkeleton.Joints[i];
            Joint joint;
            // ApplyBindPoseInverse multiplies this matrix on the left of the model-space matrix,
            // which keeps its translation in row 4, so both must have the same layout. The frame
            // matrices in LoadAnimation are used without a transpose.
            joint.myInverseBind = ToMatrix(source.BindPoseInverse).GetTransposed();
            joint.myParentIndex = source.ParentIndex;
            joint.myChildren = source.Children;
            joint.myName = source.ShortName;
            // emplace keeps the first entry, so when two joints share a name, animation data for
            // that name goes to the lower index.
            skeleton.myJointIndex.emplace(joint.myName, i);
            skeleton.myJoints.push_back(std::move(joint));
        }
        // The bone palette holds 128 matrices: a larger skeleton cannot be drawn or posed, so no model is made.
        if (!ORV_ASSERT(MAX_ANIMATION_BONES >= mdlSkeleton.Joints.size() &&
                        "More joints in animation than defined in EngingeDefines.h"))
        {
            // No GPU buffer has been made yet, so there is nothing to release.
            return nullptr;
        }
    }

    std::vector<Model::MeshData> meshes;
    for (const FBXMesh& source : record.Meshes)
    {
        Model::MeshData mesh;
        mesh.myVertices.reserve(source.Vertices.size());
        for (const FBXVertex& vertex : source.Vertices)
        {
            mesh.myVertices.push_back(ToModelVertex(vertex));
        }
        mesh.myIndices = source.Indices;
        if (!CreateBuffers(mesh))
        {
            // The meshes are not in a model yet, so no destructor would release the buffers made
            // so far. CreateBuffers has already cleaned up the failing mesh. One bad mesh
            // therefore fails the whole model.
            for (Model::MeshData& made : meshes)
            {
                Model::ReleaseBuffers(made);
            }
            return nullptr;
        }
        mesh.myVertexCount = static_cast<uint32_t>(mesh.myVertices.size());
        mesh.myIndexCount = static_cast<uint32_t>(mesh.myIndices.size());
        mesh.myName = source.Name;
        // A mesh whose material index is out of range keeps an empty material name.
        if (source.MaterialIndex < record.Materials.size())
        {
            mesh.myMaterialName = record.Materials[source.MaterialIndex].Name;
        }
        mesh.myBounds = CalculateBoundingSphere(mesh.myVertices);
        meshes.push_back(std::move(mesh));
    }

    auto model = std::make_shared<Model>();
    // Init takes over the buffers, and from here the model's destructor releases them. It also
    // drops meshes past the fourth, so the texture step below sees at most four.
    model->Init(std::move(meshes), resolved);
    if (!mdlSkeleton.Joints.empty())
    {
        model->SetSkeleton(std::move(skeleton));
    }
    LoadMeshTextures(resolved, *model);
    // Stored under the caller's path, while the model itself carries the resolved one.
    myModels.emplace(aPath, model);
    return model;
}

// Builds the axis-aligned box of the positions and puts the sphere around it. The centre is the
// middle of the box, not the average of the vertices. At least one vertex is needed, or the start
// values would remain; callers run it after CreateBuffers, which refuses an empty mesh.
Model::Bounds ModelFactory::CalculateBoundingSphere(std::vector<ModelVertex> aVertices)
{
    Vector3f minimum{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3f maximum{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const ModelVertex& vertex : aVertices)
    {
        minimum = {std::min(minimum.x, vertex.myPosition[0]), std::min(minimum.y, vertex.myPosition[1]),
                   std::min(minimum.z, vertex.myPosition[2])};
        maximum = {std::max(maximum.x, vertex.myPosition[0]), std::max(maximum.y, vertex.myPosition[1]),
                   std::max(maximum.z, vertex.myPosition[2])};
    }
    Model::Bounds bounds;
    bounds.myHalfExtents = (maximum - minimum) * 0.5f;
    bounds.myCenter = (maximum + minimum) * 0.5f;
    const Vector3f& e = bounds.myHalfExtents;
    // Half the box's diagonal, so the sphere reaches the corners: half extents of 50, 50, 50 give
    // about 86.6. It can be larger than the tightest sphere around the mesh.
    bounds.myRadius = std::fabs(std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z));
    return bounds;
}

// Fills one row of the texture table per mesh, looking beside the model file. For a/Tree.fbx with
// material Bark the colour slot tries a/Bark_C.dds, a/Bark_D.dds, a/Tree_C.dds and a/Tree_D.dds,
// then the default.
void ModelFactory::LoadMeshTextures(const std::string& aResolvedPath, Model& aModel)
{
    TextureManager* textures = FindTextureManager();
    if (textures == nullptr)
    {
        return;
    }
    const size_t dot = aResolvedPath.rfind('.');
    const std::string stem = dot == std::string::npos ? aResolvedPath : aResolvedPath.substr(0, dot);
    const size_t slash = aResolvedPath.find_last_of("/\\");
    // The slash is kept, so a material name can be appended directly. Both slash directions count.
    const std::string folder = slash == std::string::npos ? std::string() : aResolvedPath.substr(0, slash + 1);
    struct Slot
    {
        SrgbMode myMode;
        std::vector<std::string> mySuffixes; // tried by material name first, then by the model's stem
        const char* myDefault;
    };
    // The rows must follow the order of Model::TextureSlot, because the index is used for both.
    // Colour is stored in sRGB and read as such; the other maps hold data, which an sRGB
    // conversion would distort.
    const Slot slots[Model::TEXTURE_SLOT_COUNT] = {
        {SrgbMode::ForceSrgb, {"_C.dds", "_D.dds"}, "Textures/T_Default_c.dds"},
        {SrgbMode::IgnoreSrgb, {"_N.dds"}, "Textures/T_Default_n.dds"},
        {SrgbMode::IgnoreSrgb, {"_M.dds"}, "Textures/T_Default_m.dds"},
        {SrgbMode::IgnoreSrgb, {"_FX.dds"}, "Textures/T_Default_fx.dds"},
    };
    const std::vector<Model::MeshData>& meshes = aModel.GetMeshes();
    for (size_t i = 0; i < meshes.size() && i < MAX_MESHES_PER_MODEL; ++i)
    {
        const std::string byMaterial = folder + meshes[i].myMaterialName;
        for (int s = 0; s < Model::TEXTURE_SLOT_COUNT; ++s)
        {
            Texture* texture = nullptr;
            for (const std::string* base : {&byMaterial, &stem})
            {
                for (const std::string& suffix : slots[s].mySuffixes)
                {
                    // The first hit ends the search: the remaining names are still looped over but
                    // no longer loaded.
                    if (texture == nullptr)
                    {
                        texture = textures->LoadTexture((*base + suffix).c_str(), slots[s].myMode, false);
                    }
                }
            }
            aModel.myTextures[i][s] = texture != nullptr ? texture : textures->GetTexture(slots[s].myDefault, slots[s].myMode, false);
        }
    }
}

void ModelFactory::OnModelFileChanged(const std::string& aPath)
{
    // Instances that hold the old model keep it alive through their shared_ptr. Only the next
    // GetModel loads the new file, and the erase is needed for that, as GetModel would otherwise
    // return the cached model.
    myModels.erase(aPath);
}

// Turns the clip's named joint transforms into poses indexed by the model's joints, so the result
// fits only the model it was loaded for. A clip that fails to load is not cached.
std::shared_ptr<Animation> ModelFactory::LoadAnimation(const std::string& aResolvedPath, std::shared_ptr<Model> aModel)
{
    if (!aModel)
    {
        return nullptr;
    }
    const AnimationKey key{aResolvedPath, aModel};
    const auto found = myAnimations.find(key);
    if (found != myAnimations.end())
    {
        return found->second;
    }
    FBXAnimation record;
    if (!LoadFBXAnimation(aResolvedPath, record))
    {
        return nullptr;
    }
    auto animation = std::make_shared<Animation>();
    animation->myPath = ToWideString(record.Path);
    animation->myFrameCount = record.FrameCount;
    animation->myFramesPerSecond = record.FramesPerSecond;
    animation->myDuration = static_cast<float>(record.Duration);
    animation->myFrames.resize(record.Frames.size());
    const Skeleton& skeleton = aModel->GetSkeleton();
    for (size_t i = 0; i < record.Frames.size(); ++i)
    {
        LocalSpacePose& pose = animation->myFrames[i];
        // Every frame gets the model's joint count, even where the clip has fewer joints. Joints
        // the frame does not name keep the identity transform.
        pose.myJointCount = std::min<uint64_t>(skeleton.myJoints.size(), MAX_ANIMATION_BONES);
        for (const auto& [name, matrix] : record.Frames[i].LocalTransforms)
        {
            // Joints are matched by name because the clip and the model need not list them in the
            // same order. Names the model lacks are skipped.
            const auto joint = skeleton.myJointIndex.find(name);
            if (joint == skeleton.myJointIndex.end() || joint->second >= MAX_ANIMATION_BONES)
            {
                continue;
            }
            JointTransform& transform = pose.myJoints[joint->second];
            // Stored as separate parts rather than a matrix, so that UpdatePose can blend
            // translation and scale linearly and rotation by slerp.
            ToMatrix(matrix).Decompose(transform.myTranslation, transform.myRotation, transform.myScale);
        }
    }
    myAnimations.emplace(key, animation);
    return animation;
}

// When the model does not load, the instance is returned without one instead of an error.
ModelInstance ModelFactory::GetModelInstance(const std::string& aPath)
{
    ModelInstance instance;
    if (std::shared_ptr<Model> model = GetModel(aPath))
    {
        instance.SetModel(std::move(model));
    }
    return instance;
}

AnimatedModelInstance ModelFactory::GetAnimatedModelInstance(const std::string& aPath)
{
    AnimatedModelInstance instance;
    std::shared_ptr<Model> model = GetModel(aPath);
    // A model without joints has nothing to pose, so the instance is returned without a model,
    // just as when loading fails.
    if (model && !model->GetSkeleton().myJoints.empty())
    {
        instance.SetModel(std::move(model));
    }
    return instance;
}

// Without a model or clip the player comes back with no animation, and its Update then does
// nothing. The clock does not run until the owner sets the state to Playing.
AnimationPlayer ModelFactory::GetAnimationPlayer(const std::string& aPath, std::shared_ptr<Model> aModel)
{
    AnimationPlayer player;
    if (!aModel)
    {
        return player;
    }
    if (std::shared_ptr<Animation> animation = LoadAnimation(ResolveAssetPath(aPath), std::move(aModel)))
    {
        player.SetAnimation(std::move(animation));
    }
    return player;
}

// Builds a model of one mesh and caches it under aName, so GetModel finds it by that name without
// looking for a file. On failure nothing is cached.
bool ModelFactory::AddPrimitive(const char* aName, std::vector<ModelVertex> aVertices, std::vector<uint32_t> aIndices,
                                bool aCacheBeforeTextures)
{
    Model::MeshData mesh;
    mesh.myVertices = std::move(aVertices);
    mesh.myIndices = std::move(aIndices);
    if (!CreateBuffers(mesh))
    {
        return false;
    }
    mesh.myVertexCount = static_cast<uint32_t>(mesh.myVertices.size());
    mesh.myIndexCount = static_cast<uint32_t>(mesh.myIndices.size());
    mesh.myBounds = CalculateBoundingSphere(mesh.myVertices);
    auto model = std::make_shared<Model>();
    model->AddMesh(std::move(mesh), aName);
    // Both orders end with the same cache entry. In the first, the model can already be found by
    // name while its textures load.
    if (aCacheBeforeTextures)
    {
        myModels.emplace(aName, model);
        LoadMeshTextures("", *model);
    }
    else
    {
        LoadMeshTextures("", *model);
        myModels.emplace(aName, model);
    }
    return true;
}

// A cube of side 100 centred on the origin, with a different colour on each face. Corners are not
// shared between faces, since each face needs its own normal, colour and UVs: 24 vertices and 36
// indices.
bool ModelFactory::CreateUnitCube()
{
    struct Face
    {
        Vector3f myNormal;
        Vector3f myTangent;
        Vector3f myBinormal;
        Vector4f myColor;
        Vector3f myCorners[4];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {1, 1, 1, 1}, {{50, -50, 50}, {50, 50, 50}, {-50, 50, 50}, {-50, -50, 50}}},
        {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0, 1}, {{-50, -50, 50}, {-50, 50, 50}, {-50, 50, -50}, {-50, -50, -50}}},
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0, 1}, {{-50, -50, -50}, {-50, 50, -50}, {50, 50, -50}, {50, -50, -50}}},
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, 1, 1}, {{50, -50, -50}, {50, 50, -50}, {50, 50, 50}, {50, -50, 50}}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0, 1}, {{50, 50, 50}, {50, 50, -50}, {-50, 50, -50}, {-50, 50, 50}}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1, 1}, {{-50, -50, 50}, {-50, -50, -50}, {50, -50, -50}, {50, -50, 50}}},
    };
    const Vector2f uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    for (const Face& face : faces)
    {
        // Corners are listed around the face, so two triangles from its first corner cover it: the
        // second face starts at 4 and gives 4, 5, 6 and 4, 6, 7. The corner order sets the
        // winding, and reversing it would turn the face away from its normal.
        const uint32_t first = static_cast<uint32_t>(vertices.size());
        for (int corner = 0; corner < 4; ++corner)
        {
            vertices.push_back(PrimitiveVertex(face.myCorners[corner], face.myNormal, face.myTangent, face.myBinormal,
                                               face.myColor, uvs[corner]));
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return AddPrimitive("Cube", std::move(vertices), std::move(indices), false);
}

// A square of side 100 in the XZ plane, facing up. All corners have y 0, so its bounds have no
// height and a radius of about 70.7.
bool ModelFactory::CreatePlane()
{
    const Vector3f corners[4] = {{-50, 0, 50}, {50, 0, 50}, {50, 0, -50}, {-50, 0, -50}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<ModelVertex> vertices;
    for (int corner = 0; corner < 4; ++corner)
    {
        vertices.push_back(PrimitiveVertex(corners[corner], {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1, 1}, uvs[corner]));
    }
    return AddPrimitive("Plane", std::move(vertices), {0, 1, 2, 0, 2, 3}, true);
}
} // namespace Orv
