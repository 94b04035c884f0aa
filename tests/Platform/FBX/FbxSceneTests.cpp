// The scene the FBX reader builds: node transforms, animation curves, unit and axis conversion, triangulation,
// tangents, takes and times, class templates, textures, LOD thresholds and bind poses, against values worked out
// by hand in the comments.
#include "support/FbxFixtures.h"
#include "support/TempFolder.h"

#include "FBX/FbxTestSeams.h"

#include <gtest/gtest.h>

using namespace Orv::Test;

namespace
{
// Each scene test describes a small scene in FbxGen structs, has the fixture write it to a
// temporary FBX file and read it back, then compares what the reader built with numbers worked out
// by hand. Data flows one way, from description to file to imported scene, and steps such as unit
// conversion, axis conversion and triangulation then change that scene in place before the checks
// read it. Key and take times are given in whole ticks, so they can be compared exactly. The last
// test writes no file and looks at object ownership and forced failures in the manager instead.
constexpr int64_t SECOND = FbxTime::TICKS_PER_SECOND;

// Rows 0 to 2 hold where the x, y and z axes go and row 3 holds the translation. The fourth column
// is not compared. The tolerance absorbs the rounding of sines and cosines, since cos(90 degrees)
// does not come out as an exact zero.
void ExpectRow(const FbxAMatrix& aMatrix, int aRow, const FbxVector4& aExpected, const char* aWhat)
{
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(aMatrix.Get(aRow, c), aExpected[c], 1e-9) << aWhat << " row " << aRow << " column " << c;
    }
}

// Only x, y and z are compared, so a test that cares about w has to check it separately.
void ExpectVector(const FbxVector4& aValue, const FbxVector4& aExpected, const char* aWhat)
{
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(aValue[c], aExpected[c], 1e-9) << aWhat << " component " << c;
    }
}

class FbxSceneTest : public testing::Test
{
protected:
    // Runs before every test body, so nothing set through FbxTest in one test carries over into
    // the next one in the same process.
    void SetUp() override { FbxTest::ResetAll(); }

    // The file name is fixed, so a second import within a test replaces the first file. A failed
    // import is recorded with EXPECT_TRUE because the ASSERT macros need a function returning
    // void; the test therefore carries on after the failure.
    std::unique_ptr<ImportedScene> Import(const FbxGen::Scene& aScene, FbxFormat aFormat = FbxFormat::Binary7400)
    {
        auto scene = std::make_unique<ImportedScene>(WriteFbx(myFolder.GetPath() / "Scene.fbx", aScene, aFormat));
        EXPECT_TRUE(scene->IsImported()) << scene->GetError();
        return scene;
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own folder, which
    // outlives the imported scenes held as locals in the test body.
    TempFolder myFolder;
};

// The parent is given by name, and an empty name means none is set. Fields not set here keep the
// defaults of NodeDesc.
FbxGen::NodeDesc Node(const std::string& aName, const std::string& aType = "Null", const std::string& aParent = "")
{
    FbxGen::NodeDesc node;
    node.myName = aName;
    node.myType = aType;
    node.myParent = aParent;
    return node;
}
} // namespace

