// The level generator on a small route: a layout it plans passes its own rules, and each kind of broken layout
// is refused with the rule it breaks.
#include "LevelLayout.h"
#include "LevelScenery.h"
#include "LevelValidator.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// A short level with the whole story: three drops and the three level checkpoints, the sword, boots, knight,
// gate and credits triggers laid on anchors.
json SmallRoute()
{
    // Builds the debug sprite entry that the trigger objects share, so the route below gives each
    // one only a width and a height.
    const auto trigger = [](float aWidth, float aHeight) {
        return json{{"texture", "Sprites/Debug/T_Trigger.png"}, {"size", {aWidth, aHeight}}};
    };
    // The outermost anchor ends, -1650 and 1650, are the wall position 1750 less half the wall
    // width of 200. The player starts at 2090, which is 90 above the Start floor's top of 2000.
    // The tests pick steps by zero-based index, such as steps[4] for the 500 drop that carries the
    // flyer, so inserting or reordering a step here changes what they check and break.
    json route = {
        {"level", {{"wallX", 1750}, {"wallWidth", 200}, {"top", 3000}, {"bottom", -6000}}},
        {"npcIds", {"NpcKnight"}},
        {"anchors",
         {{"Start", {{"top", 2000}, {"left", 600}, {"right", 1650}}},
          {"Sword", {{"top", 1500}, {"left", -1300}, {"right", 1000}}},
          {"BootsLedge", {{"top", -1360}, {"left", -720}, {"right", 500}}},
          {"Boots", {{"top", -1860}, {"left", -1650}, {"right", -200}}},
          {"LastLedge", {{"top", -3640}, {"left", -1650}, {"right", -700}}},
          {"Final", {{"top", -4340}, {"left", -1650}, {"right", 1650}}}}},
        {"start", {{"anchor", "Start"}, {"x", 1200}}},
        {"objects",
         {{{"type", "Player"}, {"at", {1200, 2090, 0}}, {"fixedOrder", true}},
          {{"type", "ScriptedEvents"}, {"at", {150, 1800}}, {"sprites", {{"SpriteScriptedEvents", trigger(200, 600)}}}},
          {{"type", "UpgradeSpikeBoots"}, {"at", {-950, -1770}}},
          {{"type", "NPCLoader"},
           {"name", "NpcKnight"},
           {"at", {-1400, -1751, 2}},
           {"properties", {{{"name", "id"}, {"type", "StringId"}, {"value", "NpcKnight"}}}}},
          {{"type", "Knight2ScriptedEvent"}, {"at", {-1400, -1751}}, {"sprites", {{"SpriteKnight", trigger(256, 256)}}}},
          {{"type", "ScriptedEvents3"}, {"at", {-400, -3940}}, {"sprites", {{"SpriteScriptedEvents3", trigger(500, 400)}}}},
          {{"type", "Gate"},
           {"at", {1150, -22762.5}},
           {"sprites", {{"SpriteGate", {{"texture", "Sprites/Objects/T_Gate.png"}, {"size", {300, 1500}}}}}}},
          {{"type", "SceneloadingCollider"},
           {"at", {-1450, -4190}},
           {"properties", {{{"name", "Size"}, {"type", "Float2"}, {"value", {200, 400}}}}}}}},
        {"steps",
         {{{"walk", -1}, {"anchor", "Sword"}},
          {{"walk", -1}, {"event", "sword"}},
          {{"walk", -1}, {"drop", 780}, {"exit", -200}, {"checkpoint", {{"level", 1}, {"hardcore", true}}}},
          {{"walk", 1}, {"drop", 780}, {"exit", -300}, {"checkpoint", {{"level", 2}}}},
          {{"walk", -1}, {"drop", 500}, {"exit", 300}, {"flyer", {{"range", 200}}}},
          {{"walk", 1}, {"drop", 300}, {"exit", 0}},
          {{"walk", -1}, {"anchor", "BootsLedge"}},
          {{"walk", -1}, {"anchor", "Boots"}, {"event", "boots"}},
          {{"jump", -1}, {"charge", 0}, {"from", -950}, {"same", true}},
          {{"jump", -1}, {"charge", 0}, {"from", -1130}, {"same", true}},
          {{"walk", 1}, {"drop", 780}, {"exit", -300}, {"checkpoint", {{"level", 3}}}},
          {{"walk", -1}, {"drop", 500}, {"exit", -1100}},
          {{"walk", -1}, {"anchor", "LastLedge"}},
          {{"walk", 1}, {"anchor", "Final"}, {"event", "knight"}},
          {{"walk", -1}, {"event", "credits"}}}}};
    return route;
}

