// The property type table, JSON forms of all thirteen types, their read errors and Property's value semantics.
#include "vesk/scene/PropertyType.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

using nlohmann::json;
using namespace Orv;

namespace
{
// Equal text gives an equal id, so the tests can compare and look up names by id.
StringId Id(const char* aText)
{
    return StringRegistry::RegisterOrGetString(aText);
}

// Gives null for a name that is not in the table, so a caller has to check the result or use a
// name known to be there.
const PropertyTypeBase* Type(const char* aName)
{
    return GetPropertyType(Id(aName));
}

// Slots in use across the four pools, to show that failed reads leave nothing behind.
int32_t LivePooledSlots()
{
    // The pools are shared by the whole process, so the sum is only meaningful against a baseline.
    // Each test takes one at its start and compares with it instead of expecting zero.
    return impl::StaticObjectPool<SceneReference>::GetInstance().GetLiveCount() +
           impl::StaticObjectPool<AnimationClipReference>::GetInstance().GetLiveCount() +
           impl::StaticObjectPool<SceneModel>::GetInstance().GetLiveCount() +
           impl::StaticObjectPool<SceneSprite>::GetInstance().GetLiveCount();
}

// The property must hold a sprite: the pointer from TryGet is null for another type and is not
// checked here. The count includes the property that is passed in.
int32_t SpriteCount(const Property& aProperty)
{
    return aProperty.TryGet<CopyOnWriteWrapper<SceneSprite>>()->GetReferenceCount();
}
} // namespace

TEST(GetPropertyType, FindsTheThirteenTypesByExactNameInTableOrder)
{
    // The position in this array is the expected table index, from 0 for "Pose" to 12 for "Bool",
    // so reordering the entries breaks the test.
    const char* names[] = {"Pose",   "Animation Clip", "Model",  "Scene", "Sprite",   "Int", "Float",
                           "Float2", "Float3",         "Float4", "Color", "StringId", "Bool"};
    for (int i = 0; i < 13; ++i)
    {
        const PropertyTypeBase* type = Type(names[i]);
        // Has to be an ASSERT, because the next two lines dereference the pointer.
        ASSERT_NE(type, nullptr) << names[i];
        EXPECT_EQ(type->GetIndex(), i);
        EXPECT_EQ(type->GetNameId(), Id(names[i]));
    }
    // The table hands out the static Instance objects themselves, so types can be compared by
    // address.
    EXPECT_EQ(Type("Float"), &PropertyType<float>::Instance);
    EXPECT_EQ(Type("Sprite"), &PropertyType<CopyOnWriteWrapper<SceneSprite>>::Instance);
    // The lookup is case-sensitive: "Float" is found above, "float" is not.
    EXPECT_EQ(Type("float"), nullptr);
    EXPECT_EQ(GetPropertyType(StringId()), nullptr);
}

namespace
{
// The smallest concrete type that can be constructed. Its empty overrides are not called here;
// only the inherited constructor matters, because that is where the registration is refused.
class LatePropertyType final : public PropertyTypeBase
{
public:
    using PropertyTypeBase::PropertyTypeBase;
    void DefaultConstruct(void*) const override {}
    void CopyConstruct(const void*, void*) const override {}
    void MoveConstruct(const void*, void*) const override {}
    void Destroy(void*) const override {}
    void ReadFromJson(void*, const json&) const override {}
    void WriteToJson(const void*, json&) const override {}
    bool EditWithImGui(void*, const char*, const char*) const override { return false; }
};
} // namespace

TEST(PropertyTypeBaseDeathTest, RegisteringAfterFinalisationAborts)
{
    // Runs in the test process itself, outside the death statement. The constructor below runs in
    // a child process, so its abort does not end the test run.
    FinalizePropertyTypes();
    EXPECT_DEATH({ LatePropertyType late("Late"); },
                 "Property type \"Late\" cannot be registered: the type table is finalised");
}

