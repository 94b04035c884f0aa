// The property editors in a headless Dear ImGui context: no backend, a built font atlas and scripted mouse and
// keyboard input, one host window with a two-column table per frame.
#include "vesk/scene/PropertyType.h"

#include <functional>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

using namespace Orv;

namespace
{
// These are indexes into io.KeysDown; the harness ties them to ImGui's named keys through
// io.KeyMap.
constexpr int ENTER_KEY = 13;
constexpr int END_KEY = 35;

StringId Id(const char* aText)
{
    return StringRegistry::RegisterOrGetString(aText);
}

// Owns one ImGui context and feeds it input frame by frame. Tests set the public input fields and
// then call Frame. Mouse position, button and ctrl state stay as set until a test changes them,
// while typed text and the pressed key last for one frame.
class ImGuiHarness
{
public:
    ImGuiHarness()
    {
        IMGUI_CHECKVERSION();
        myContext = ImGui::CreateContext();
        ImGui::SetCurrentContext(myContext);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1000.0f, 800.0f);
        // The fixed time step keeps anything that depends on time the same on each run.
        io.DeltaTime = 1.0f / 60.0f;
        // A null file name stops ImGui from loading or saving window settings, so one run cannot
        // affect the next.
        io.IniFilename = nullptr;
        io.KeyMap[ImGuiKey_Enter] = ENTER_KEY;
        io.KeyMap[ImGuiKey_End] = END_KEY;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the pixels builds the font atlas, which NewFrame requires. The pixels
        // themselves are not needed, since nothing is uploaded to a graphics device.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~ImGuiHarness() { ImGui::DestroyContext(myContext); }