// Each test gets its own fixture object, so a route or layout changed in one test cannot reach the
// next. A test first calls Build, which plans myRoute into myLayout, and then hands that layout or
// a changed copy to the validator.
class LevelGenerator : public testing::Test
{
protected:
    void SetUp() override { myRoute = SmallRoute(); }

    // The small level's story heights: its boots and final floors stand lower in the real level.
    static LevelGen::Tuning SmallTuning()
    {
        LevelGen::Tuning tuning;
        // Both heights are the player's centre, 90 above the floor top: the Boots anchor at -1860
        // gives -1770 and the Final anchor at -4340 gives -4250. Moving either anchor in
        // SmallRoute means moving its height here too.
        tuning.bootsLandingY = -1770.0f;
        tuning.knightLandingY = -4250.0f;
        return tuning;
    }

    // Returns false as soon as one planning stage fails, with the reason left in aError for the
    // caller to print or compare.
    bool Build(std::string& aError)
    {
        // The order matters: flyers are placed into a layout that is already planned, and the &&
        // skips them when planning failed.
        return LevelGen::BuildLayout(myRoute, SmallTuning(), myLayout, aError) &&
               LevelGen::PlaceFlyers(myLayout, aError);
    }

    // True when at least one message contains the text. The match is a case-sensitive fragment, so
    // the cases can name a rule without the coordinates or labels around it, and other messages in
    // the list do not disturb the result.
    static bool Mentions(const std::vector<std::string>& aErrors, const std::string& aText)
    {
        for (const std::string& error : aErrors)
        {
            if (error.find(aText) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    json myRoute;
    // Filled by Build. The tests that break a layout change copies of it, so it stays the valid
    // starting point for each case.
    LevelGen::Layout myLayout;
};

TEST_F(LevelGenerator, PlansTheSmallRouteWithinTheRules)
{
    std::string error;
    // An assert rather than an expect, since the checks below index into a layout that exists only
    // when planning succeeded.
    ASSERT_TRUE(Build(error)) << error;
    const std::vector<std::string> errors = LevelGen::ValidateLayout(myLayout);
    // Each problem becomes a failure of its own, so one run shows the whole list instead of
    // stopping at the first.
    for (const std::string& problem : errors)
    {
        ADD_FAILURE() << problem;
    }
    // One planned step for each of the route's 15 entries. It has to be an assert because the
    // lines below index up to steps[9].
    ASSERT_EQ(myLayout.steps.size(), 15u);
    // The first walk-off falls 500 from the start floor onto the sword floor; the sword ends at the walk target.
    EXPECT_FLOAT_EQ(myLayout.steps[0].endY, 1590.0f);
    EXPECT_FLOAT_EQ(myLayout.steps[1].endX, 400.0f);
    // The boots trigger touched in the air puts the player at the boots height: the boots floor + 90.
    EXPECT_FLOAT_EQ(myLayout.steps[7].endY, -1770.0f);
    // steps[9] is the second uncharged jump, taken leftwards from -1130 towards the knight at
    // -1400, and the plan must record that it bounces off him.
    EXPECT_TRUE(myLayout.steps[9].outcome.knightBounce);
    // A checkpoint saves on its own fall and bounces the player straight up: the landing is under it.
    const LevelGen::CheckpointItem& first = myLayout.checkpoints[0];
    // The outcome holds an index into the checkpoints list, so 0 means the first checkpoint and
    // not a missing one.
    EXPECT_EQ(myLayout.steps[2].outcome.checkpoint, 0);
    EXPECT_NEAR(myLayout.steps[2].endX, first.x, LevelGen::HALF_WIDTH);
    // Only the fifth step of the route asks for a flyer.
    EXPECT_EQ(myLayout.flyers.size(), 1u);
}

TEST_F(LevelGenerator, RefusesBrokenLayouts)
{
    // One way to break a layout: breakIt changes the copy it is given, and rule is a fragment of
    // the message that ValidateLayout must then return.
    struct Case
    {
        const char* name;
        std::function<void(LevelGen::Layout&)> breakIt;
        const char* rule;
    };
    const std::vector<Case> cases = {
        {"a floor moved away from its landing",
         [](LevelGen::Layout& aLayout) {
             // The step stores its floor as an index into platforms. Shifting both ends by 400
             // keeps the floor's width but leaves the planned landing point where it was.
             LevelGen::Platform& floor = aLayout.platforms[static_cast<size_t>(aLayout.steps[4].platform)];
             floor.left += 400.0f;
             floor.right += 400.0f;
         },
         "does not land as planned"},
        {"a floor that grew under its landing's edge",
         [](LevelGen::Layout& aLayout) {
             LevelGen::Platform& floor = aLayout.platforms[static_cast<size_t>(aLayout.steps[4].platform)];
             const float x = aLayout.steps[4].endX;
             // The next step walks right in this route, so the left end is the one moved, to 50
             // from the landing point. The end the player leaves by is untouched, which keeps the
             // following move as planned.
             if (aLayout.steps[5].move.direction > 0)
             {
                 floor.left = x - 50.0f;
             }
             else
             {
                 floor.right = x + 50.0f;
             }
         },
         "open floor end"},
        {"spikes where the player lands",
         [](LevelGen::Layout& aLayout) {
             const LevelGen::PlannedStep& step = aLayout.steps[4];
             // endY is the player's centre, so taking off HALF_HEIGHT puts the spikes on the
             // floor's surface at the landing point.
             aLayout.spikes.push_back({step.endX, step.endY - LevelGen::HALF_HEIGHT, 160.0f});
         },
         "landing zone"},
        {"spikes too wide to jump",
         [](LevelGen::Layout& aLayout) { aLayout.spikes.push_back({0.0f, 2800.0f, 400.0f}); },
         "wider than one jump clears"},
        {"a flyer over the path",
         [](LevelGen::Layout& aLayout) {
             // The flyer is moved to the landing's x and 150 above the player's centre there, so
             // its patrol meets the planned fall.
             aLayout.flyers[0].x = aLayout.steps[4].endX;
             aLayout.flyers[0].y = aLayout.steps[4].endY + 150.0f;
         },
         "patrols across the planned path"},
        {"a flyer patrolling into a wall",
         [](LevelGen::Layout& aLayout) { aLayout.flyers[0].x = aLayout.innerRight() - 100.0f; },
         "beyond the side walls"},
        {"a second level-2 checkpoint",
         [](LevelGen::Layout& aLayout) { aLayout.checkpoints[2].levelPosition = 2; },
         "level position 2 is published by 2 checkpoints (one expected)"},
        {"a level start no checkpoint publishes",
         [](LevelGen::Layout& aLayout) { aLayout.checkpoints[1].levelPosition = 0; },
         "level position 2 is published by 0 checkpoints (one expected)"},
        {"a level-1 checkpoint that hardcore play hides",
         [](LevelGen::Layout& aLayout) { aLayout.checkpoints[0].hardcore = false; },
         "hardcore checkpoint"},
        {"a checkpoint off its fall line",
         [](LevelGen::Layout& aLayout) { aLayout.checkpoints[1].x += 600.0f; },
         "not on its fall line"},
        {"a floor squeezed under another",
         [](LevelGen::Layout& aLayout) {
             // This floor spans x -600 to -300 at height -1500, under the BootsLedge floor at
             // -1360. The gap is at most 140, while the player is 180 tall, twice the 90 between
             // centre and floor.
             aLayout.platforms.push_back({-600.0f, -300.0f, -1500.0f, "", ""});
         },
         "no headroom"},
        {"a gate that would slide for ever",
         [](LevelGen::Layout& aLayout) {
             for (LevelGen::SceneItem& item : aLayout.items)
             {
                 // Items are found by type, so the case does not depend on where the layout keeps
                 // them.
                 if (item.type == "Gate")
                 {
                     // The route puts the gate at -22762.5, so this raises it by 762.5.
                     item.y = -22000.0f;
                 }
             }
         },
         "slide for ever"},
        {"an NPC that NPCS.json does not hold",
         [](LevelGen::Layout& aLayout) {
             LevelGen::SceneItem npc = LevelGen::MakeItem("NPCLoader", "Stranger", 0.0f, 0.0f, 0.0f);
             // The route's npcIds lists only NpcKnight, so this id is unknown. The item's position
             // may break other rules as well, which does not matter because only the matching
             // message is looked for.
             npc.properties.push_back(LevelGen::Property("id", "StringId", "NpcStranger"));
             aLayout.items.push_back(npc);
         },
         "does not hold"},
        {"a boots floor away from the boots height",
         [](LevelGen::Layout& aLayout) { aLayout.tuning.bootsLandingY = -9609.0f; },
         "not on its floor"},
        {"an NPC in the air",
         [](LevelGen::Layout& aLayout) {
             for (LevelGen::SceneItem& item : aLayout.items)
             {
                 if (item.type == "NPCLoader")
                 {
                     // Lifts the NPC from -1751 to -1711 while the Boots floor stays at -1860.
                     item.y += 40.0f;
                 }
             }
         },
         "does not stand on a floor"},
        {"the boots before the sword",
         [](LevelGen::Layout& aLayout) { std::swap(aLayout.steps[1].event, aLayout.steps[7].event); },
         "out of order"},
    };
    std::string error;
    ASSERT_TRUE(Build(error)) << error;
    for (const Case& entry : cases)
    {
        // A fresh copy for each case keeps one break from adding to the next, and the route needs
        // planning only once.
        LevelGen::Layout broken = myLayout;
        entry.breakIt(broken);
        // An expect lets the remaining cases run after one fails, and the name tells which one it
        // was.
        EXPECT_TRUE(Mentions(LevelGen::ValidateLayout(broken), entry.rule)) << entry.name;
    }
}

TEST_F(LevelGenerator, RefusesRoutesThatCannotBePlanned)
{
    // Here the break is made in the route's JSON before planning, so the refusal comes from Build
    // and not from the validator.
    struct Case
    {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a drop past the death line", [](json& aRoute) { aRoute["steps"][4]["drop"] = 1200; },
         "does not reach its drop"},
        {"a walk that misses the sword", [](json& aRoute) { aRoute["steps"][1]["walk"] = 1; }, "sword"},
        {"an anchor that is not there", [](json& aRoute) { aRoute["steps"][6]["anchor"] = "Nowhere"; },
         "unknown anchor"},
        {"a move of no kind", [](json& aRoute) { aRoute["steps"][5].erase("walk"); }, "neither"},
        {"spikes longer than the floor behind the start",
         [](json& aRoute) { aRoute["steps"][4]["spikes"] = {{"width", 3000}}; }, "no room for its spikes"},
    };
    for (const Case& entry : cases)
    {
        // Without this reset the first case's drop of 1200 would stay in the route and could stop
        // planning before a later case's own break is reached.
        myRoute = SmallRoute();
        entry.breakIt(myRoute);
        std::string error;
        EXPECT_FALSE(Build(error)) << entry.name;
        // Failing is not enough: the reason must match too, or a route refused for something
        // unrelated would pass. The actual error is printed beside the name.
        EXPECT_NE(error.find(entry.reason), std::string::npos) << entry.name << ": " << error;
    }
}

// The scene's objects against the game's data: definitions and their per-instance properties, the level colours
// and the sky's transitions.
TEST_F(LevelGenerator, RefusesContentThatDoesNotFitTheLevel)
{
    std::string error;
    ASSERT_TRUE(Build(error)) << error;
    LevelGen::AddScenery(myLayout);
    // Taken once, after the scenery is added. The cases below that change a layout copy leave this
    // list as it is, so they test the layout rules alone.
    const std::vector<LevelGen::SceneItem> items = LevelGen::SceneItems(myLayout);
    // Definitions that declare every override the scene makes, per instance and of its type; the sky's own
    // transitions inside the small level (3000 down to -6000).
    std::map<std::string, json> definitions;
    for (const LevelGen::SceneItem& item : items)
    {
        // Looking up a type for the first time inserts a null value, which the next check turns
        // into a definition with an empty property list. Later items of that type add to the same
        // definition.
        json& definition = definitions[item.type];
        if (definition.is_null())
        {
            definition = {{"properties", json::array()}};
        }
        for (const json& property : item.properties)
        {
            // Nothing filters repeats, so a property that several items of one type override is
            // listed once per item.
            definition["properties"].push_back({{"name", property["name"]},
                                                {"type", property["type"]},
                                                {"is-per-instance", true},
                                                {"value", property["value"]}});
        }
    }
    // Replaces whatever the loop collected for the sky. The order counts: the cases below change
    // the night height as entry 0 and the second day height as entry 1.
    definitions["Sky"]["properties"] = {
        {{"name", "NightTransitionY"}, {"type", "Float"}, {"is-per-instance", true}, {"value", 1000.0}},
        {{"name", "Day2TransitionY"}, {"type", "Float"}, {"is-per-instance", true}, {"value", -2000.0}}};
    const auto key = [](float aY, float aAlpha) { return json{{"YLevel", aY}, {"Color", {0.5, 0.5, 0.5, aAlpha}}}; };
    // Both key lists reach past the level's 3000 to -6000 on each side. One runs downwards and the
    // other upwards, so the check must accept either order.
    const json colours = {{"Colors",
                           {{"Background", {key(5000.0f, 1.0f), key(-8000.0f, 1.0f)}},
                            {"Character", {key(-8000.0f, 1.0f), key(5000.0f, 1.0f)}}}}};
    // The unbroken content has to pass first; otherwise a message found in a case below might not
    // come from its break.
    for (const std::string& problem : LevelGen::ValidateContent(myLayout, items, definitions, &colours))
    {
        ADD_FAILURE() << problem;
    }

    struct Case
    {
        const char* name;
        std::function<void(std::map<std::string, json>&, json&, LevelGen::Layout&)> breakIt;
        const char* rule;
    };
    const std::vector<Case> cases = {
        {"a type without a definition",
         [](std::map<std::string, json>& aDefinitions, json&, LevelGen::Layout&) { aDefinitions.erase("Flyer"); },
         "names the type \"Flyer\" that has no definition"},
        {"an override the definition holds as another type",
         [](std::map<std::string, json>& aDefinitions, json&, LevelGen::Layout&) {
             // Goes through every entry without stopping, because the name can be listed once for
             // each checkpoint item.
             for (json& property : aDefinitions["Checkpoint"]["properties"])
             {
                 if (property["name"] == "LevelPosition")
                 {
                     property["type"] = "Float";
                 }
             }
         },
         "overrides \"LevelPosition\" (Int)"},
        {"an override the definition keeps for every instance",
         [](std::map<std::string, json>& aDefinitions, json&, LevelGen::Layout&) {
             for (json& property : aDefinitions["Flyer"]["properties"])
             {
                 property["is-per-instance"] = false;
             }
         },
         "does not declare per instance"},
        {"background keys that stop above the bottom",
         [](std::map<std::string, json>&, json& aColours, LevelGen::Layout&) {
             // Entry 1 is the lower background key. Raising it from -8000 to -5000 leaves the last
             // 1000 units above the bottom at -6000 without a key.
             aColours["Colors"]["Background"][1]["YLevel"] = -5000.0;
         },
         "\"Background\" do not reach over the whole level"},
        {"no character keys at all",
         [](std::map<std::string, json>&, json& aColours, LevelGen::Layout&) {
             aColours["Colors"].erase("Character");
         },
         "\"Character\" do not reach"},
        {"a see-through character key",
         [](std::map<std::string, json>&, json& aColours, LevelGen::Layout&) {
             // Index 3 of the colour is its alpha, which was 1.
             aColours["Colors"]["Character"][0]["Color"][3] = 0.5;
         },
         "not opaque"},
        {"a night sky below the second day",
         [](std::map<std::string, json>& aDefinitions, json&, LevelGen::Layout&) {
             // -3000 is still inside the level but lies below the second day's -2000, so only the
             // order is broken.
             aDefinitions["Sky"]["properties"][0]["value"] = -3000.0;
         },
         "do not lie in the level in that order"},
        {"a second day sky below the level",
         [](std::map<std::string, json>& aDefinitions, json&, LevelGen::Layout&) {
             // -9000 is below the bottom at -6000 yet still under the night height of 1000, so
             // here the order holds and only the range is broken.
             aDefinitions["Sky"]["properties"][1]["value"] = -9000.0;
         },
         "do not lie in the level"},
        {"a floor over the sword sequence's jump",
         [](std::map<std::string, json>&, json&, LevelGen::Layout& aLayout) {
             // The slab covers x 300 to 500 at height 2100, around the x of 400 where the sword
             // step ends and 600 above the sword floor.
             aLayout.platforms.push_back({300.0f, 500.0f, 2100.0f, "", ""});
         },
         "hangs over the sword sequence's jump"},
    };
    for (const Case& entry : cases)
    {
        // All three inputs are copied, since a case may change any of them and the next must start
        // from the content that passed.
        std::map<std::string, json> brokenDefinitions = definitions;
        json brokenColours = colours;
        LevelGen::Layout brokenLayout = myLayout;
        entry.breakIt(brokenDefinitions, brokenColours, brokenLayout);
        EXPECT_TRUE(Mentions(LevelGen::ValidateContent(brokenLayout, items, brokenDefinitions, &brokenColours),
                             entry.rule))
            << entry.name;
    }
}
} // namespace