TEST_F(FbxSceneTest, NodeTransformFollowsPivotsOffsetsAndRotationOrder)
{
    // L = T Roff Rp Rpre R Rp^-1 Soff Sp S Sp^-1 on a point p, with R in order ZXY (z first):
    //   q = 2 (p - Sp) + Sp + Soff - Rp,   L(p) = T + Roff + Rp + Rpre(R(q)).
    // Rz(90) takes (x, y, z) to (-y, x, z) and Rx(90) takes it to (x, -z, y), so with R = Rx(90) after Rz(90)
    // and Rpre = Rz(90): (a, b, c) -> (c, -b, a).
    //   origin: q = (0, -2, 0) + (0, 1, 0) + (1, 0, 0) - (0, 0, 2) = (1, -1, -2) -> (-2, 1, 1);
    //           L = (10, 0, 0) + (0, 1, 0) + (0, 0, 2) + (-2, 1, 1) = (8, 2, 3).
    //   axes (2 v -> (c, -b, a)): x -> (0, 0, 2), y -> (0, -2, 0), z -> (2, 0, 0).
    FbxGen::NodeDesc node = Node("Pivoted", "Null", "Parent");
    node.myTranslation = {10, 0, 0};
    node.myRotationOffset = FbxGen::Vec3{0, 1, 0};
    node.myRotationPivot = FbxGen::Vec3{0, 0, 2};
    node.myPreRotation = FbxGen::Vec3{0, 0, 90};
    node.myRotationActive = true;
    node.myRotation = {90, 0, 90};
    // 4 is the ZXY order used in the derivation above. The order matters: with x first, q = (1,
    // -1, -2) would become (-1, -2, -1) instead of (-2, 1, 1), and the local translation would be
    // (9, -1, 1) instead of (8, 2, 3).
    node.myRotationOrder = 4;
    node.myScalingOffset = FbxGen::Vec3{1, 0, 0};
    node.myScalingPivot = FbxGen::Vec3{0, 1, 0};
    node.myScaling = {2, 2, 2};
    FbxGen::NodeDesc parent = Node("Parent");
    parent.myTranslation = {0, 0, 5};
    parent.myScaling = {3, 3, 3};

    const struct
    {
        int myInheritType;
        // The images of the three axes, then the origin. With everything inherited the origin is 3
        // * (8, 2, 3) + (0, 0, 5) = (24, 6, 14); without the parent's scaling it is (8, 2, 3) +
        // (0, 0, 5) = (8, 2, 8).
        FbxVector4 myRows[4];
    } cases[] = {
        // Everything inherited: the parent scales by 3 and moves by (0, 0, 5).
        {1, {{0, 0, 6}, {0, -6, 0}, {6, 0, 0}, {24, 6, 14}}},
        // Rrs: the parent's scaling is left out.
        {2, {{0, 0, 2}, {0, -2, 0}, {2, 0, 0}, {8, 2, 8}}},
    };
    for (const auto& entry : cases)
    {
        node.myInheritType = entry.myInheritType;
        FbxGen::Scene scene;
        scene.myNodes = {parent, node};
        const auto imported = Import(scene);
        FbxNode* pivoted = imported->Node("Pivoted");
        const FbxAMatrix global = pivoted->EvaluateGlobalTransform();
        for (int row = 0; row < 4; ++row)
        {
            ExpectRow(global, row, entry.myRows[row], "global");
        }
        const FbxAMatrix local = pivoted->EvaluateLocalTransform();
        // The expected local matrix is the global one seen from the parent, whose scaling of 3 is
        // divided out in both cases. For inherit type 2 that gives ((8, 2, 8) - (0, 0, 5)) / 3 =
        // (8/3, 2/3, 1), which differs from the node's own (8, 2, 3).
        ExpectRow(local, 3, entry.myInheritType == 2 ? FbxVector4(8.0 / 3, 2.0 / 3, 1) : FbxVector4(8, 2, 3), "local");
    }
}

