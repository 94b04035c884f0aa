/*
 * Converts asset-naming property values to and from JSON and draws their ImGui editors. The
 * readers fill a pooled value through its handle with interned paths, and the writers emit keys
 * that the readers look for, so both sides have to change together. An editor draws its rows from
 * the current value; the row helpers hand a new path back through an out parameter, and the editor
 * then stores it through a PooledEdit. That wrapper delays write access until something differs,
 * and whether it was used becomes the editor's return value. A null label selects a read-only text
 * form that skips all of this.
 */
#include "vesk/scene/SceneAssetReferences.h"

#include "vesk/scene/JsonRead.h"
#include "vesk/scene/PropertyEditors.h"
#include "vesk/scene/PropertyType.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <imgui.h>

namespace Orv
{
namespace
{
using nlohmann::json;

// No model is loaded through this query: it reports none, and the editor shows no "Textures" tree for a model.
bool QueryModelMeshNames(StringId aModelPath, std::vector<std::string>& aMeshNames)
{
    return false;
}

StringId Intern(const std::string& aText)
{
    return StringRegistry::RegisterOrGetString(aText);
}

const char* PathOrNone(StringId aPath)
{
    return aPath.IsEmpty() ? "None" : aPath.GetString();
}

// Reads up to four strings of aSlots (in the JSON library's iteration order) into aTextures.
void ReadTextureSlots(const json& aSlots, StringId* aTextures)
{
    // Slots beyond the end of a short list keep what they held. With two strings, slots 0 and 1
    // are set and 2 and 3 stay untouched.
    int slot = 0;
    for (const json& texture : aSlots)
    {
        // Checked before the element is read, so a fifth entry neither overruns the array nor has
        // its type looked at.
        if (slot == SCENE_TEXTURE_SLOT_COUNT)
        {
            break;
        }
        aTextures[slot++] = Intern(JsonRead::String(texture));
    }
}

// The writable value of one editor call: the handle's Write runs at most once, and later reads see the written
// slot.
template <typename T> class PooledEdit
{
public:
    explicit PooledEdit(CopyOnWriteWrapper<T>& aHandle) : myHandle(aHandle) {}

    // Before the first Write this reads through the handle, so drawing an unchanged value asks for
    // no write access.
    const T& Get() const { return myWritable != nullptr ? *myWritable : myHandle.Get(); }
    T& Write()
    {
        if (myWritable == nullptr)
        {
            myWritable = &myHandle.Write();
        }
        return *myWritable;
    }
    bool HasWritten() const { return myWritable != nullptr; }

private:
    // Held by reference: the handle must outlive this object, which the editors ensure by keeping
    // it as a local.
    CopyOnWriteWrapper<T>& myHandle;
    // Null until the first Write, so it serves both as the cached slot and as the changed flag.
    T* myWritable = nullptr;
};

// The path text as a drop target for aPayloadType; true with aNew set when a path was delivered.
bool AcceptPathDrop(const char* aPayloadType, StringId& aNew)
{
    bool delivered = false;
    // The target attaches to the item drawn last, so the caller must draw the path text
    // immediately before this call. EndDragDropTarget may run only when this returned true.
    if (ImGui::BeginDragDropTarget())
    {
        // Without extra flags ImGui returns the payload only once the mouse button is released, so
        // hovering changes nothing.
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(aPayloadType))
        {
            // The host promises a NUL-terminated path, but the length is bounded by the payload all the same.
            const char* data = static_cast<const char*>(payload->Data);
            // Null data or a size of zero or less becomes 0, which makes strnlen below read
            // nothing. A 10-byte payload holding "a.dds" and a NUL gives length 5; one with no NUL
            // gives the full 10.
            const size_t size = (data != nullptr && payload->DataSize > 0) ? static_cast<size_t>(payload->DataSize) : 0;
            const size_t length = strnlen(data != nullptr ? data : "", size);
            // A path too long to intern would become null; the current path is kept instead.
            if (length + 1 <= STRING_REGISTRY_SIZE_LIMIT)
            {
                // The length is passed explicitly because the payload may end without a
                // terminator.
                aNew = StringRegistry::RegisterOrGetString(std::string_view(data != nullptr ? data : "", length));
                delivered = true;
            }
        }
        ImGui::EndDragDropTarget();
    }
    return delivered;
}

// One asset path as two rows: the label and the path (a drop target), then the asset-browser and "Clear"
// buttons. True with aNew set when the path should change.
bool AssetPathRows(const char* aRowLabel, bool aIndentLabel, const char* aPayloadType, StringId aCurrent,
                   StringId& aNew)
{
    bool changed = false;
    BeginPropertyRow(true);
    if (aIndentLabel)
    {
        ImGui::Indent();
    }
    ImGui::TextUnformatted(aRowLabel);
    if (aIndentLabel)
    {
        ImGui::Unindent();
    }
    BeginPropertyValueColumn(true);
    ImGui::TextUnformatted(PathOrNone(aCurrent));
    StringId dropped;
    if (AcceptPathDrop(aPayloadType, dropped))
    {
        aNew = dropped;
        // aCurrent is this function's own copy. Updating it makes the buttons below compare
        // against the dropped path within the same frame.
        aCurrent = dropped;
        changed = true;
    }

    BeginPropertyRow(true);
    BeginPropertyValueColumn(true);
    if (AssetBrowserCallback != nullptr)
    {
        if (ImGui::Button("Set From AssetBrowser"))
        {
            StringId chosen;
            AssetBrowserCallback(&chosen);
            // Picking the path that is already set is no change, so the caller does not write.
            if (chosen != aCurrent)
            {
                aNew = chosen;
                aCurrent = chosen;
                changed = true;
            }
        }
        ImGui::SameLine();
    }
    // The button call must stay left of the &&: it draws the button, which would otherwise vanish
    // while the path is empty. Clicking it on an empty path reports no change.
    if (ImGui::Button("Clear") && !aCurrent.IsEmpty())
    {
        aNew = StringId();
        changed = true;
    }
    return changed;
}

// The rows of one texture slot, inside its own ID scope.
bool EditTextureSlot(int aSlot, const char* aSlotLabel, StringId aCurrent, StringId& aNew)
{
    // All slots draw buttons with the same captions, and ImGui derives IDs from captions. The slot
    // index keeps a click on one slot's "Clear" from being mixed up with another's.
    ImGui::PushID(aSlot);
    const bool changed = AssetPathRows(aSlotLabel, false, ".dds", aCurrent, aNew);
    ImGui::PopID();
    return changed;
}

// Editors of the single-path references (scene and animation clip).
template <typename T>
bool EditPathReference(CopyOnWriteWrapper<T>& aValue, StringId T::*aPath, const char* aPayloadType, const char* aLabel,
                       const char* aTooltip)
{
    // This return comes before PushID, so the ID stack stays balanced.
    if (aLabel == nullptr)
    {
        ImGui::TextUnformatted(PathOrNone(aValue.Get().*aPath));
        return false;
    }
    PropertyLabelRow(aLabel, aTooltip);
    // Two editors in one table would otherwise share the IDs of their buttons and slots.
    ImGui::PushID(aLabel);
    PooledEdit<T> edit(aValue);
    StringId path;
    if (AssetPathRows("Path", true, aPayloadType, edit.Get().*aPath, path))
    {
        // Reached only on a change, so merely showing the property never requests the writable
        // slot.
        edit.Write().*aPath = path;
    }
    ImGui::PopID();
    return edit.HasWritten();
}
} // namespace

