// The scene property type system: a fixed table of value types, each a static singleton that constructs, copies,
// destroys, reads, writes and edits one kind of value; a type-erased value stored inline (Property); and the records
// that pair a value with a name (SceneProperty, ScenePropertyDefinition).
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"
#include "vesk/scene/SceneAssetReferences.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>

namespace Orv
{
inline constexpr int32_t MAX_PROPERTY_TYPES = 512;

class PropertyTypeBase
{
public:
    // Registers the type in the table; aborts the process when the table is frozen or full.
    explicit PropertyTypeBase(const char* aName);

    virtual void DefaultConstruct(void* aStorage) const = 0;
    virtual void CopyConstruct(const void* aSource, void* aStorage) const = 0;
    // The same as CopyConstruct for every type: the source keeps its value and, for pooled values, its reference.
    virtual void MoveConstruct(const void* aSource, void* aStorage) const = 0;
    virtual void Destroy(void* aStorage) const = 0;
    // Constructs a value from its JSON form in zero-filled storage; throws the JSON library's exceptions, after
    // which the storage holds a live value that Destroy releases.
    virtual void ReadFromJson(void* aStorage, const nlohmann::json& aJson) const = 0;
    virtual void WriteToJson(const void* aValue, nlohmann::json& aJson) const = 0;
    // Draws the value's editor row inside the host's two-column table; true when the value changed.
    virtual bool EditWithImGui(void* aValue, const char* aLabel, const char* aTooltip) const = 0;

    int32_t GetIndex() const { return myIndex; }
    const char* GetName() const { return myName; }
    StringId GetNameId() const { return myNameId; }

protected:
    // The types are static objects that live as long as the program; nothing deletes them through the base.
    ~PropertyTypeBase() = default;

private:
    friend void FinalizePropertyTypes();