TEST_F(FbxSceneTest, CurvesInterpolateAsTheirKeysSay)
{
    // Keys at 0-4 s: 0 constant, 10 constant-next, 20 linear, 40 cubic (right slope 30/s, next left slope -6/s),
    // 10. Hermite at s = 1/2: 0.5 v0 + 0.125 m0 + 0.5 v1 - 0.125 m1 = 20 + 3.75 + 5 + 0.75 = 29.5.
    FbxGen::Scene scene;
    FbxGen::NodeDesc mover = Node("Mover");
    mover.myTranslation = {0, 7, 0};
    scene.myNodes = {mover};
    FbxGen::StackDesc stack;
    FbxGen::CurveDesc curve;
    curve.myNode = "Mover";
    curve.myTimes = {0, SECOND, 2 * SECOND, 3 * SECOND, 4 * SECOND};
    curve.myValues = {0, 10, 20, 40, 10};
    // A key's flags govern the stretch from that key to the next. At 0.5 s the constant key still
    // gives 0, at 1.5 s the constant-next key already gives 20, and at 2.5 s the linear one gives
    // 30. The last key has no stretch after it, so its flags do not affect these values.
    curve.myFlags = {0x2, 0x102, 0x4, 0x8, 0x4};
    // Only the cubic key carries slopes: its own right slope and the left slope of the key after
    // it. The keys are one second apart, so slopes per second enter the Hermite formula unscaled.
    curve.myData = {{}, {}, {}, {30.0f, -6.0f, 0, 0}, {}};
    stack.myCurves.push_back(curve);
    scene.myStacks.push_back(stack);
    // The same scene goes through the binary and the text form and must give the same values from
    // both.
    for (const FbxFormat format : {FbxFormat::Binary7400, FbxFormat::Ascii})
    {
        const auto imported = Import(scene, format);
        FbxNode* node = imported->Node("Mover");
        const struct
        {
            // The times include one before the first key and one after the last, where the curve
            // holds its end values: 0 at -1 s and 10 at 9 s.
            double mySeconds;
            double myX;
        } cases[] = {{-1.0, 0.0}, {0.5, 0.0}, {1.5, 20.0}, {2.5, 30.0}, {3.5, 29.5}, {4.0, 10.0}, {9.0, 10.0}};
        for (const auto& entry : cases)
        {
            FbxTime time;
            time.SetSecondDouble(entry.mySeconds);
            const FbxVector4 translation = node->EvaluateGlobalTransform(time).GetT();
            EXPECT_NEAR(translation[0], entry.myX, 1e-4) << entry.mySeconds << " s, " << FbxFormatName(format);
            // No curve on y: the curve node's own value, the node's static 7.
            EXPECT_EQ(translation[1], 7.0);
        }
    }
}