// Null until a host installs one; AssetPathRows tests it on each call, so it may be set or reset
// between frames.
AssetBrowserCallbackFunction AssetBrowserCallback = nullptr;
ModelMeshNamesQuery gModelMeshNamesQuery = &QueryModelMeshNames;

void ReadPropertyJson(PoseAndMotion& aValue, const json& aJson)
{
    // The JSON is ignored and the value becomes all zero bytes, matching the writer, which stores
    // only a JSON null.
    aValue = PoseAndMotion{};
}

void ReadPropertyJson(CopyOnWriteWrapper<AnimationClipReference>& aValue, const json& aJson)
{
    AnimationClipReference& clip = aValue.Write();
    // A missing key falls back to empty text, but a JSON value that is not an object, or a member
    // that is not a string, makes the library throw.
    clip.clipPath = Intern(aJson.value("clip_path", std::string()));
}

void ReadPropertyJson(CopyOnWriteWrapper<SceneModel>& aValue, const json& aJson)
{
    SceneModel& model = aValue.Write();
    model.modelPath = Intern(aJson.value("path", std::string()));
    const auto textures = aJson.find("textures");
    if (textures == aJson.end())
    {
        return;
    }
    int mesh = 0;
    for (const json& slots : *textures)
    {
        // Outer entries are meshes, inner ones texture slots. With five inner lists, the first
        // four fill rows 0 to 3 and the fifth ends the loop before it would index past the array.
        if (mesh == SCENE_MODEL_MESH_COUNT)
        {
            break;
        }
        ReadTextureSlots(slots, model.textures[mesh++]);
    }
}

void ReadPropertyJson(CopyOnWriteWrapper<SceneReference>& aValue, const json& aJson)
{
    SceneReference& scene = aValue.Write();
    scene.scenePath = Intern(aJson.value("scene_path", std::string()));
}

