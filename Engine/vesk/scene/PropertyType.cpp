/*
 * Collects the property types in a fixed table while static objects are being constructed, then
 * freezes it on the first look-up and maps each type's interned name to its instance. Property
 * keeps a value as raw bytes plus a type pointer and forwards copying, destruction, JSON and
 * editing to that type; a null type pointer means the property is empty. The JSON functions at the
 * end are what PropertyType<T> calls for the plain types, and each read function accepts the form
 * its write counterpart produces.
 */
#include "vesk/scene/PropertyType.h"

#include "vesk/scene/JsonRead.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Orv
{
namespace
{
// Constant-initialised, so the instances below can register during dynamic initialisation in any order of
// translation units.
struct PropertyTypeTable
{
    // Slot i holds the type whose GetIndex is i; the slots from myCount on are null.
    const PropertyTypeBase* myTypes[MAX_PROPERTY_TYPES];
    int32_t myCount;
    // Set by FinalizePropertyTypes and not cleared again; constructing a type after that aborts.
    bool myIsFrozen;
};
constinit PropertyTypeTable gTable{};
constinit std::once_flag gFinalizeOnce;

// Built on the first call, so it does not depend on the initialisation order of translation units.
// It is filled inside the call_once of FinalizePropertyTypes and only read afterwards, which is
// why look-ups take no lock.
std::unordered_map<StringId, const PropertyTypeBase*, StringIdHash>& GetNameTable()
{
    static std::unordered_map<StringId, const PropertyTypeBase*, StringIdHash> table;
    return table;
}
} // namespace

// Keeps the pointer to aName without copying the text, so the string has to outlive the type, as a
// literal does. GetNameId returns a default id until FinalizePropertyTypes interns the name.
PropertyTypeBase::PropertyTypeBase(const char* aName)
{
    if (gTable.myIsFrozen || gTable.myCount >= MAX_PROPERTY_TYPES)
    {
        // Registration runs during static initialisation, often before main: the line says which type ended it.
        std::fprintf(stderr, "Property type \"%s\" cannot be registered: %s\n", aName,
                     gTable.myIsFrozen ? "the type table is finalised" : "the type table is full");
        std::abort();
    }
    myName = aName;
    // The index is the number of types registered before: in an empty table the first gets 0, and
    // the last that fits gets 511.
    myIndex = gTable.myCount;
    gTable.myTypes[myIndex] = this;
    ++gTable.myCount;
}

// The instances in table order. They live in this translation unit, beside the look-up, so that every program
// that looks a type up also links (and registers) them.
template <> PropertyType<PoseAndMotion> PropertyType<PoseAndMotion>::Instance{"Pose"};
template <>
PropertyType<CopyOnWriteWrapper<AnimationClipReference>>
    PropertyType<CopyOnWriteWrapper<AnimationClipReference>>::Instance{"Animation Clip"};
template <>
PropertyType<CopyOnWriteWrapper<SceneModel>> PropertyType<CopyOnWriteWrapper<SceneModel>>::Instance{"Model"};
template <>
PropertyType<CopyOnWriteWrapper<SceneReference>> PropertyType<CopyOnWriteWrapper<SceneReference>>::Instance{"Scene"};
template <>
PropertyType<CopyOnWriteWrapper<SceneSprite>> PropertyType<CopyOnWriteWrapper<SceneSprite>>::Instance{"Sprite"};
// The position in this list decides the index: with Pose at 0, Int gets 5 and Bool 12. An instance
// inserted further up shifts all those behind it.
template <> PropertyType<int> PropertyType<int>::Instance{"Int"};
template <> PropertyType<float> PropertyType<float>::Instance{"Float"};
template <> PropertyType<Vector2<float>> PropertyType<Vector2<float>>::Instance{"Float2"};
template <> PropertyType<Vector3<float>> PropertyType<Vector3<float>>::Instance{"Float3"};
template <> PropertyType<Vector4<float>> PropertyType<Vector4<float>>::Instance{"Float4"};
template <> PropertyType<Color> PropertyType<Color>::Instance{"Color"};
template <> PropertyType<StringId> PropertyType<StringId>::Instance{"StringId"};
template <> PropertyType<bool> PropertyType<bool>::Instance{"Bool"};

void FinalizePropertyTypes()
{
    // A thread that arrives while another is filling the map waits here until it is complete.
    std::call_once(gFinalizeOnce, [] {
        gTable.myIsFrozen = true;
        auto& names = GetNameTable();
        for (int32_t i = 0; i < gTable.myCount; ++i)
        {
            // The table stores const pointers, but the instances themselves are not const, so
            // writing the name id through the cast is allowed.
            auto* type = const_cast<PropertyTypeBase*>(gTable.myTypes[i]);
            type->myNameId = StringRegistry::RegisterOrGetString(type->myName);
            // If two types had the same name, the later one would win the look-up and the earlier
            // would stay reachable only through its instance.
            names[type->myNameId] = type;
        }
    });
}

const PropertyTypeBase* GetPropertyType(StringId aName)
{
    FinalizePropertyTypes();
    if (aName.IsEmpty())
    {
        return nullptr;
    }
    const auto& names = GetNameTable();
    const auto it = names.find(aName);
    return it != names.end() ? it->second : nullptr;
}

// The old value is gone before reading starts, so a failed read does not bring it back.
void Property::FromJson(const PropertyTypeBase* aType, const nlohmann::json& aJson)
{
    Reset();
    // ReadFromJson expects zero-filled storage, and Reset leaves the old bytes behind.
    std::memset(myStorage, 0, sizeof(myStorage));
    // Set before the read, because ReadFromJson constructs a value before it parses and the
    // handler's Reset can destroy that value only through myType.
    myType = aType;
    try
    {
        myType->ReadFromJson(myStorage, aJson);
    }
    catch (...)
    {
        // Without the reset the destructor would release the half-read value a second time.
        Reset();
        throw;
    }
}

void Property::WriteToJson(nlohmann::json& aJson) const
{
    if (myType == nullptr)
    {
        aJson = nullptr;
        return;
    }
    myType->WriteToJson(myStorage, aJson);
}

bool Property::EditWithImGui(const char* aLabel, const char* aTooltip)
{
    return myType != nullptr && myType->EditWithImGui(myStorage, aLabel, aTooltip);
}

// Clearing the type pointer makes a second call do nothing, so the destructor can follow an
// explicit Reset.
void Property::Reset()
{
    if (myType != nullptr)
    {
        myType->Destroy(myStorage);
        myType = nullptr;
    }
}

// Overwrites the storage without destroying what it held, so the property has to be empty: the
// constructors start that way and Assign resets first.
void Property::CopyFrom(const Property& aOther)
{
    myType = aOther.myType;
    if (myType != nullptr)
    {
        myType->CopyConstruct(aOther.myStorage, myStorage);
    }
}

void Property::Assign(const Property& aOther)
{
    // Destroying first would release the only reference of a pooled value before copying it.
    if (this == &aOther)
    {
        return;
    }
    // Another property that shares the pooled value holds a reference of its own, so the value
    // survives this release.
    Reset();
    CopyFrom(aOther);
}

void ReadPropertyJson(int& aValue, const nlohmann::json& aJson)
{
    aValue = JsonRead::Int(aJson);
}

void ReadPropertyJson(float& aValue, const nlohmann::json& aJson)
{
    aValue = JsonRead::Float(aJson);
}

void ReadPropertyJson(Vector2<float>& aValue, const nlohmann::json& aJson)
{
    float values[2];
    JsonRead::Floats(aJson, values, 2);
    // Assigned only once all components are read, so an exception from Floats leaves aValue as it
    // was.
    aValue = {values[0], values[1]};
}

void ReadPropertyJson(Vector3<float>& aValue, const nlohmann::json& aJson)
{
    float values[3];
    JsonRead::Floats(aJson, values, 3);
    aValue = {values[0], values[1], values[2]};
}

void ReadPropertyJson(Vector4<float>& aValue, const nlohmann::json& aJson)
{
    float values[4];
    JsonRead::Floats(aJson, values, 4);
    aValue = {values[0], values[1], values[2], values[3]};
}

void ReadPropertyJson(Color& aValue, const nlohmann::json& aJson)
{
    float values[4];
    JsonRead::Floats(aJson, values, 4);
    // A colour has the same four-number form as a Vector4, so the JSON alone does not tell which
    // type to read it as.
    aValue = {values[0], values[1], values[2], values[3]};
}

void ReadPropertyJson(StringId& aValue, const nlohmann::json& aJson)
{
    aValue = StringRegistry::RegisterOrGetString(JsonRead::String(aJson));
}

void ReadPropertyJson(bool& aValue, const nlohmann::json& aJson)
{
    aValue = JsonRead::Bool(aJson);
}

void WritePropertyJson(const int& aValue, nlohmann::json& aJson)
{
    aJson = aValue;
}

void WritePropertyJson(const float& aValue, nlohmann::json& aJson)
{
    // The JSON library holds the number as a double: 0.1f is written as 0.10000000149011612, which
    // converts back to the same float.
    aJson = aValue;
}

void WritePropertyJson(const Vector2<float>& aValue, nlohmann::json& aJson)
{
    aJson = nlohmann::json::array({aValue.x, aValue.y});
}

void WritePropertyJson(const Vector3<float>& aValue, nlohmann::json& aJson)
{
    aJson = nlohmann::json::array({aValue.x, aValue.y, aValue.z});
}

void WritePropertyJson(const Vector4<float>& aValue, nlohmann::json& aJson)
{
    aJson = nlohmann::json::array({aValue.x, aValue.y, aValue.z, aValue.w});
}

void WritePropertyJson(const Color& aValue, nlohmann::json& aJson)
{
    aJson = nlohmann::json::array({aValue.r, aValue.g, aValue.b, aValue.a});
}

void WritePropertyJson(const StringId& aValue, nlohmann::json& aJson)
{
    // Stores the text and not the id; reading interns it again.
    aJson = aValue.GetString();
}

void WritePropertyJson(const bool& aValue, nlohmann::json& aJson)
{
    aJson = aValue;
}
} // namespace Orv