TEST_F(FbxSceneTest, ConversionsMoveGeometryAndMatricesAlike)
{
    // One point (1, 2, 3), one normal (0.6, 0, 0.8), a joint at (1, 2, 3) turned 90 degrees about x, a cluster
    // bound at (1, 2, 3), and a geometric offset (0, 0, 4).
    auto makeScene = [](int aUp, int aFront, int aFrontSign, double aUnit) {
        FbxGen::Scene scene;
        scene.myUpAxis = aUp;
        scene.myFrontAxis = aFront;
        scene.myFrontSign = aFrontSign;
        scene.myUnitScaleFactor = aUnit;
        FbxGen::MeshDesc mesh;
        mesh.myPoints = {1, 2, 3, 0, 0, 0, 0, 1, 0};
        mesh.myPolygons = {{0, 1, 2}};
        FbxGen::LayerElement normals;
        normals.myMapping = "ByControlPoint";
        // A unit vector, so a change of units must leave its length alone: the metres case still
        // expects (0.6, 0, -0.8) while the point grows by 100.
        normals.myValues = {0.6, 0, 0.8, 0.6, 0, 0.8, 0.6, 0, 0.8};
        mesh.myNormals.push_back(normals);
        scene.myMeshes.push_back(mesh);
        FbxGen::NodeDesc meshNode = Node("Mesh", "Mesh");
        meshNode.myMesh = 0;
        meshNode.myGeometricTranslation = FbxGen::Vec3{0, 0, 4};
        FbxGen::NodeDesc joint = Node("Joint", "LimbNode");
        // The joint stands at the mesh's first point, and so does the cluster's link matrix below.
        // One expected point therefore serves all three, and a conversion that misses one of them
        // fails.
        joint.myTranslation = {1, 2, 3};
        joint.myRotation = {90, 0, 0};
        scene.myNodes = {meshNode, joint};
        FbxGen::ClusterDesc cluster{"Joint", {0}, {1.0}};
        cluster.myTransformLink = FbxGen::Matrix16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
        scene.mySkins.push_back({0, {cluster}});
        return scene;
    };
    const struct
    {
        const char* myName;
        FbxGen::Scene myScene;
        FbxVector4 myPoint;
        FbxVector4 myNormal;
        // The conversion has to change the basis on both sides of the matrix. In the Z up case the
        // new y axis is the old z, which Rx(90) takes to the old -y, and that is the new -z: (0,
        // 0, -1).
        FbxVector4 myJointRow1; // where the joint's y axis goes: Rx(90) takes it to +z
        FbxVector4 myGeometric;
    } cases[] = {
        // Right-handed y up to left-handed: z turns round.
        {"Y up", makeScene(1, 2, 1, 1.0), {1, 2, -3}, {0.6, 0, -0.8}, {0, 0, -1}, {0, 0, -4}},
        // Right-handed z up: (x, y, z) -> (x, z, y).
        {"Z up", makeScene(2, 1, -1, 1.0), {1, 3, 2}, {0.6, 0.8, 0}, {0, 0, -1}, {0, 4, 0}},
        // Metres: 100 cm a unit.
        {"metres", makeScene(1, 2, 1, 100.0), {100, 200, -300}, {0.6, 0, -0.8}, {0, 0, -1}, {0, 0, -400}},
        // Already left-handed y up: nothing moves.
        {"DirectX", makeScene(1, 2, -1, 1.0), {1, 2, 3}, {0.6, 0, 0.8}, {0, 0, 1}, {0, 0, 4}},
    };
    for (const auto& entry : cases)
    {
        const auto scene = Import(entry.myScene);
        // Only the metres case enters here. Its point goes from (1, 2, 3) to (100, 200, 300), and
        // the axis conversion below then turns z to -300.
        if (scene->Get()->GetGlobalSettings().GetSystemUnit() != FbxSystemUnit::cm)
        {
            FbxSystemUnit::cm.ConvertScene(scene->Get(), {false, true, true, true, true, true});
        }
        EXPECT_TRUE(scene->Get()->GetGlobalSettings().GetSystemUnit() == FbxSystemUnit::cm);
        const FbxAxisSystem directX(FbxAxisSystem::eDirectX);
        // The scene has to remember its new axes. Otherwise the second call would mirror z again,
        // from -3 back to 3, and the checks below would fail.
        directX.DeepConvertScene(scene->Get());
        directX.DeepConvertScene(scene->Get()); // a second call changes nothing

        FbxMesh* mesh = scene->Node("Mesh")->GetMesh();
        ExpectVector(mesh->GetControlPoints()[0], entry.myPoint, entry.myName);
        // Scaling and mirroring apply to x, y and z only; w stays 1 even where the point is
        // multiplied by 100.
        EXPECT_EQ(mesh->GetControlPoints()[0][3], 1.0);
        ExpectVector(mesh->GetElementNormal(0)->GetDirectArray().GetAt(0), entry.myNormal, entry.myName);
        const FbxAMatrix joint = scene->Node("Joint")->EvaluateGlobalTransform();
        ExpectRow(joint, 3, entry.myPoint, entry.myName);
        ExpectRow(joint, 1, entry.myJointRow1, entry.myName);
        FbxCluster* cluster = static_cast<FbxSkin*>(mesh->GetDeformer(0, FbxDeformer::eSkin))->GetCluster(0);
        FbxAMatrix link;
        ExpectRow(cluster->GetTransformLinkMatrix(link), 3, entry.myPoint, entry.myName);
        ExpectVector(scene->Node("Mesh")->GetGeometricTranslation(FbxNode::eSourcePivot), entry.myGeometric,
                     entry.myName);
    }
}