    // One frame: the input state is applied, aBeforeTable runs in the host window, aInTable inside the table.
    void Frame(const std::function<void()>& aInTable, const std::function<void()>& aBeforeTable = {})
    {
        // Two harnesses can be alive in one test, so each frame selects its own context again.
        ImGui::SetCurrentContext(myContext);
        ImGuiIO& io = ImGui::GetIO();
        // Input has to be in place before NewFrame, which works out clicks, drags and key presses
        // by comparing it with the previous frame.
        io.MousePos = myMouse;
        io.MouseDown[0] = myMouseDown;
        io.KeyCtrl = myCtrl;
        for (const int key : {ENTER_KEY, END_KEY})
        {
            // A key other than myKey is set to up, so a key pressed in one frame is released in
            // the next, once myKey is 0 again.
            io.KeysDown[key] = key == myKey;
        }
        if (!myTyped.empty())
        {
            io.AddInputCharactersUTF8(myTyped.c_str());
            myTyped.clear();
        }
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(io.DisplaySize);
        // The window stays at the origin and cannot be dragged, so a position found in one frame
        // is still right in later ones.
        ImGui::Begin("Host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        if (aBeforeTable)
        {
            aBeforeTable();
        }
        if (ImGui::BeginTable("Properties", 2))
        {
            aInTable();
            ImGui::EndTable();
        }
        // Ending the window each frame also resets the item width the value columns push.
        ImGui::End();
        ImGui::Render();
        myKey = 0;
    }

    // The last item's rectangle, inside a frame.
    static ImVec2 LastItemMin() { return ImGui::GetItemRectMin(); }
    static ImVec2 LastItemCenter()
    {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    }
    // The height of one row without separators holding a frame-padded item.
    static float RowPitch() { return ImGui::GetFrameHeight() + ImGui::GetStyle().CellPadding.y * 2.0f; }

    // This position lies outside the host window, so no widget is hovered until a test moves the
    // mouse.
    ImVec2 myMouse{-1.0f, -1.0f};
    bool myMouseDown = false;
    bool myCtrl = false;
    int myKey = 0;
    std::string myTyped;

private:
    ImGuiContext* myContext = nullptr;
};

// Presses at aAt, moves by aDx with the button held, then releases; returns whether any frame reported a change.
bool Drag(ImGuiHarness& aHarness, ImVec2 aAt, float aDx, const std::function<bool()>& aEdit)
{
    bool changed = false;
    // aEdit has to stand on the left: with changed first, the short circuit would skip drawing the
    // editor as soon as one change had been seen.
    auto frame = [&] { aHarness.Frame([&] { changed = aEdit() || changed; }); };
    aHarness.myMouse = aAt;
    aHarness.myMouseDown = true;
    frame();
    // The press had a frame of its own, which made the widget active. This move is then taken as a
    // drag of aDx pixels.
    aHarness.myMouse = ImVec2(aAt.x + aDx, aAt.y);
    frame();
    aHarness.myMouseDown = false;
    frame();
    // The mouse is parked outside the window, so the next idle frame does not hover the widget.
    aHarness.myMouse = ImVec2(-1.0f, -1.0f);
    return changed;
}

// Clicks at aAt (press, then release on the next frame); returns whether any frame reported a change.
bool Click(ImGuiHarness& aHarness, ImVec2 aAt, const std::function<bool()>& aEdit)
{
    bool changed = false;
    aHarness.myMouse = aAt;
    aHarness.myMouseDown = true;
    aHarness.Frame([&] { changed = aEdit() || changed; });
    // ImGui buttons and checkboxes react to the release over the widget, so the change comes from
    // the second frame.
    aHarness.myMouseDown = false;
    aHarness.Frame([&] { changed = aEdit() || changed; });
    aHarness.myMouse = ImVec2(-1.0f, -1.0f);
    return changed;
}

// Where the editor's last item sits, from a frame without input.
ImVec2 LocateLast(ImGuiHarness& aHarness, const std::function<bool()>& aEdit, bool aCenter = true)
{
    ImVec2 at;
    aHarness.Frame([&] {
        // The rectangle must be read straight after the editor, before another item becomes the
        // last one.
        aEdit();
        at = aCenter ? ImGuiHarness::LastItemCenter() : ImGuiHarness::LastItemMin();
    });
    return at;
}

ImVec2 Offset(ImVec2 aPoint, float aX, float aY)
{
    return ImVec2(aPoint.x + aX, aPoint.y + aY);
}

// Enters text into a drag editor through ctrl+click; returns whether any frame reported a change.
bool CtrlClickEnter(ImGuiHarness& aHarness, ImVec2 aAt, const char* aText, const std::function<bool()>& aEdit)
{
    bool changed = false;
    auto frame = [&] { aHarness.Frame([&] { changed = aEdit() || changed; }); };
    aHarness.myMouse = aAt;
    // Ctrl held during the press turns a drag field into a text input.
    aHarness.myCtrl = true;
    aHarness.myMouseDown = true;
    frame();
    aHarness.myCtrl = false;
    aHarness.myMouseDown = false;
    frame();
    // The text input opens with its content selected, so the typed characters replace the old
    // value instead of being added to it.
    aHarness.myTyped = aText;
    frame();
    aHarness.myKey = ENTER_KEY;
    frame();
    // Frame has reset myKey, so this last frame sees Enter released again.
    frame();
    aHarness.myMouse = ImVec2(-1.0f, -1.0f);
    return changed;
}

// Gives a handle that is the sole holder of a counted slot, whereas a default handle sits on the
// default slot its type shares.
template <typename T> CopyOnWriteWrapper<T> FreshHandle()
{
    return CopyOnWriteWrapper<T>(typename CopyOnWriteWrapper<T>::FreshSlot{});
}
} // namespace

TEST(PropertyEditors, EveryTypeDrawsWithAndWithoutALabel)
{
    ImGuiHarness harness;
    const std::pair<const char*, const char*> inputs[] = {
        {"Pose", "null"},
        {"Animation Clip", "{}"},
        {"Model", R"({"path": "M.fbx"})"},
        {"Scene", "{}"},
        {"Sprite", "null"},
        {"Int", "1"},
        {"Float", "1"},
        {"Float2", "[1, 2]"},
        {"Float3", "[1, 2, 3]"},
        {"Float4", "[1, 2, 3, 4]"},
        {"Color", "[1, 1, 1, 1]"},
        {"StringId", R"("x")"},
        {"Bool", "true"},
    };
    std::vector<Property> values(std::size(inputs));
    for (size_t i = 0; i < std::size(inputs); ++i)
    {
        values[i].FromJson(GetPropertyType(Id(inputs[i].first)), nlohmann::json::parse(inputs[i].second));
    }
    // The callback is global, so it is set back to null at the end for the tests that follow.
    AssetBrowserCallback = [](StringId*) {};
    // The second frame draws with the state the first one left in the context.
    for (int frame = 0; frame < 2; ++frame)
    {
        harness.Frame([&] {
            for (size_t i = 0; i < values.size(); ++i)
            {
                // There is no input, so a true result would be a false report of a change. Each
                // value is drawn twice in the same table, once with label and help text and once
                // with null for both.
                EXPECT_FALSE(values[i].EditWithImGui(inputs[i].first, "Help text")) << inputs[i].first;
                EXPECT_FALSE(values[i].EditWithImGui(nullptr, nullptr)) << inputs[i].first;
            }
        });
    }
    AssetBrowserCallback = nullptr;
}

TEST(PropertyEditors, PlainEditorsReportOnlyRealChanges)
{
    ImGuiHarness harness;

    int number = 5;
    auto editInt = [&] { return EditPropertyWithImGui(number, "Lives", "How many"); };
    // LocateLast runs as an argument, so the position comes from an idle frame before the drag.
    // Ten pixels at one unit per pixel take the value from 5 to 15.
    EXPECT_TRUE(Drag(harness, LocateLast(harness, editInt), 10.0f, editInt));
    EXPECT_EQ(number, 15);

    float speed = 1.0f;
    auto editFloat = [&] { return EditPropertyWithImGui(speed, "Speed", nullptr); };
    // As a float, 1.0000001 is the next value above 1. The editor for a single float reports even
    // this smallest step.
    EXPECT_TRUE(CtrlClickEnter(harness, LocateLast(harness, editFloat), "1.0000001", editFloat));
    EXPECT_EQ(speed, 1.0000001f);

    // Three components ignore a change below 1e-6, though the value did move.
    Vector3<float> spawn{1.0f, 2.0f, 3.0f};
    auto editFloat3 = [&] { return EditPropertyWithImGui(spawn, "Spawn", nullptr); };
    // The fields of a vector editor form one group, so the last item's rectangle spans all of
    // them. Five pixels in from its left edge lies in the x field, while the centre would hit the
    // middle one.
    const ImVec2 spawnAt = Offset(LocateLast(harness, editFloat3, false), 5.0f, ImGui::GetFrameHeight() * 0.5f);
    // The step is about 1.2e-7 and stays under the limit, so x is stored but no change is
    // reported. The later step to 4 is far above it.
    EXPECT_FALSE(CtrlClickEnter(harness, spawnAt, "1.0000001", editFloat3));
    EXPECT_EQ(spawn.x, 1.0000001f);
    EXPECT_TRUE(CtrlClickEnter(harness, spawnAt, "4", editFloat3));
    EXPECT_EQ(spawn.x, 4.0f);

    Vector2<float> offset{0.0f, 0.0f};
    auto editFloat2 = [&] { return EditPropertyWithImGui(offset, "Offset", nullptr); };
    const ImVec2 offsetAt = Offset(LocateLast(harness, editFloat2, false), 5.0f, ImGui::GetFrameHeight() * 0.5f);
    // The mouse is over the x field, so x goes from 0 to 10 and y must stay at 0.
    EXPECT_TRUE(Drag(harness, offsetAt, 10.0f, editFloat2));
    EXPECT_EQ(offset.x, 10.0f);
    EXPECT_EQ(offset.y, 0.0f);

    Color glow(0.0f, 0.0f, 0.0f, 0.0f);
    auto editColor = [&] { return EditPropertyWithImGui(glow, "Glow", nullptr); };
    const ImVec2 glowAt = Offset(LocateLast(harness, editColor, false), 5.0f, ImGui::GetFrameHeight() * 0.5f);
    EXPECT_TRUE(Drag(harness, glowAt, 10.0f, editColor));
    // The exact amount is left open; what counts is that red rises and green, the field beside it,
    // does not.
    EXPECT_GT(glow.r, 0.0f);
    EXPECT_EQ(glow.g, 0.0f);

    bool flying = false;
    auto editBool = [&] { return EditPropertyWithImGui(flying, "Flying", nullptr); };
    EXPECT_TRUE(Click(harness, LocateLast(harness, editBool), editBool));
    EXPECT_TRUE(flying);
}

TEST(PropertyEditors, StringIdEditorInternsTheTypedText)
{
    ImGuiHarness harness;
    StringId tag;
    auto edit = [&] { return EditPropertyWithImGui(tag, "Tag", nullptr); };
    const ImVec2 at = LocateLast(harness, edit);
    bool changed = Click(harness, at, edit);
    // The click gave the text box the focus, so the characters typed in the next frame go into it.
    // The id follows the text at once, without Enter.
    harness.myTyped = "ab";
    harness.Frame([&] { changed = edit() || changed; });
    EXPECT_TRUE(changed);
    EXPECT_EQ(tag, Id("ab"));

    // A text longer than 255 bytes is kept whole when edited.
    ImGuiHarness fresh;
    const std::string longText(300, 'a');
    tag = Id(longText.c_str());
    // The new context has no active text box left over from the first half, so this click opens
    // one on the long text.
    Click(fresh, LocateLast(fresh, edit), edit);
    // The click may leave the cursor anywhere in the text. End moves it behind the last character
    // in a frame of its own, so the b is appended and the result has 301 characters.
    fresh.myKey = END_KEY;
    fresh.Frame([&] { edit(); });
    fresh.myTyped = "b";
    changed = false;
    fresh.Frame([&] { changed = edit() || changed; });
    EXPECT_TRUE(changed);
    EXPECT_EQ(tag, Id((longText + "b").c_str()));
}

TEST(PropertyEditors, PooledEditorsWriteThroughTheirOwnSlot)
{
    ImGuiHarness harness;

    // "Clear" on a null path changes nothing.
    CopyOnWriteWrapper<SceneReference> none;
    // The last item this editor draws is its "Clear" button, so LocateLast returns the middle of
    // that button.
    auto editNone = [&] { return EditPropertyWithImGui(none, "Next", nullptr); };
    EXPECT_FALSE(Click(harness, LocateLast(harness, editNone), editNone));

    // On a shared slot the editor's handle moves to a slot of its own; the other holder keeps the path.
    CopyOnWriteWrapper<SceneReference> scene = FreshHandle<SceneReference>();
    scene.Write().scenePath = Id("CreditsScene.kvs");
    // This copy raises the slot's count to 2. Clearing must therefore move scene to a new slot
    // before the write, after which other is the sole holder of the old one.
    const CopyOnWriteWrapper<SceneReference> other = scene;
    auto editScene = [&] { return EditPropertyWithImGui(scene, "Next", nullptr); };
    EXPECT_TRUE(Click(harness, LocateLast(harness, editScene), editScene));
    EXPECT_TRUE(scene.Get().scenePath.IsEmpty());
    EXPECT_EQ(other.Get().scenePath, Id("CreditsScene.kvs"));
    EXPECT_EQ(other.GetReferenceCount(), 1);

    // The asset browser gets a null path to fill; its choice is written.
    static StringId browserInput = Id("not called");
    // The lambda captures nothing and reaches browserInput because that is static. Its starting
    // text is not empty, so the IsEmpty check below passes only if the callback ran and was given
    // a null path.
    AssetBrowserCallback = [](StringId* aPath) {
        browserInput = *aPath;
        *aPath = Id("Animations/Jump.fbx");
    };
    CopyOnWriteWrapper<AnimationClipReference> clip;
    auto editClip = [&] { return EditPropertyWithImGui(clip, "Clip", nullptr); };
    const ImVec2 clearAt = LocateLast(harness, editClip);
    // A button is as wide as its text plus the frame padding on both sides.
    const float browserWidth = ImGui::CalcTextSize("Set From AssetBrowser").x + ImGui::GetStyle().FramePadding.x * 2.0f;
    const ImVec2 clearMin = LocateLast(harness, editClip, false);
    // The browser button stands to the left of "Clear" on the same row. From the left edge of
    // "Clear", go back by the item spacing and half the button's width: with an edge at 500,
    // spacing 8 and width 150, the middle is at 417.
    const ImVec2 browserAt = ImVec2(clearMin.x - ImGui::GetStyle().ItemSpacing.x - browserWidth * 0.5f, clearAt.y);
    EXPECT_TRUE(Click(harness, browserAt, editClip));
    AssetBrowserCallback = nullptr;
    EXPECT_TRUE(browserInput.IsEmpty());
    EXPECT_EQ(clip.Get().clipPath, Id("Animations/Jump.fbx"));
}

TEST(PropertyEditors, DroppedPathNeedsNoTerminator)
{
    ImGuiHarness harness;
    CopyOnWriteWrapper<SceneReference> scene;
    ImVec2 sourceAt;
    ImVec2 clearAt;
    const char payload[] = {'L', 'v', '.', 'k', 'v', 's'}; // no NUL
    bool changed = false;
    auto source = [&] {
        ImGui::Button("Source");
        sourceAt = ImGuiHarness::LastItemCenter();
        if (ImGui::BeginDragDropSource())
        {
            // The payload is exactly six bytes long, so the editor has to build the path from the
            // given size. Reading on to a terminator would take in bytes that are not part of it.
            ImGui::SetDragDropPayload(".kvs", payload, sizeof(payload));
            ImGui::EndDragDropSource();
        }
    };
    auto edit = [&] {
        changed = EditPropertyWithImGui(scene, "Next", nullptr) || changed;
        clearAt = ImGuiHarness::LastItemMin();
    };
    // This idle frame fills sourceAt and clearAt, from which the mouse positions below are worked
    // out.
    harness.Frame(edit, source);
    // The path text sits one row above the "Clear" button, at the start of the value column.
    const ImVec2 targetAt = ImVec2(clearAt.x + 5.0f, clearAt.y - ImGuiHarness::RowPitch() + 5.0f);

    harness.myMouse = sourceAt;
    harness.myMouseDown = true;
    harness.Frame(edit, source);
    // ImGui starts a drag once the mouse has moved past a threshold, 6 pixels by default. Twenty
    // pixels each way is well beyond it.
    harness.myMouse = Offset(sourceAt, 20.0f, 20.0f);
    harness.Frame(edit, source);
    // A drop is delivered to a target that already accepted the payload in the frame before the
    // release, so the mouse rests on the target for two frames with the button held.
    harness.myMouse = targetAt;
    harness.Frame(edit, source);
    harness.Frame(edit, source);
    harness.myMouseDown = false;
    harness.Frame(edit, source);
    harness.Frame(edit, source);
    EXPECT_TRUE(changed);
    EXPECT_EQ(scene.Get().scenePath, Id("Lv.kvs"));
}

TEST(PropertyEditors, TwoSpriteEditorsInOneTableKeepTheirOwnWidgets)
{
    ImGuiHarness harness;
    CopyOnWriteWrapper<SceneSprite> first = FreshHandle<SceneSprite>();
    CopyOnWriteWrapper<SceneSprite> second = FreshHandle<SceneSprite>();
    // The extra holder shows whether the drag changes a shared slot or moves first to one of its
    // own.
    const CopyOnWriteWrapper<SceneSprite> sharer = first;
    ImVec2 firstPivot;
    auto frame = [&](bool& aFirstChanged, bool& aSecondChanged) {
        harness.Frame([&] {
            aFirstChanged = EditPropertyWithImGui(first, "Sprite", "Shown in the world") || aFirstChanged;
            // This must be read before the second editor draws and replaces the last item. The
            // point lies in the x field of the first sprite's pivot.
            firstPivot = Offset(ImGuiHarness::LastItemMin(), 5.0f, ImGui::GetFrameHeight() * 0.5f);
            aSecondChanged = EditPropertyWithImGui(second, "Shadow", nullptr) || aSecondChanged;
        });
    };
    bool firstChanged = false;
    bool secondChanged = false;
    frame(firstChanged, secondChanged);
    // firstPivot is written again in each frame, so the drag works from a copy that stays fixed.
    const ImVec2 at = firstPivot;
    harness.myMouse = at;
    harness.myMouseDown = true;
    frame(firstChanged, secondChanged);
    harness.myMouse = Offset(at, 10.0f, 0.0f);
    frame(firstChanged, secondChanged);
    harness.myMouseDown = false;
    frame(firstChanged, secondChanged);

    EXPECT_TRUE(firstChanged);
    // If the two editors shared widget IDs, the drag on the first could reach the second as well.
    EXPECT_FALSE(secondChanged);
    // The pivot starts at 0.5, and ten pixels at one unit per pixel make it 10.5.
    EXPECT_FLOAT_EQ(first.Get().pivot.x, 10.5f);
    EXPECT_FLOAT_EQ(second.Get().pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(sharer.Get().pivot.x, 0.5f);
    EXPECT_EQ(first.GetReferenceCount(), 1);
}

TEST(PropertyEditors, ModelThatFailsToLoadShowsNoTextures)
{
    ImGuiHarness harness;
    // The query is global, so the previous one is kept and put back at the end.
    const ModelMeshNamesQuery previous = gModelMeshNamesQuery;
    static int queries = 0;
    gModelMeshNamesQuery = [](StringId aPath, std::vector<std::string>&) -> bool {
        ++queries;
        // The editor has to catch this itself. An exception leaving it would skip EndTable and
        // End, and the frame would stay open.
        throw std::runtime_error("broken model " + std::string(aPath.GetString()));
    };
    CopyOnWriteWrapper<SceneModel> model = FreshHandle<SceneModel>();
    model.Write().modelPath = Id("Models/Broken.fbx");
    // Starting from true makes the check below depend on the editor really returning false.
    bool changed = true;
    harness.Frame([&] { changed = EditPropertyWithImGui(model, "Model", nullptr); });
    EXPECT_FALSE(changed);
    EXPECT_EQ(queries, 1);
    gModelMeshNamesQuery = previous;
}

TEST(PropertyEditors, ModelTexturesTreeAddressesEachMeshSlot)
{
    ImGuiHarness harness;
    const ModelMeshNamesQuery previous = gModelMeshNamesQuery;
    gModelMeshNamesQuery = [](StringId, std::vector<std::string>& aMeshNames) {
        aMeshNames = {"Body", "Wheels"};
        return true;
    };
    CopyOnWriteWrapper<SceneModel> model = FreshHandle<SceneModel>();
    {
        SceneModel& value = model.Write();
        value.modelPath = Id("Models/Cart.fbx");
        // Every slot gets a texture, so a clear that hits the wrong mesh or slot is noticed.
        for (auto& mesh : value.textures)
        {
            for (StringId& texture : mesh)
            {
                texture = Id("Textures/T_Cart_C.dds");
            }
        }
    }
    // Open the "Textures" node and the second mesh's node, as a click on them would.
    auto open = [] {
        // ImGui keeps a node's open state in the window's storage under the node's ID, with 1 for
        // open. That ID is hashed from the whole ID stack, so the pushes must follow the editor's
        // own order: label, "Textures", mesh index, mesh name.
        ImGui::PushID("Model");
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Textures"), 1);
        ImGui::PushID("Textures"); // an open tree node scopes the IDs below it
        ImGui::PushID(1);
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Wheels"), 1);
        ImGui::PopID();
        ImGui::PopID();
        ImGui::PopID();
    };
    ImVec2 lastClear;
    bool changed = false;
    auto frame = [&] {
        harness.Frame([&] {
            // It runs inside the table, so its IDs start from the same scope as the editor's, and
            // before the editor, so the nodes are already open when drawn.
            open();
            changed = EditPropertyWithImGui(model, "Model", nullptr) || changed;
            lastClear = ImGuiHarness::LastItemCenter();
        });
    };
    // A first frame without input draws the open tree and gives the button's position.
    frame();
    // The editor's last item is the "Clear" button of mesh 1's last slot.
    harness.myMouse = lastClear;
    harness.myMouseDown = true;
    frame();
    harness.myMouseDown = false;
    frame();
    gModelMeshNamesQuery = previous;

    EXPECT_TRUE(changed);
    // Just slot 3 of mesh 1 is empty. Slot 2 of the same mesh and slot 3 of mesh 0 keep their
    // texture, so both indexes were respected.
    EXPECT_TRUE(model.Get().textures[1][3].IsEmpty());
    EXPECT_EQ(model.Get().textures[1][2], Id("Textures/T_Cart_C.dds"));
    EXPECT_EQ(model.Get().textures[0][3], Id("Textures/T_Cart_C.dds"));
}

TEST(PropertyEditors, LabelsAndPathsAreShownAsWritten)
{
    ImGuiHarness harness;
    CopyOnWriteWrapper<SceneReference> scene = FreshHandle<SceneReference>();
    // The percent signs would be read as format codes if a text were passed to ImGui as the format
    // string, with no arguments to match them.
    scene.Write().scenePath = Id("Levels/Lv%d%s.kvs");
    int number = 1;
    std::string shown;
    harness.Frame([&] {
        // The log captures every text drawn, as drawn.
        ImGui::LogToBuffer();
        EditPropertyWithImGui(number, "100%s", "50%d off");
        EditPropertyWithImGui(scene, "Next %n", nullptr);
        // The buffer is copied before LogFinish, which empties it. The labels and the path are
        // searched for in it, but not the help text.
        shown = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
    });
    EXPECT_NE(shown.find("100%s"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Next %n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Levels/Lv%d%s.kvs"), std::string::npos) << shown;
}
