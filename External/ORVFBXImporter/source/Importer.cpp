// The importer's state, its two loaders, the matrix conversion and the bounds operations; see Importer.h.
#include "ImporterInternal.h"

#include "vesk/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

// Turns FBX files into the plain model and animation records through one shared FBX manager.
// InitImporter fills the shared state, and each load then opens its own ImportSession, which
// checks and imports the file and destroys its scene and importer at the end. Both loaders convert
// the scene to the shared axis system before reading the skeleton, so joints, sockets, meshes and
// frames agree on their axes. The model loader gathers everything in locals and hands it over
// last, while the animation loader writes into the caller's record as it goes. InitImporter has to
// run before a loader, and UninitImporter after the last one.
std::string LastImporterError;

namespace
{
// The loaders throw outside any catch block, so the nested pointer is normally null. A handler
// must test nested_ptr() before calling rethrow_nested(), which terminates the program on a null
// pointer.
[[noreturn]] void Throw(const std::string& aMessage)
{
    std::throw_with_nested(std::runtime_error(aMessage));
}

// The loaders' importer and scene, destroyed on every way out (a throw included).
class ImportSession
{
public:
    ImportSession() = default;
    ~ImportSession()
    {
        // Either pointer can still be null here, because Open may return before it has created the
        // importer or the scene.
        if (myScene != nullptr)
        {
            myScene->Destroy();
        }
        if (myImporter != nullptr)
        {
            myImporter->Destroy();
        }
    }
    // A copy would hold the same two pointers and destroy them a second time.
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    // The shared file checks, then the import. False (with LastImporterError set) for the soft failures;
    // otherwise aImported says whether the import itself succeeded.
    bool Open(const std::string& aPath, bool& aImported)
    {
        if (!std::filesystem::exists(aPath))
        {
            LastImporterError = "FBX File not found! (" + aPath + ")";
            return false;
        }
        ImporterState& state = GetImporterState();
        myImporter = FbxImporter::Create(state.Manager, "");
        if (myImporter == nullptr)
        {
            LastImporterError = "Failed to create the FBX Importer! Did you call InitImporter()?";
            return false;
        }
        // IsFBX is asked only after Initialize has succeeded. The -1 lets the SDK pick the reader
        // itself, so another format it can read gets past Initialize and is turned away by IsFBX.
        if (!myImporter->Initialize(aPath.c_str(), -1, state.IOSettings) || !myImporter->IsFBX())
        {
            LastImporterError = std::string("Failed to initialize the FBX Importer! Error was: ") + ErrorText() + ".";
            return false;
        }
        myScene = FbxScene::Create(state.Manager, "The Scene");
        // The false makes the import blocking, so the scene is complete when the call returns. A
        // failed import still returns true from Open; the loaders then skip their work and look at
        // HasError.
        aImported = myImporter->Import(myScene, false);
        return true;
    }

    // Valid only once Open has created the importer. The text belongs to the importer's status, so
    // it must be copied before the session ends, as the callers do by building a std::string.
    const char* ErrorText() const { return myImporter->GetStatus().GetErrorString(); }
    bool HasError() const { return myImporter->GetStatus().Error(); }
    FbxImporter* GetImporter() const { return myImporter; }
    FbxScene* GetScene() const { return myScene; }

private:
    FbxImporter* myImporter = nullptr;
    FbxScene* myScene = nullptr;
};

// The first joint's name up to its first ':', else the file's name without its last four characters.
std::string SkeletonName(const FBXSkeleton& aSkeleton, const std::string& aPath)
{
    // Needs at least one joint, so it is called only after GatherSkeleton has succeeded. A first
    // joint "hero:Hips" gives "hero".
    const std::string& first = aSkeleton.Joints.front().Name;
    const size_t colon = first.find(':');
    if (colon != std::string::npos)
    {
        return first.substr(0, colon);
    }
    std::string name = aPath;
    // With a single kind of separator, one rfind finds the last folder whichever slash the path
    // used.
    std::replace(name.begin(), name.end(), '/', '\\');
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos)
    {
        name = name.substr(slash + 1);
    }
    // "Meshes/Hero.fbx" has become "Hero.fbx" by now and gives "Hero". A name under four
    // characters gives an empty string, as the subtraction would wrap around.
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

// Grows aBounds in place, so one accumulator can run over many nodes. An empty mesh list leaves it
// as it was.
void MergeInto(FBXBoxSphereBounds& aBounds, const std::vector<FBXMesh>& aMeshes)
{
    for (const FBXMesh& mesh : aMeshes)
    {
        aBounds = FBXBoxSphereBounds::Union(aBounds, mesh.Bounds);
    }
}
} // namespace