TEST_F(FbxSceneTest, TriangulationKeepsCornerDataWithItsCorners)
{
    FbxGen::Scene scene;
    FbxGen::MeshDesc quad = MakeQuadMesh();
    // Reversed on purpose: corner c of the quad carries UV index 3 - c, so a triangulation that
    // confuses corner numbers with UV indices shows up.
    quad.myUVs[0].myIndices = {3, 2, 1, 0};
    quad.myMaterials = FbxGen::LayerElement{"ByPolygon", "IndexToDirect", {}, {1, 0}};
    // A concave pentagon (notch at (2, 1)), area 10 by the shoelace formula, and a polygon of two corners.
    quad.myPoints.insert(quad.myPoints.end(), {0, 0, 0, 4, 0, 0, 4, 4, 0, 2, 1, 0, 0, 4, 0});
    quad.myPolygons.push_back({4, 5, 6, 7, 8});
    // Two corners enclose no area, so this polygon must yield no triangle and its material entry
    // must go with it.
    quad.myPolygons.push_back({0, 1});
    // Without normals, the added points and polygons need no normal data of their own.
    quad.myNormals.clear();
    quad.myUVs[0].myMapping = "ByPolygonVertex";
    // One index for each added corner, five for the pentagon and two for the two-corner polygon,
    // making 11 with the quad's four.
    quad.myUVs[0].myIndices.insert(quad.myUVs[0].myIndices.end(), {0, 0, 0, 0, 0, 0, 0});
    // The third entry, for the two-corner polygon: this mapping needs one index per polygon.
    quad.myMaterials->myIndices.push_back(0);
    scene.myMeshes.push_back(quad);
    FbxGen::NodeDesc node = Node("Mesh", "Mesh");
    node.myMesh = 0;
    scene.myNodes = {node};
    const auto imported = Import(scene);
    FbxMesh* mesh = imported->Node("Mesh")->GetMesh();
    // The mesh pointer was fetched before this call and is read after it, so the triangles have to
    // end up in the same mesh object.
    ASSERT_TRUE(FbxGeometryConverter(imported->GetManager()).Triangulate(imported->Get(), true, true));

    // The quad becomes (0, 1, 2), (0, 2, 3); its UV indices follow their corners.
    ASSERT_EQ(mesh->GetPolygonCount(), 2 + 3);
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    const int uvIndices[6] = {3, 2, 1, 3, 1, 0};
    // i / 3 is the triangle and i % 3 the corner within it.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(mesh->GetPolygonVertex(i / 3, i % 3), corners[i]) << i;
        EXPECT_EQ(mesh->GetTextureUVIndex(i / 3, i % 3), uvIndices[i]) << i;
    }
    // Per-polygon materials repeat for each triangle of their polygon.
    const auto& materials = mesh->GetElementMaterial(0)->GetIndexArray();
    ASSERT_EQ(materials.GetCount(), 5);
    EXPECT_EQ(materials.GetAt(0), 1);
    EXPECT_EQ(materials.GetAt(1), 1);
    EXPECT_EQ(materials.GetAt(2), 0);

    // The pentagon's three triangles all turn the polygon's way and cover its area exactly.
    double area = 0.0;
    for (int p = 2; p < 5; ++p)
    {
        EXPECT_EQ(mesh->GetPolygonSize(p), 3);
        const FbxVector4 a = mesh->GetControlPoints()[mesh->GetPolygonVertex(p, 0)];
        const FbxVector4 b = mesh->GetControlPoints()[mesh->GetPolygonVertex(p, 1)];
        const FbxVector4 c = mesh->GetControlPoints()[mesh->GetPolygonVertex(p, 2)];
        // The z part of the cross product of two edges: twice the triangle's area, positive when
        // the corners run counterclockwise as the pentagon's do.
        const double doubled = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        // The area alone would not catch a plain fan from the first corner. Its triangles measure
        // 8, -2 and 4, which also add up to 10, but the middle one is turned over because it
        // crosses the notch.
        EXPECT_GT(doubled, 0.0) << p;
        area += doubled / 2.0;
    }
    EXPECT_DOUBLE_EQ(area, 10.0);
}