// Each case goes from JSON to a property, back to JSON, and then round once more, so normalised
// output is also shown to be stable.
TEST(Property, ReadsAndWritesEveryType)
{
    struct Case
    {
        const char* myType;
        const char* myInput;
        // Parsed before it is compared, so key order and spacing do not matter. The JSON library
        // also treats equal integers and floats as equal, so [1, 2] matches [1.0, 2.0].
        const char* myWritten;
    };
    // Odd input is normalised rather than refused. A model always writes four rows of four
    // textures: short rows are padded with "", and a fifth name or fifth row is dropped. A sprite
    // uses "texturePath" for its first slot only if "textures" supplies nothing, so "b" beats "a"
    // but an empty list gives "a". Int drops the fraction towards zero (-2.9 becomes -2) and
    // clamps to its range (4294967295 becomes 2147483647). Float clamps 1e300 to the largest
    // finite float.
    const Case cases[] = {
        {"Pose", R"({"anything": 1})", "null"},
        {"Animation Clip", R"({"clip_path": "Animations/Idle.fbx"})", R"({"clip_path": "Animations/Idle.fbx"})"},
        {"Model",
         R"({"path": "Models/Gate.fbx", "textures": [["c", "n"], ["a"], [], ["b", "b", "b", "b", "x"], ["e"]]})",
         R"({"path": "Models/Gate.fbx", "textures": [["c", "n", "", ""], ["a", "", "", ""], ["", "", "", ""],
                                                    ["b", "b", "b", "b"]]})"},
        {"Model", R"({"textures": "a"})",
         R"({"path": "", "textures": [["a", "", "", ""], ["", "", "", ""], ["", "", "", ""], ["", "", "", ""]]})"},
        {"Scene", "{}", R"({"scene_path": ""})"},
        {"Scene", R"({"scene_path": "CreditsScene.kvs"})", R"({"scene_path": "CreditsScene.kvs"})"},
        {"Sprite", "null", R"({"textures": ["", "", "", ""], "pivot": [0.5, 0.5], "size": [100, 100]})"},
        {"Sprite", R"({"texturePath": "a", "textures": ["b"], "pivot": [0, 1], "size": [3, 4, 5]})",
         R"({"textures": ["b", "", "", ""], "pivot": [0, 1], "size": [3, 4]})"},
        {"Sprite", R"({"texturePath": "a", "textures": []})",
         R"({"textures": ["a", "", "", ""], "pivot": [0.5, 0.5], "size": [100, 100]})"},
        {"Int", "2.9", "2"},
        {"Int", "-2.9", "-2"},
        {"Int", "true", "1"},
        {"Int", "4294967295", "2147483647"},
        {"Int", "1e20", "2147483647"},
        {"Int", "-1e20", "-2147483648"},
        {"Float", "3", "3.0"},
        {"Float", "true", "1.0"},
        {"Float", "1e300", "3.4028234663852886e38"},
        {"Float2", "[1, 2, 3]", "[1, 2]"},
        {"Float3", "[0, 10, 0]", "[0, 10, 0]"},
        {"Float4", "[1, 2, 3, 4]", "[1, 2, 3, 4]"},
        {"Color", "[1, 0.5, 0.25, 1]", "[1, 0.5, 0.25, 1]"},
        {"StringId", R"("")", R"("")"},
        {"StringId", R"("Idle")", R"("Idle")"},
        {"Bool", "true", "true"},
    };
    // Taken before the loop. Both properties of a pass die at its end, so the count must be back
    // at this value afterwards.
    const int32_t live = LivePooledSlots();
    for (const Case& c : cases)
    {
        Property property;
        property.FromJson(Type(c.myType), json::parse(c.myInput));
        json written;
        property.WriteToJson(written);
        EXPECT_EQ(written, json::parse(c.myWritten)) << c.myType << " " << c.myInput;

        // What is written reads back to the same value.
        Property again;
        again.FromJson(Type(c.myType), written);
        json rewritten;
        again.WriteToJson(rewritten);
        EXPECT_EQ(rewritten, written) << c.myType << " " << c.myInput;
    }
    EXPECT_EQ(LivePooledSlots(), live);

    Property number;
    number.FromJson(Type("Int"), json(7));
    json written;
    number.WriteToJson(written);
    // Asked for directly, because comparing with 7 would also accept 7.0.
    EXPECT_TRUE(written.is_number_integer());
    Property empty;
    empty.FromJson(Type("StringId"), json(""));
    // Empty text reads as the empty id, not as an id of its own.
    EXPECT_TRUE(empty.TryGet<StringId>()->IsEmpty());
}

TEST(Property, ReadErrorsAreTheJsonLibrarysAndLeaveNothingAlive)
{
    struct Case
    {
        const char* myType;
        const char* myInput;
        // The exception id of nlohmann::json: 302, 305 and 306 are type errors, 401 is an index
        // out of range.
        int myId;
        // Only a part of the message, since the library puts its own prefix in front.
        const char* myText;
    };
    // Vectors ignore surplus elements but fail at the first missing one, so "[1]" for Float2 stops
    // at index 1. A scene reference needs an object and refuses null, whereas a sprite reads null
    // as its defaults.
    const Case cases[] = {
        {"Int", R"("x")", 302, "type must be number, but is string"},
        {"Float", "null", 302, "type must be number, but is null"},
        {"Bool", "1", 302, "type must be boolean, but is number"},
        {"StringId", "5", 302, "type must be string, but is number"},
        {"Float2", "5", 305, "cannot use operator[] with a numeric argument with number"},
        {"Float2", "null", 305, "cannot use operator[] with a numeric argument with null"},
        {"Float2", R"(["a"])", 302, "type must be number, but is string"},
        {"Float2", "[1]", 401, "array index 1 is out of range"},
        {"Color", "[1, 2, 3]", 401, "array index 3 is out of range"},
        {"Scene", R"("s")", 306, "cannot use value() with string"},
        {"Scene", "null", 306, "cannot use value() with null"},
        {"Scene", R"({"scene_path": 3})", 302, "type must be string, but is number"},
        {"Animation Clip", "[]", 306, "cannot use value() with array"},
        {"Model", R"({"textures": [[1]]})", 302, "type must be string, but is number"},
        {"Sprite", R"({"pivot": 3})", 305, "cannot use operator[] with a numeric argument with number"},
        {"Sprite", R"({"size": [1]})", 401, "array index 1 is out of range"},
        {"Sprite", R"({"textures": [null]})", 302, "type must be string, but is null"},
    };
    const int32_t live = LivePooledSlots();
    for (const Case& c : cases)
    {
        Property property;
        try
        {
            property.FromJson(Type(c.myType), json::parse(c.myInput));
            // Reached only if the read did not throw.
            ADD_FAILURE() << c.myType << " " << c.myInput << " was read";
        }
        catch (const json::exception& error)
        {
            EXPECT_EQ(error.id, c.myId) << c.myType << " " << c.myInput;
            EXPECT_NE(std::string(error.what()).find(c.myText), std::string::npos) << error.what();
        }
        // Checked while the property is still in scope. The failed read itself must have left it
        // without a type and given back its slot; the destructor has not run yet.
        EXPECT_EQ(property.GetType(), nullptr);
        EXPECT_EQ(LivePooledSlots(), live) << c.myType << " " << c.myInput;
    }
}