// The state is built on the first call and lives until the program ends; InitImporter,
// UninitImporter and both loaders work on this one object.
ImporterState& GetImporterState()
{
    static ImporterState state;
    return state;
}

void InitImporter()
{
    ImporterState& state = GetImporterState();
    // A non-null manager is the mark of an initialised importer, here and in UninitImporter.
    if (state.Manager != nullptr)
    {
        return;
    }
    state.Manager = FbxManager::Create();
    state.IOSettings = FbxIOSettings::Create(state.Manager, "ORV");
    // Material records keep only texture file names, so neither texture loading nor the unpacking
    // of embedded media is wanted. Every session passes these settings to Initialize.
    state.IOSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Fbx|Texture", false);
    state.IOSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Fbx|ExtractEmbeddedData", false);
    state.Importer = FbxImporter::Create(state.Manager, "");
    state.Converter = new FbxGeometryConverter(state.Manager);
    // The target of DeepConvertScene in both loaders: Y up and left-handed.
    state.AxisSystem = FbxAxisSystem(FbxAxisSystem::eDirectX);
}

void UninitImporter()
{
    ImporterState& state = GetImporterState();
    if (state.Manager == nullptr)
    {
        return;
    }
    // Destroying the manager also destroys the objects created through it, so IOSettings and
    // Importer are only set to null below.
    state.Manager->Destroy();
    delete state.Converter;
    // Clearing the pointer lets a later InitImporter build everything anew.
    state.Manager = nullptr;
    state.IOSettings = nullptr;
    state.Converter = nullptr;
    state.Importer = nullptr;
}