void ReadPropertyJson(CopyOnWriteWrapper<SceneSprite>& aValue, const json& aJson)
{
    // Tested before Write, so the handle is left alone. The model, clip and scene readers differ
    // here: their value() calls throw on a non-object.
    if (!aJson.is_object())
    {
        return; // the default sprite, without an error
    }
    SceneSprite& sprite = aValue.Write();
    // A single path goes to slot 0. It has to be read before "textures", whose first entry then
    // wins when both are present; an empty "textures" list leaves this path in place.
    if (const auto it = aJson.find("texturePath"); it != aJson.end())
    {
        sprite.textures[0] = Intern(JsonRead::String(*it));
    }
    if (const auto it = aJson.find("textures"); it != aJson.end())
    {
        ReadTextureSlots(*it, sprite.textures);
    }
    // Absent pivot and size keep the struct defaults, 0.5 by 0.5 and 100 by 100.
    if (const auto it = aJson.find("pivot"); it != aJson.end())
    {
        float pivot[2];
        JsonRead::Floats(*it, pivot, 2);
        sprite.pivot = {pivot[0], pivot[1]};
    }
    if (const auto it = aJson.find("size"); it != aJson.end())
    {
        float size[2];
        JsonRead::Floats(*it, size, 2);
        sprite.size = {size[0], size[1]};
    }
}

void WritePropertyJson(const PoseAndMotion& aValue, json& aJson)
{
    aJson = nullptr;
}

void WritePropertyJson(const CopyOnWriteWrapper<AnimationClipReference>& aValue, json& aJson)
{
    aJson = json::object({{"clip_path", aValue.Get().clipPath.GetString()}});
}

void WritePropertyJson(const CopyOnWriteWrapper<SceneModel>& aValue, json& aJson)
{
    const SceneModel& model = aValue.Get();
    json textures = json::array();
    // All 4 x 4 slots are written, unset ones included, because the reader assigns textures purely
    // by position. Skipping one would shift those after it.
    for (const auto& mesh : model.textures)
    {
        json slots = json::array();
        for (const StringId texture : mesh)
        {
            slots.push_back(texture.GetString());
        }
        textures.push_back(std::move(slots));
    }
    aJson = json::object({{"path", model.modelPath.GetString()}, {"textures", std::move(textures)}});
}

void WritePropertyJson(const CopyOnWriteWrapper<SceneReference>& aValue, json& aJson)
{
    aJson = json::object({{"scene_path", aValue.Get().scenePath.GetString()}});
}

void WritePropertyJson(const CopyOnWriteWrapper<SceneSprite>& aValue, json& aJson)
{
    const SceneSprite& sprite = aValue.Get();
    json textures = json::array();
    for (const StringId texture : sprite.textures)
    {
        textures.push_back(texture.GetString());
    }
    // The single "texturePath" key is not written; slot 0 travels as the first entry of
    // "textures".
    aJson = json::object({{"textures", std::move(textures)},
                          {"pivot", json::array({sprite.pivot.x, sprite.pivot.y})},
                          {"size", json::array({sprite.size.x, sprite.size.y})}});
}

bool EditPropertyWithImGui(PoseAndMotion& aValue, const char* aLabel, const char* aTooltip)
{
    if (aLabel == nullptr)
    {
        ImGui::TextUnformatted("Pose");
        return false;
    }
    PropertyLabelRow(aLabel, aTooltip);
    return false;
}

bool EditPropertyWithImGui(CopyOnWriteWrapper<AnimationClipReference>& aValue, const char* aLabel, const char* aTooltip)
{
    // The extension is the drag-and-drop type that the drag source must use. It is compared with
    // the payload's type, not with the ending of the dropped path.
    return EditPathReference(aValue, &AnimationClipReference::clipPath, ".kvac", aLabel, aTooltip);
}

bool EditPropertyWithImGui(CopyOnWriteWrapper<SceneReference>& aValue, const char* aLabel, const char* aTooltip)
{
    return EditPathReference(aValue, &SceneReference::scenePath, ".kvs", aLabel, aTooltip);
}