TEST_F(FbxSceneTest, TangentsFollowTheUVGradient)
{
    // The quad's u grows along +x and v along +y: T = (1, 0, 0), B = (0, 1, 0). With u mirrored (growing along
    // -x) the tangent turns round and the handedness sign keeps B along the v gradient, +y.
    for (const bool mirrored : {false, true})
    {
        FbxGen::Scene scene;
        FbxGen::MeshDesc mesh = MakeQuadMesh();
        if (mirrored)
        {
            // Pairs of u and v for each corner: u now falls from 1 to 0 where it used to rise,
            // while v is unchanged. With a normal along +z, N x T is then (0, -1, 0), so only a
            // sign of -1 brings the binormal back to +y.
            mesh.myUVs[0].myValues = {1, 0, 0, 0, 0, 1, 1, 1};
        }
        scene.myMeshes.push_back(mesh);
        FbxGen::NodeDesc node = Node("Quad", "Mesh");
        node.myMesh = 0;
        scene.myNodes = {node};
        const auto imported = Import(scene);
        FbxMesh* quad = imported->Node("Quad")->GetMesh();
        // Turns the quad into two triangles, hence the six corner entries expected below.
        FbxGeometryConverter(imported->GetManager()).Triangulate(imported->Get(), true, true);
        // The first argument picks the UV set and the second asks for existing tangents to be
        // redone. The last call in this loop passes true, so the tangents already there cannot
        // satisfy it and the absent UV set has to make it fail.
        ASSERT_TRUE(quad->GenerateTangentsData(0, false, false));
        ASSERT_EQ(quad->GetElementTangentCount(), 1);
        const FbxGeometryElementTangent* tangents = quad->GetElementTangent(0);
        const FbxGeometryElementBinormal* binormals = quad->GetElementBinormal(0);
        EXPECT_EQ(tangents->GetMappingMode(), FbxLayerElement::eByPolygonVertex);
        EXPECT_EQ(tangents->GetReferenceMode(), FbxLayerElement::eDirect);
        ASSERT_EQ(tangents->GetDirectArray().GetCount(), 6);
        for (int corner = 0; corner < 6; ++corner)
        {
            ExpectVector(tangents->GetDirectArray().GetAt(corner), {mirrored ? -1.0 : 1.0, 0, 0}, "tangent");
            ExpectVector(binormals->GetDirectArray().GetAt(corner), {0, 1, 0}, "binormal");
        }
        // Both present: nothing is redone.
        EXPECT_TRUE(quad->GenerateTangentsData(0, false, false));
        // The first call's element must still be in place, so pointers taken before a repeated
        // call stay good.
        EXPECT_EQ(quad->GetElementTangent(0), tangents);
        // No such UV set: nothing to work from.
        EXPECT_FALSE(quad->GenerateTangentsData(3, true, false));
    }
}