// The order of steps matters: units, triangles and tangents are settled on the scene first, then
// the axes, and only then are records read from it. aModel is written at the very end, so a throw
// leaves it unchanged, as does a scene with neither meshes nor LOD groups.
bool LoadFBXModel(const std::string& aPath, FBXModel& aModel, bool aRegenerateTangents, bool aMergeVertices)
{
    ImportSession session;
    bool imported = false;
    if (!session.Open(aPath, imported))
    {
        return false;
    }
    if (imported)
    {
        ImporterState& state = GetImporterState();
        FbxScene* fbxScene = session.GetScene();
        if (fbxScene->GetGlobalSettings().GetSystemUnit() != FbxSystemUnit::cm)
        {
            // The leading false leaves out nodes that do not inherit their parent's scale. The
            // other flags extend the conversion to limits, skin clusters, light values and camera
            // clip planes.
            const FbxSystemUnit::ConversionOptions options = {false, true, true, true, true, true};
            FbxSystemUnit::cm.ConvertScene(fbxScene, options);
        }
        ORV_ASSERT(fbxScene->GetGlobalSettings().GetSystemUnit() == FbxSystemUnit::cm);
        fbxScene->ConnectMaterials();
        // Mesh records hold three indices per triangle, so polygons must be split first. The
        // second argument replaces the original meshes; the last one selects the legacy algorithm,
        // and the newer one is tried when that fails.
        if (!state.Converter->Triangulate(fbxScene, true, true))
        {
            state.Converter->Triangulate(fbxScene, true, false);
        }

        // Kept in the scene's material order, so materials[i] describes scene material i.
        std::vector<FBXMaterial> materials(static_cast<size_t>(fbxScene->GetMaterialCount()));
        for (size_t i = 0; i < materials.size(); ++i)
        {
            LoadMaterial(fbxScene->GetMaterial(static_cast<int>(i)), materials[i]);
        }
        std::vector<FbxNode*> meshNodes;
        std::vector<FbxNode*> lodNodes;
        // Both lists cover the whole scene, so a mesh below a LOD group is in meshNodes too until
        // the LOD loop takes it out.
        CollectMeshNodes(fbxScene->GetRootNode(), meshNodes);
        CollectLodGroupNodes(fbxScene->GetRootNode(), lodNodes);

        for (FbxNode* node : meshNodes)
        {
            FbxMesh* mesh = node->GetMesh();
            // All meshes are checked before any is converted, so a single one without UVs ends the
            // load early. Tangents are derived from UV layer 0 and could not be generated without
            // it.
            if (mesh->GetUVLayerCount() == 0)
            {
                Throw("Cannot load FBX file! No UV layers are present in the file.");
            }
            if (mesh->GetElementBinormalCount() == 0 || mesh->GetElementTangentCount() == 0 || aRegenerateTangents)
            {
                if (!mesh->GenerateTangentsData(0, false, false))
                {
                    Throw(std::string("Failed to generate Tangent/BiNormal data for the mesh ") + mesh->GetName() +
                          "! FBX Error was: " + session.ErrorText());
                }
            }
        }
        state.AxisSystem.DeepConvertScene(fbxScene);

        FBXSkeleton skeleton;
        std::vector<FBXJoint> events;
        std::vector<FBXSocket> sockets;
        // The -1 is the parent index for the top of the hierarchy. Events are gathered too, but a
        // model does not store them. A file without a skeleton goes on with an empty one.
        if (GatherSkeleton(fbxScene->GetRootNode(), skeleton, events, sockets, -1))
        {
            skeleton.Name = SkeletonName(skeleton, aPath);
            for (FBXSocket& socket : sockets)
            {
                // emplace keeps the first socket when two share a name.
                skeleton.Sockets.emplace(socket.Name, socket);
            }
        }

        FBXBoxSphereBounds bounds;
        std::vector<std::vector<FBXLodLevel>> lodGroups;
        for (FbxNode* lodNode : lodNodes)
        {
            std::vector<FBXLodLevel> group;
            for (int i = 0; i < lodNode->GetChildCount(); ++i)
            {
                FBXLodLevel level;
                level.Index = i;
                FbxDistance threshold;
                if (i > 0)
                {
                    // Thresholds lie between levels, so there is one fewer than there are levels.
                    // With three children, level 0 stays at 0, level 1 reads threshold 0 and level
                    // 2 reads threshold 1.
                    lodNode->GetLodGroup()->GetThreshold(i - 1, threshold);
                }
                level.Threshold = threshold.value();
                std::vector<FbxNode*> levelNodes;
                CollectMeshNodes(lodNode->GetChild(i), levelNodes);
                for (FbxNode* levelNode : levelNodes)
                {
                    // A mesh that belongs to a level is removed from meshNodes, otherwise the loop
                    // after this one would load it again as a mesh outside the LOD groups.
                    const auto found = std::find_if(meshNodes.begin(), meshNodes.end(), [&](const FbxNode* aNode) {
                        return aNode->GetUniqueID() == levelNode->GetUniqueID();
                    });
                    if (found != meshNodes.end())
                    {
                        meshNodes.erase(found);
                    }
                    std::vector<FBXMesh> loaded;
                    LoadMeshNode(fbxScene, levelNode, skeleton, loaded, aMergeVertices);
                    // Meshes of every level count towards the model's bounds, not just those of
                    // level 0.
                    MergeInto(bounds, loaded);
                    // One node can yield several meshes, one per material. Moving them spares a
                    // copy of their vertex and index arrays.
                    level.Meshes.insert(level.Meshes.end(), std::make_move_iterator(loaded.begin()),
                                        std::make_move_iterator(loaded.end()));
                }
                group.push_back(std::move(level));
            }
            lodGroups.push_back(std::move(group));
        }
        std::vector<FBXMesh> meshes;
        for (FbxNode* node : meshNodes)
        {
            std::vector<FBXMesh> loaded;
            LoadMeshNode(fbxScene, node, skeleton, loaded, aMergeVertices);
            MergeInto(bounds, loaded);
            meshes.insert(meshes.end(), std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
        }

        if (!meshes.empty() || !lodGroups.empty())
        {
            aModel.Path = aPath;
            aModel.Meshes = std::move(meshes);
            aModel.LodGroups = std::move(lodGroups);
            aModel.Skeleton = std::move(skeleton);
            aModel.Materials = std::move(materials);
            aModel.Bounds = bounds;
            aModel.Box = FBXBox::FromCenterAndExtent(bounds.Origin, bounds.BoxExtent);
        }
    }
    return !session.HasError();
}

// Returns false only when Open fails; later trouble throws. EventNames is appended to and existing
// frames are not cleared, so aAnimation should arrive empty.
bool LoadFBXAnimation(const std::string& aPath, FBXAnimation& aAnimation)
{
    ImportSession session;
    bool imported = false;
    if (!session.Open(aPath, imported))
    {
        return false;
    }
    if (imported)
    {
        FbxScene* fbxScene = session.GetScene();
        GetImporterState().AxisSystem.DeepConvertScene(fbxScene);
        FBXSkeleton skeleton;
        std::vector<FBXJoint> events;
        std::vector<FBXSocket> sockets;
        if (!GatherSkeleton(fbxScene->GetRootNode(), skeleton, events, sockets, -1))
        {
            Throw("The file [" + aPath + "] has no skeleton!");
        }
        for (const FBXJoint& event : events)
        {
            aAnimation.EventNames.push_back(event.Name);
        }
        if (session.GetImporter()->GetAnimStackCount() == 0)
        {
            Throw("The file [" + aPath + "] has no animation stack!");
        }
        // Index 0 picks the first animation stack; further stacks in the file are not read.
        auto* stack =
            FbxCast<FbxAnimStack>(fbxScene->GetSrcObject(FbxCriteria::ObjectType(FbxAnimStack::ClassId), 0));
        FbxTakeInfo* take = stack != nullptr ? fbxScene->GetTakeInfo(stack->GetName()) : nullptr;
        if (take == nullptr)
        {
            Throw("The file [" + aPath + "] has no animation stack!");
        }
        // The same time mode counts the frames here and sets the sample times below, so frame
        // numbers mean the same in both places.
        const FbxTime::EMode mode = fbxScene->GetGlobalSettings().GetTimeMode();
        const FbxTime start = take->mLocalTimeSpan.GetStart();
        const FbxTime stop = take->mLocalTimeSpan.GetStop();
        const FbxLongLong startFrame = start.GetFrameCount(mode);
        const FbxLongLong stopFrame = stop.GetFrameCount(mode);
        // A take of absurd length would sample (and allocate) without end.
        const uint64_t nodes = skeleton.Joints.size() + sockets.size() + events.size();
        // Both ends are sampled, so a difference of 99999 is exactly the 100000 frames allowed.
        // The second limit is 4194304 transforms: with 100 nodes that permits 41943 frames.
        if (stopFrame - startFrame >= static_cast<FbxLongLong>(MAX_FBX_ANIMATION_FRAMES) ||
            static_cast<uint64_t>(stopFrame - startFrame + 1) * nodes > MAX_FBX_ANIMATION_SAMPLES)
        {
            Throw("The file [" + aPath + "] has an animation too long to sample (" +
                  std::to_string(stopFrame - startFrame + 1) + " frames of " + std::to_string(nodes) + " nodes)!");
        }
        aAnimation.FramesPerSecond = static_cast<float>(FbxTime::GetFrameRate(mode));
        aAnimation.Path = aPath;
        aAnimation.FrameCount = static_cast<uint32_t>(stopFrame - startFrame + 1);
        aAnimation.Frames.resize(aAnimation.FrameCount);
        // Seconds between the first and last sample, not frames times frame length: frames 0 to 30
        // at 30 per second give 31 records and a duration of 1.0.
        aAnimation.Duration = stop.GetSecondDouble() - start.GetSecondDouble();

        // Each name is looked up once: a search of the scene's nodes for every one at every frame made a take
        // cost frames times the square of the node count.
        auto findNodes = [&](const auto& aNamed) {
            std::vector<FbxNode*> nodes;
            nodes.reserve(aNamed.size());
            for (const auto& named : aNamed)
            {
                // A name that is not found stays in the list as null, so entry i always belongs to
                // record i.
                nodes.push_back(fbxScene->FindNodeByName(named.Name.c_str()));
            }
            return nodes;
        };
        const std::vector<FbxNode*> jointNodes = findNodes(skeleton.Joints);
        const std::vector<FbxNode*> socketNodes = findNodes(sockets);
        const std::vector<FbxNode*> eventNodes = findNodes(events);
        for (FbxLongLong f = startFrame; f <= stopFrame; ++f)
        {
            FbxTime time;
            time.SetFrame(f, mode);
            // Records count from zero whatever the take's first frame: for a take from 10 to 40,
            // frame 10 lands in Frames[0].
            FBXAnimationFrame& frame = aAnimation.Frames[static_cast<size_t>(f - startFrame)];
            frame.GlobalTransforms.reserve(skeleton.Joints.size());
            frame.LocalTransforms.reserve(skeleton.Joints.size());
            for (size_t i = 0; i < skeleton.Joints.size(); ++i)
            {
                const FBXJoint& joint = skeleton.Joints[i];
                FbxNode* node = jointNodes[i];
                // Both matrices start as identity, which is what a joint without a node records.
                FbxAMatrix local;
                FbxAMatrix global;
                if (node != nullptr)
                {
                    local = node->EvaluateLocalTransform(time);
                    global = node->EvaluateGlobalTransform(time);
                }
                FBXMatrix converted;
                ConvertFbxMatrix(local, converted);
                // Keyed by ShortName, so if two joints share one, the first in joint order keeps
                // the entry.
                frame.LocalTransforms.emplace(joint.ShortName, converted);
                ConvertFbxMatrix(global, converted);
                frame.GlobalTransforms.emplace(joint.ShortName, converted);
            }
            for (size_t i = 0; i < sockets.size(); ++i)
            {
                const FBXSocket& socket = sockets[i];
                FbxNode* node = socketNodes[i];
                FBXMatrix converted;
                ConvertFbxMatrix(node != nullptr ? node->EvaluateGlobalTransform(time) : FbxAMatrix(), converted);
                frame.SocketTransforms.emplace(socket.Name, converted);
            }
            for (size_t i = 0; i < events.size(); ++i)
            {
                const FBXJoint& event = events[i];
                FbxNode* node = eventNodes[i];
                // Unlike joints and sockets, a missing event node records nothing.
                if (node == nullptr)
                {
                    continue;
                }
                FBXMatrix local;
                ConvertFbxMatrix(node->EvaluateLocalTransform(time), local);
                // Row 4 holds the translation. An event fires through its local offset: (0, 2, 0)
                // sums to 2 and squares to 4. Squaring lets a negative sum count as well.
                const float sum = local(4, 1) + local(4, 2) + local(4, 3);
                if (powf(sum, 2) > 0.0f)
                {
                    // Only firing events get an entry, so a name absent from the map did not fire
                    // in this frame.
                    frame.TriggeredEvents[event.Name] = true;
                }
            }
        }
    }
    // Also reached when the import itself failed, since the whole block above is skipped then.
    if (session.HasError())
    {
        Throw(std::string("Failed to import the animation. ") + session.ErrorText());
    }
    return true;
}

void ConvertFbxMatrix(FbxAMatrix aMatrix, FBXMatrix& aOut)
{
    for (int r = 0; r < 4; ++r)
    {
        const FbxVector4 row = aMatrix.GetRow(r);
        for (int c = 0; c < 4; ++c)
        {
            // Narrows double to float and shifts to the 1-based access of FBXMatrix. Rows stay
            // rows, so the SDK's translation in row index 3 ends up in row 4.
            aOut(r + 1, c + 1) = static_cast<float>(row[c]);
        }
    }
}

FBXBoxSphereBounds FBXBoxSphereBounds::Union(const FBXBoxSphereBounds& aFirst, const FBXBoxSphereBounds& aSecond)
{
    FBXBoxSphereBounds result;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Both ends of each box are compared, so the result holds even for a negative extent.
        // Joining the zero bounds with a box at 10 of extent 2 gives low 0 and high 12, hence
        // origin 6 and extent 6 on that axis.
        const float low = std::min({aFirst.Origin[axis] - aFirst.BoxExtent[axis], aFirst.Origin[axis] + aFirst.BoxExtent[axis],
                                    aSecond.Origin[axis] - aSecond.BoxExtent[axis],
                                    aSecond.Origin[axis] + aSecond.BoxExtent[axis]});
        const float high = std::max({aFirst.Origin[axis] - aFirst.BoxExtent[axis], aFirst.Origin[axis] + aFirst.BoxExtent[axis],
                                     aSecond.Origin[axis] - aSecond.BoxExtent[axis],
                                     aSecond.Origin[axis] + aSecond.BoxExtent[axis]});
        result.BoxExtent[axis] = (high - low) * 0.5f;
        result.Origin[axis] = (high + low) * 0.5f;
    }
    result.SphereRadius = std::max({result.BoxExtent[0], result.BoxExtent[1], result.BoxExtent[2]});
    return result;
}

// The extent is half a side: centre 6 and extent 6 give 0 to 12.
FBXBox FBXBox::FromCenterAndExtent(const float aCenter[3], const float aExtent[3])
{
    FBXBox box;
    for (int axis = 0; axis < 3; ++axis)
    {
        box.Min[axis] = aCenter[axis] - aExtent[axis];
        box.Max[axis] = aCenter[axis] + aExtent[axis];
    }
    // Tells a computed box from a default one, whose corners are all zero.
    box.IsValid = 1;
    return box;
}