TEST(Property, CopiesAndMovesShareAPooledValue)
{
    const int32_t live = LivePooledSlots();
    {
        Property sprite;
        sprite.FromJson(Type("Sprite"), json::parse(R"({"size": [1, 2]})"));
        EXPECT_EQ(SpriteCount(sprite), 1);

        Property copy = sprite;
        // Moving a pooled value adds a reference instead of taking over the old one, so sprite,
        // copy and moved make three.
        Property moved = std::move(copy);
        EXPECT_EQ(SpriteCount(sprite), 3);
        ASSERT_NE(copy.TryGet<CopyOnWriteWrapper<SceneSprite>>(), nullptr); // the moved-from keeps its reference

        Property& alias = sprite;
        // Assigning a property to itself must neither lose the value nor change the count.
        sprite = alias;
        EXPECT_EQ(SpriteCount(sprite), 3);

        Property number = Property::Create(5);
        copy = number; // another type: the sprite reference is released first
        // Down from three to two: sprite and moved are left.
        EXPECT_EQ(SpriteCount(sprite), 2);
        EXPECT_EQ(*copy.TryGet<int>(), 5);
        // TryGet does not convert: an Int asked for as a float gives null.
        EXPECT_EQ(copy.TryGet<float>(), nullptr);
        EXPECT_EQ(copy.TryGet<CopyOnWriteWrapper<SceneSprite>>(), nullptr);

        moved = std::move(number);
        // The move replaced the sprite held by moved with the number, so only the original
        // reference is left.
        EXPECT_EQ(SpriteCount(sprite), 1);
        EXPECT_EQ(sprite.TryGet<CopyOnWriteWrapper<SceneSprite>>()->Get().size.y, 2.0f);

        // Reading over a typed property releases the old value first.
        sprite.FromJson(Type("Sprite"), json::parse(R"({"size": [3, 4]})"));
        // One slot, not two: the sprite with size 1 by 2 had no other owner, so its slot was given
        // back when the new one was read.
        EXPECT_EQ(LivePooledSlots(), live + 1);
    }
    EXPECT_EQ(LivePooledSlots(), live);
}

TEST(Property, PooledValuesFromTwoThreadsKeepCountsExact)
{
    const int32_t live = LivePooledSlots();
    Property shared;
    shared.FromJson(Type("Sprite"), json::parse(R"({"textures": ["Textures/T_Spike_C.dds"]})"));
    // Both threads only copy from shared and otherwise work on their own properties. What they
    // contend for is the pool, the reference count of the shared sprite and the string registry.
    auto work = [&](int aThread) {
        for (int i = 0; i < 300; ++i)
        {
            Property own;
            // The thread and loop numbers make each name new, such as "Textures/T_0_7" and
            // "Textures/T_1_7", so both threads also register strings at the same time.
            const json input = {{"texturePath", "Textures/T_" + std::to_string(aThread) + "_" + std::to_string(i)}};
            own.FromJson(Type("Sprite"), input);
            Property copy = shared;
            // Write has to detach copy from the shared sprite before changing it. Without that,
            // the new size would show up in shared and in the other thread.
            copy.TryGet<CopyOnWriteWrapper<SceneSprite>>()->Write().size = {float(i), 0.0f};
            // Releases the slot that own took in this pass and shares the one of copy. Both go
            // when the pass ends.
            own = copy;
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    // The lambda uses locals by reference, and the counts are only settled once both threads have
    // ended.
    first.join();
    second.join();
    EXPECT_EQ(SpriteCount(shared), 1);
    // Still the default width, since the input gave only textures, so no write from a thread
    // reached the shared value.
    EXPECT_EQ(shared.TryGet<CopyOnWriteWrapper<SceneSprite>>()->Get().size.x, 100.0f);
    EXPECT_EQ(LivePooledSlots(), live + 1);
}