TEST_F(FbxSceneTest, TakesAndFrameTimes)
{
    const int64_t frame30 = FbxTime::GetOneFrameTicks(FbxTime::eFrames30);
    EXPECT_EQ(frame30, 1539538600);
    FbxTime time;
    // 30 frames of 1539538600 ticks make 46186158000, exactly one second.
    time.SetFrame(30, FbxTime::eFrames30);
    EXPECT_EQ(time.Get(), SECOND);
    EXPECT_EQ(time.GetFrameCount(FbxTime::eFrames24), 24);
    // Frame counts round down: one tick short of a second is still frame 29.
    EXPECT_EQ(FbxTime(SECOND - 1).GetFrameCount(FbxTime::eFrames30), 29);
    EXPECT_EQ(FbxTime::GetFrameRate(FbxTime::eFrames24), 24.0);
    EXPECT_EQ(FbxTime::GetFrameRate(FbxTime::ePAL), 25.0);
    EXPECT_EQ(FbxTime::GetFrameRate(FbxTime::eDefaultMode), 30.0);

    // The file's take wins; without it the stack's own times; without those the keys' range; else [0, 0].
    FbxGen::Scene scene;
    scene.myTimeMode = FbxTime::eCustom;
    scene.myCustomFrameRate = 12.5;
    scene.myNodes = {Node("Mover")};
    FbxGen::CurveDesc curve;
    curve.myNode = "Mover";
    curve.myTimes = {2 * SECOND, 5 * SECOND};
    curve.myValues = {0, 1};
    // The first three stacks share one curve with keys at 2 and 5 s, so the range found tells
    // which source was used: 0 to 4 s from the take, 1 to 3 s from the stack, 2 to 5 s from the
    // keys.
    FbxGen::StackDesc fromTake{"FromTake", std::nullopt, {curve}};
    FbxGen::StackDesc fromStack{"FromStack", std::make_pair(SECOND, 3 * SECOND), {curve}};
    FbxGen::StackDesc fromKeys{"FromKeys", std::nullopt, {curve}};
    FbxGen::StackDesc empty{"Empty", std::nullopt, {}};
    scene.myStacks = {fromTake, fromStack, fromKeys, empty};
    scene.myTakes = {{"FromTake", 0, 4 * SECOND}};
    const auto imported = Import(scene, FbxFormat::Ascii);
    EXPECT_EQ(imported->Get()->GetGlobalSettings().GetTimeMode(), FbxTime::eCustom);
    // This is a static call that names no scene, so the import must have stored the file's custom
    // rate outside the scene it built.
    EXPECT_EQ(FbxTime::GetFrameRate(FbxTime::eCustom), 12.5);
    const struct
    {
        const char* myName;
        int64_t myStart;
        int64_t myStop;
    } cases[] = {{"FromTake", 0, 4 * SECOND}, {"FromStack", SECOND, 3 * SECOND}, {"FromKeys", 2 * SECOND, 5 * SECOND},
                 {"Empty", 0, 0}};
    for (const auto& entry : cases)
    {
        FbxTakeInfo* take = imported->Get()->GetTakeInfo(entry.myName);
        ASSERT_NE(take, nullptr) << entry.myName;
        EXPECT_EQ(take->mLocalTimeSpan.GetStart().Get(), entry.myStart) << entry.myName;
        EXPECT_EQ(take->mLocalTimeSpan.GetStop().Get(), entry.myStop) << entry.myName;
    }
    // An unknown name gives null, unlike a stack without keys, which gives a take of zero length.
    EXPECT_EQ(imported->Get()->GetTakeInfo("NoSuchStack"), nullptr);
    auto* first = FbxCast<FbxAnimStack>(imported->Get()->GetSrcObject(FbxCriteria::ObjectType(FbxAnimStack::ClassId), 0));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "FromTake");
}

