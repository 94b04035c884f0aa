// The Dear ImGui editors of the plain property types and the row functions every editor shares.
#include "vesk/scene/PropertyEditors.h"
#include "vesk/scene/PropertyType.h"

#include <cmath>
#include <cstring>
#include <imgui.h>

namespace Orv
{
// Starts a table row and leaves the cursor in the label column. Aligning to the frame padding
// lowers the label's text to the baseline of the framed widget in the next column.
void BeginPropertyRow(bool aNoSeparator)
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    if (!aNoSeparator)
    {
        ImGui::Separator();
    }
    ImGui::AlignTextToFramePadding();
}

// Has to follow BeginPropertyRow, since it only switches the column. The negative width stretches
// the next widgets to one pixel short of the right edge.
void BeginPropertyValueColumn(bool aNoSeparator)
{
    ImGui::TableSetColumnIndex(1);
    if (!aNoSeparator)
    {
        ImGui::Separator();
    }
    // Never popped: balancing the item-width stack is the host's business.
    ImGui::PushItemWidth(-1.0f);
}

void PropertyHelpMarker(const char* aText, bool aSameLine)
{
    if (aSameLine)
    {
        ImGui::SameLine();
    }
    ImGui::TextDisabled("\xEE\x82\x82");
    // The hover test refers to the last submitted item, so nothing may be drawn between the marker
    // and this line.
    if (ImGui::IsItemHovered())
    {
        ImGui::BeginTooltip();
        // Wraps long help at 35 font sizes: a 16-pixel font gives lines of 560 pixels.
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
        ImGui::TextUnformatted(aText);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
}

void PropertyLabelRow(const char* aLabel, const char* aTooltip)
{
    BeginPropertyRow(false);
    // Unformatted: a label or path with '%' in it must not be read as a format string.
    ImGui::TextUnformatted(aLabel);
    if (aTooltip != nullptr && aTooltip[0] != '\0')
    {
        PropertyHelpMarker(aTooltip, true);
    }
    BeginPropertyValueColumn(false);
}

namespace
{
// With a label: the label row, then the widget inside the label's ID scope. Without one: only the widget.
template <typename Widget> bool EditRow(const char* aLabel, const char* aTooltip, Widget&& aWidget)
{
    // Without a label there is no ID scope either, so the caller has to provide one: the editors
    // below name their widget "##", and two of those in one scope would share an ID.
    if (aLabel == nullptr)
    {
        return aWidget();
    }
    PropertyLabelRow(aLabel, aTooltip);
    ImGui::PushID(aLabel);
    const bool changed = aWidget();
    ImGui::PopID();
    return changed;
}

template <typename Vector, int N>
bool EditFloats(Vector& aValue, const char* aLabel, const char* aTooltip, float aTolerance)
{
    // The memcpy calls below treat the vector as exactly N packed floats; padding or an extra
    // member would break them.
    static_assert(sizeof(Vector) == N * sizeof(float));
    return EditRow(aLabel, aTooltip, [&] {
        float before[N];
        std::memcpy(before, &aValue, sizeof(before));
        float values[N];
        std::memcpy(values, before, sizeof(values));
        bool edited = false;
        if constexpr (N == 2)
        {
            edited = ImGui::DragFloat2("##", values, 1.0f, 0.0f, 0.0f, "%.3f");
        }
        else if constexpr (N == 3)
        {
            edited = ImGui::DragFloat3("##", values, 1.0f, 0.0f, 0.0f, "%.3f");
        }
        else
        {
            edited = ImGui::DragFloat4("##", values, 1.0f, 0.0f, 0.0f, "%.3f");
        }
        std::memcpy(&aValue, values, sizeof(values));
        bool changed = false;
        for (int i = 0; i < N; ++i)
        {
            const float delta = std::fabs(values[i] - before[i]);
            // A tolerance of zero needs the exact comparison, because a delta of 0 also satisfies
            // delta >= 0 and an untouched component would count as changed. With 1e-6, going from
            // 2.0 to 2.5 gives a delta of 0.5 and counts.
            changed = changed || (aTolerance > 0.0f ? delta >= aTolerance : values[i] != before[i]);
        }
        return edited && changed;
    });
}
} // namespace

bool EditPropertyWithImGui(int& aValue, const char* aLabel, const char* aTooltip)
{
    return EditRow(aLabel, aTooltip, [&] {
        const int before = aValue;
        // Equal limits of 0 and 0 mean no clamping, and a speed of 1 changes the value by 10 over
        // a drag of ten pixels. The widget has to stay on the left of &&, since it writes aValue
        // before the comparison reads it.
        return ImGui::DragInt("##", &aValue, 1.0f, 0, 0, "%d") && aValue != before;
    });
}

bool EditPropertyWithImGui(float& aValue, const char* aLabel, const char* aTooltip)
{
    return EditRow(aLabel, aTooltip, [&] {
        const float before = aValue;
        // The format also rounds what a drag stores: 0.12345 becomes 0.123.
        return ImGui::DragFloat("##", &aValue, 1.0f, 0.0f, 0.0f, "%.3f") && aValue != before;
    });
}

bool EditPropertyWithImGui(Vector2<float>& aValue, const char* aLabel, const char* aTooltip)
{
    return EditFloats<Vector2<float>, 2>(aValue, aLabel, aTooltip, 0.0f);
}

bool EditPropertyWithImGui(Vector3<float>& aValue, const char* aLabel, const char* aTooltip)
{
    // Only the three-component editor ignores changes below a tolerance.
    return EditFloats<Vector3<float>, 3>(aValue, aLabel, aTooltip, 1e-6f);
}

bool EditPropertyWithImGui(Vector4<float>& aValue, const char* aLabel, const char* aTooltip)
{
    return EditFloats<Vector4<float>, 4>(aValue, aLabel, aTooltip, 0.0f);
}

bool EditPropertyWithImGui(Color& aValue, const char* aLabel, const char* aTooltip)
{
    return EditRow(aLabel, aTooltip, [&] {
        const Color before = aValue;
        // ColorEdit4 writes four floats starting at r, which relies on r, g, b and a lying next to
        // each other in that order.
        return ImGui::ColorEdit4("##", &aValue.r, ImGuiColorEditFlags_Float) &&
               (aValue.r != before.r || aValue.g != before.g || aValue.b != before.b || aValue.a != before.a);
    });
}

bool EditPropertyWithImGui(StringId& aValue, const char* aLabel, const char* aTooltip)
{
    return EditRow(aLabel, aTooltip, [&] {
        // As large as the longest text the registry stores, so an edit never cuts a name (or a UTF-8 sequence).
        static char buffer[STRING_REGISTRY_SIZE_LIMIT];
        const std::string_view text = aValue.GetView();
        // The last byte is kept for the terminator. One buffer can serve every StringId field
        // because each call refills it from the value.
        const size_t length = text.size() < sizeof(buffer) ? text.size() : sizeof(buffer) - 1;
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        // With no flags set, InputText reports each edit and does not wait for Enter, so the value
        // follows the text as it is typed.
        if (!ImGui::InputText("##", buffer, sizeof(buffer)))
        {
            return false;
        }
        const StringId edited = StringRegistry::RegisterOrGetString(std::string_view(buffer, std::strlen(buffer)));
        // Has to be compared before the assignment, after which the two ids would be equal.
        const bool changed = edited != aValue;
        aValue = edited;
        return changed;
    });
}

bool EditPropertyWithImGui(bool& aValue, const char* aLabel, const char* aTooltip)
{
    return EditRow(aLabel, aTooltip, [&] {
        const bool before = aValue;
        return ImGui::Checkbox("##", &aValue) && aValue != before;
    });
}
} // namespace Orv