    int32_t myIndex = -1;
    const char* myName = nullptr;
    StringId myNameId;
};

// Freezes the table and interns the type names; runs once, whichever thread asks first.
void FinalizePropertyTypes();

// The type with that display name (case-sensitive), or null. Finalises the table on first use.
const PropertyTypeBase* GetPropertyType(StringId aName);

// JSON forms and editors of the plain types.
void ReadPropertyJson(int& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(float& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(Vector2<float>& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(Vector3<float>& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(Vector4<float>& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(Color& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(StringId& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(bool& aValue, const nlohmann::json& aJson);

void WritePropertyJson(const int& aValue, nlohmann::json& aJson);
void WritePropertyJson(const float& aValue, nlohmann::json& aJson);
void WritePropertyJson(const Vector2<float>& aValue, nlohmann::json& aJson);
void WritePropertyJson(const Vector3<float>& aValue, nlohmann::json& aJson);
void WritePropertyJson(const Vector4<float>& aValue, nlohmann::json& aJson);
void WritePropertyJson(const Color& aValue, nlohmann::json& aJson);
void WritePropertyJson(const StringId& aValue, nlohmann::json& aJson);
void WritePropertyJson(const bool& aValue, nlohmann::json& aJson);

bool EditPropertyWithImGui(int& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(float& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(Vector2<float>& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(Vector3<float>& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(Vector4<float>& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(Color& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(StringId& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(bool& aValue, const char* aLabel, const char* aTooltip);

template <typename T> class PropertyType final : public PropertyTypeBase
{
    static_assert(sizeof(T) <= 16 && alignof(T) <= 16, "property values are stored inline in 16 bytes");

public:
    using PropertyTypeBase::PropertyTypeBase;

    void DefaultConstruct(void* aStorage) const override { new (aStorage) T(MakeDefault()); }
    void CopyConstruct(const void* aSource, void* aStorage) const override
    {
        new (aStorage) T(*static_cast<const T*>(aSource));
    }
    void MoveConstruct(const void* aSource, void* aStorage) const override { CopyConstruct(aSource, aStorage); }
    void Destroy(void* aStorage) const override { static_cast<T*>(aStorage)->~T(); }
    void ReadFromJson(void* aStorage, const nlohmann::json& aJson) const override
    {
        T* value = new (aStorage) T(MakeReadTarget());
        ReadPropertyJson(*value, aJson);
    }
    void WriteToJson(const void* aValue, nlohmann::json& aJson) const override
    {
        WritePropertyJson(*static_cast<const T*>(aValue), aJson);
    }
    bool EditWithImGui(void* aValue, const char* aLabel, const char* aTooltip) const override
    {
        return EditPropertyWithImGui(*static_cast<T*>(aValue), aLabel, aTooltip);
    }

    // The one instance; its address identifies the type.
    static PropertyType Instance;

private:
    static T MakeDefault()
    {
        if constexpr (std::is_same_v<T, Color>)
        {
            return Color(0.0f, 0.0f, 0.0f, 0.0f);
        }
        else
        {
            return T{};
        }
    }

    // What a reader starts from: the default, except that a pooled value gets a slot of its own, so that its
    // reader writes in place.
    static T MakeReadTarget()
    {
        if constexpr (requires { typename T::FreshSlot; })
        {
            return T(typename T::FreshSlot{});
        }
        else
        {
            return MakeDefault();
        }
    }
};

// The thirteen instances, declared here and defined in table order in one translation unit, so their registration
// order is fixed.
template <> PropertyType<PoseAndMotion> PropertyType<PoseAndMotion>::Instance;
template <>
PropertyType<CopyOnWriteWrapper<AnimationClipReference>>
    PropertyType<CopyOnWriteWrapper<AnimationClipReference>>::Instance;
template <> PropertyType<CopyOnWriteWrapper<SceneModel>> PropertyType<CopyOnWriteWrapper<SceneModel>>::Instance;
template <> PropertyType<CopyOnWriteWrapper<SceneReference>> PropertyType<CopyOnWriteWrapper<SceneReference>>::Instance;
template <> PropertyType<CopyOnWriteWrapper<SceneSprite>> PropertyType<CopyOnWriteWrapper<SceneSprite>>::Instance;
template <> PropertyType<int> PropertyType<int>::Instance;
template <> PropertyType<float> PropertyType<float>::Instance;
template <> PropertyType<Vector2<float>> PropertyType<Vector2<float>>::Instance;
template <> PropertyType<Vector3<float>> PropertyType<Vector3<float>>::Instance;
template <> PropertyType<Vector4<float>> PropertyType<Vector4<float>>::Instance;
template <> PropertyType<Color> PropertyType<Color>::Instance;
template <> PropertyType<StringId> PropertyType<StringId>::Instance;
template <> PropertyType<bool> PropertyType<bool>::Instance;

// A type-erased value stored inline. Copies and moves both copy through the type (a pooled value counts one more
// reference); the moved-from property keeps its value.
class Property
{
public:
    Property() = default;
    Property(const Property& aOther) { CopyFrom(aOther); }
    Property(Property&& aOther) { CopyFrom(aOther); }
    Property& operator=(const Property& aOther)
    {
        Assign(aOther);
        return *this;
    }
    Property& operator=(Property&& aOther)
    {
        Assign(aOther);
        return *this;
    }
    ~Property() { Reset(); }

    // Builds a value of aType (not null) from its JSON form. When reading throws, the half-read value is released,
    // the property is left empty and the exception goes on.
    void FromJson(const PropertyTypeBase* aType, const nlohmann::json& aJson);

    // A property holding a copy of aValue.
    template <typename T> static Property Create(const T& aValue)
    {
        Property property;
        PropertyType<T>::Instance.CopyConstruct(&aValue, property.myStorage);
        property.myType = &PropertyType<T>::Instance;
        return property;
    }

    // The stored value when the property's type is exactly PropertyType<T>, else null.
    template <typename T> T* TryGet()
    {
        return myType == &PropertyType<T>::Instance ? std::launder(reinterpret_cast<T*>(myStorage)) : nullptr;
    }
    template <typename T> const T* TryGet() const
    {
        return myType == &PropertyType<T>::Instance ? std::launder(reinterpret_cast<const T*>(myStorage)) : nullptr;
    }

    const PropertyTypeBase* GetType() const { return myType; }
    void* GetStorage() { return myStorage; }
    const void* GetStorage() const { return myStorage; }

    // The value's JSON form (null for an empty property) and its editor (false for an empty property).
    void WriteToJson(nlohmann::json& aJson) const;
    bool EditWithImGui(const char* aLabel, const char* aTooltip);

    // Destroys the value; the property is empty afterwards.
    void Reset();

private:
    void CopyFrom(const Property& aOther);
    void Assign(const Property& aOther);

    alignas(16) std::byte myStorage[16] = {};
    const PropertyTypeBase* myType = nullptr;
};

static_assert(sizeof(Property) == 32);

namespace ScenePropertyFlags
{
enum : uint32_t
{
    Dynamic = 1u << 0,
    PerInstance = 1u << 1,
};
} // namespace ScenePropertyFlags

// A named per-instance value of a scene object.
struct SceneProperty
{
    StringId name;
    const PropertyTypeBase* type = nullptr;
    Property value;
};

// A property as an object definition declares it, and the element of the combined list behaviours receive.
struct ScenePropertyDefinition
{
    StringId name;
    const PropertyTypeBase* type = nullptr;
    Property value;
    uint32_t flags = 0;
    StringId group;
    StringId description;
};

// The row functions every editor shares (the host has begun a two-column table).
void BeginPropertyRow(bool aNoSeparator);
void BeginPropertyValueColumn(bool aNoSeparator);
void PropertyHelpMarker(const char* aText, bool aSameLine);
} // namespace Orv