TEST_F(FbxSceneTest, TemplatesTexturesLodThresholdsAndBindPoses)
{
    FbxGen::Scene scene;
    scene.myTemplates.push_back({"Model", "FbxNode", {{"Lcl Translation", "Lcl Translation", {5, 6, 7}}}});
    FbxGen::NodeDesc templated = Node("Templated");
    // The node writes no transform of its own, so the (5, 6, 7) checked below has to come from the
    // class template.
    templated.myWriteTransform = false;
    FbxGen::NodeDesc lod = Node("Lod", "LodGroup");
    lod.myLodThresholds = {100, 250};
    FbxGen::NodeDesc joint = Node("Joint", "LimbNode");
    FbxGen::NodeDesc mesh = Node("Mesh", "Mesh");
    mesh.myMesh = 0;
    mesh.myMaterials = {"Rock"};
    scene.myNodes = {templated, lod, joint, mesh};
    scene.myMeshes.push_back(MakeQuadMesh());
    FbxGen::MaterialDesc rock{"Rock", {}};
    rock.myTextures.push_back({"DiffuseColor", {"Rock", "C:\\Art\\Rock_C.dds", "Art\\Rock_C.dds"}});
    FbxGen::TextureDesc layered{"Layers", "", "", true, {{"A", "a.dds", "a.dds"}, {"B", "b.dds", "b.dds"}}};
    rock.myTextures.push_back({"NormalMap", layered});
    scene.myMaterials.push_back(rock);
    FbxGen::ClusterDesc cluster{"Joint", {0}, {1.0}};
    // With no link matrix in the cluster, the translation (0, 3, 0) expected at the end has to
    // come from the bind pose entry for the joint.
    cluster.myTransformLink.reset();
    scene.mySkins.push_back({0, {cluster}});
    scene.myBindPose.push_back({"Joint", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1}});
    const auto imported = Import(scene);

    ExpectRow(imported->Node("Templated")->EvaluateGlobalTransform(), 3, {5, 6, 7}, "template");

    FbxLODGroup* group = imported->Node("Lod")->GetLodGroup();
    ASSERT_NE(group, nullptr);
    FbxDistance threshold;
    EXPECT_TRUE(group->GetThreshold(1, threshold));
    EXPECT_EQ(threshold.value(), 250.0f);
    // Two thresholds were written, so index 1 is the last one and index 2 must be refused.
    EXPECT_FALSE(group->GetThreshold(2, threshold));

    ASSERT_EQ(imported->Get()->GetMaterialCount(), 1);
    FbxSurfaceMaterial* material = imported->Node("Mesh")->GetMaterial(0);
    EXPECT_EQ(material, imported->Get()->GetMaterial(0));
    const FbxProperty diffuse = material->RootProperty.Find(FbxSurfaceMaterial::sDiffuse);
    ASSERT_TRUE(diffuse.IsValid());
    // The search asks for the base class FbxTexture and must also find the derived file texture;
    // the cast gives null if the object found is of another kind.
    auto* file = FbxCast<FbxFileTexture>(diffuse.GetSrcObject(FbxCriteria::ObjectType(FbxTexture::ClassId)));
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->GetRelativeFileName(), "Art\\Rock_C.dds");
    // The layered texture is connected to the property itself, while its layers A and B belong to
    // it. Asking the property for file textures must therefore give 0, not 2.
    const FbxProperty normal = material->RootProperty.Find(FbxSurfaceMaterial::sNormalMap);
    EXPECT_EQ(normal.GetSrcObjectCount(FbxCriteria::ObjectType(FbxLayeredTexture::ClassId)), 1);
    EXPECT_EQ(normal.GetSrcObjectCount(FbxCriteria::ObjectType(FbxFileTexture::ClassId)), 0);
    EXPECT_FALSE(material->RootProperty.Find("diffusecolor").IsValid()); // names are case-sensitive

    FbxCluster* bound =
        static_cast<FbxSkin*>(imported->Node("Mesh")->GetMesh()->GetDeformer(0, FbxDeformer::eSkin))->GetCluster(0);
    EXPECT_EQ(bound->GetLink(), imported->Node("Joint"));
    FbxAMatrix link;
    ExpectRow(bound->GetTransformLinkMatrix(link), 3, {0, 3, 0}, "bind pose");
    EXPECT_EQ(imported->Node("Mesh")->GetMesh()->GetDeformer(1, FbxDeformer::eSkin), nullptr);
}

TEST_F(FbxSceneTest, ManagerFreesWhatItMadeAndInjectedFailuresFire)
{
    // Counts are compared with this starting value, so objects alive before the test do not
    // matter.
    const size_t before = FbxTest::GetLiveObjectCount();
    FbxManager* manager = FbxManager::Create();
    FbxScene::Create(manager, "Left");
    FbxImporter::Create(manager, "");
    FbxIOSettings::Create(manager, "ORV")->SetBoolProp("Import|AdvOptGrp|FileFormat|Fbx|Texture", false);
    // Scene, importer and settings make three; the manager itself is not counted.
    EXPECT_EQ(FbxTest::GetLiveObjectCount(), before + 3);
    FbxTest::FailNext(FbxTest::Call::ImporterCreate);
    EXPECT_EQ(FbxImporter::Create(manager, ""), nullptr);
    EXPECT_NE(FbxImporter::Create(manager, ""), nullptr); // only the next call fails
    // Destroying the manager also frees the objects made through it, including the importer
    // created after the forced failure, so none of them is destroyed on its own and none may be
    // used afterwards.
    manager->Destroy();
    EXPECT_EQ(FbxTest::GetLiveObjectCount(), before);
    EXPECT_EQ(FbxImporter::Create(nullptr, ""), nullptr);
}