bool EditPropertyWithImGui(CopyOnWriteWrapper<SceneModel>& aValue, const char* aLabel, const char* aTooltip)
{
    if (aLabel == nullptr)
    {
        ImGui::TextUnformatted(PathOrNone(aValue.Get().modelPath));
        return false;
    }
    PropertyLabelRow(aLabel, aTooltip);
    ImGui::PushID(aLabel);
    PooledEdit<SceneModel> edit(aValue);
    StringId path;
    if (AssetPathRows("Path", true, ".fbx", edit.Get().modelPath, path))
    {
        edit.Write().modelPath = path;
    }

    // Queried after the path rows, so a path changed in this frame already decides which mesh
    // names are shown.
    std::vector<std::string> meshNames;
    bool loaded = false;
    if (!edit.Get().modelPath.IsEmpty() && gModelMeshNamesQuery != nullptr)
    {
        // Loading runs every frame and a broken model file may throw; either way it is shown as not loaded.
        try
        {
            loaded = gModelMeshNamesQuery(edit.Get().modelPath, meshNames);
        }
        catch (const std::exception&)
        {
            // Names may have been added before the throw; clearing the flag keeps such a partial
            // list from being drawn.
            loaded = false;
        }
    }
    if (loaded)
    {
        static const char* const SLOT_LABELS[SCENE_TEXTURE_SLOT_COUNT] = {"[0] Color", "[1] Normal", "[2] Material",
                                                                          "[3] Effects"};
        auto slotRows = [&](int aMesh) {
            for (int slot = 0; slot < SCENE_TEXTURE_SLOT_COUNT; ++slot)
            {
                StringId texture;
                if (EditTextureSlot(slot, SLOT_LABELS[slot], edit.Get().textures[aMesh][slot], texture))
                {
                    edit.Write().textures[aMesh][slot] = texture;
                }
            }
        };
        BeginPropertyRow(true);
        if (ImGui::TreeNode("Textures"))
        {
            // Limits the rows to what SceneModel can store: a model with six meshes shows the
            // first four, and textures[aMesh] stays in range.
            const int meshCount = static_cast<int>(std::min<size_t>(meshNames.size(), SCENE_MODEL_MESH_COUNT));
            // A single mesh shows its slots directly under "Textures", without a tree node of its
            // own.
            if (meshCount == 1)
            {
                ImGui::PushID(0);
                slotRows(0);
                ImGui::PopID();
            }
            // The meshCount >= 2 test keeps the loop from drawing a single mesh a second time.
            // With no meshes the opened tree is empty.
            for (int mesh = 0; meshCount >= 2 && mesh < meshCount; ++mesh)
            {
                // Meshes may share a name, so the index is what keeps their tree nodes and slot
                // rows apart.
                ImGui::PushID(mesh);
                BeginPropertyRow(true);
                if (ImGui::TreeNode(meshNames[mesh].c_str()))
                {
                    slotRows(mesh);
                    ImGui::TreePop();
                }
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
    }
    ImGui::PopID();
    return edit.HasWritten();
}

bool EditPropertyWithImGui(CopyOnWriteWrapper<SceneSprite>& aValue, const char* aLabel, const char* aTooltip)
{
    if (aLabel == nullptr)
    {
        ImGui::TextUnformatted(PathOrNone(aValue.Get().textures[0]));
        return false;
    }
    PropertyLabelRow(aLabel, aTooltip);
    ImGui::PushID(aLabel);
    PooledEdit<SceneSprite> edit(aValue);
    static const char* const SLOT_LABELS[SCENE_TEXTURE_SLOT_COUNT] = {"[0] Color Texture", "[1] Normal Texture",
                                                                      "[2] Material Texture", "[3] Effects Texture"};
    for (int slot = 0; slot < SCENE_TEXTURE_SLOT_COUNT; ++slot)
    {
        StringId texture;
        if (EditTextureSlot(slot, SLOT_LABELS[slot], edit.Get().textures[slot], texture))
        {
            edit.Write().textures[slot] = texture;
        }
    }
    BeginPropertyRow(true);

    auto vectorRow = [&](const char* aRowLabel, const char* aWidgetId, Vector2<float> SceneSprite::*aField) {
        BeginPropertyRow(true);
        ImGui::Indent();
        ImGui::TextUnformatted(aRowLabel);
        ImGui::Unindent();
        BeginPropertyValueColumn(true);
        // Copied rather than referenced, so the comparison below uses the value from before the
        // edit.
        const Vector2<float> current = edit.Get().*aField;
        float values[2] = {current.x, current.y};
        // Equal minimum and maximum mean no limits in ImGui, so negative values can be entered.
        // The extra comparison drops edits that end on the same numbers, which would otherwise
        // count as a change.
        if (ImGui::DragFloat2(aWidgetId, values, 1.0f, 0.0f, 0.0f, "%.3f") &&
            (values[0] != current.x || values[1] != current.y))
        {
            edit.Write().*aField = {values[0], values[1]};
        }
    };
    vectorRow("Size", "##size", &SceneSprite::size);
    vectorRow("Pivot", "##pivot", &SceneSprite::pivot);
    ImGui::PopID();
    return edit.HasWritten();
}
} // namespace Orv
