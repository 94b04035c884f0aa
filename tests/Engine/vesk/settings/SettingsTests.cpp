/*
 * Checks how LoadSettings turns a JSON file into the engine's create record and asset paths, and
 * in which folder ResolveAssetPath finds a name. The record and the paths are shared state behind
 * getters, so a test first makes a SettingsScope, then writes files into its folder, makes the
 * call and looks at what came back. The tables of loader cases also reset that state before each
 * row. Failures show in three ways: an exception for bad JSON or a wrong type, an assert and a
 * false result for a file that cannot be opened, and a printed line for a refused size.
 */
#include "support/AssertCapture.h"
#include "support/TempFolder.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/settings/Settings.h"

#include "Win32/WorkingDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <fstream>
#include <functional>
#include <sstream>

namespace Orv
{
namespace
{
// Every test runs in a fresh working directory with default settings.
struct SettingsScope
{
    // The member myFolder is built before this body runs and destroyed after the destructor's
    // body, so both resets happen while the folder exists. The second reset keeps this test's
    // record and paths from reaching a later test.
    SettingsScope() { SettingsTest::Reset(); }
    ~SettingsScope() { SettingsTest::Reset(); }

    // The default name is the one LoadSettings("Game") opens: a name without a dot gets ".json"
    // added, inside the settings folder of the working directory.
    void WriteSettings(std::string_view aText, const char* aName = "settings/Game.json") const
    {
        myFolder.Write(aName, aText);
    }

    Orv::Test::TempFolder myFolder{true};
};

// Compares field by field, with expectations instead of assertions, so one run lists each field
// that differs. A field added to the record goes unchecked until it gets a line here.
void ExpectSameRecord(const EngineCreateParameters& aActual, const EngineCreateParameters& aExpected)
{
    EXPECT_EQ(aActual.myWindowSize, aExpected.myWindowSize);
    EXPECT_EQ(aActual.myRenderSize, aExpected.myRenderSize);
    EXPECT_EQ(aActual.myDebugFeatures, aExpected.myDebugFeatures);
    EXPECT_EQ(aActual.myClearColor, aExpected.myClearColor);
    EXPECT_TRUE(aActual.myWindowTitle == aExpected.myWindowTitle);
    EXPECT_EQ(aActual.myEnableVSync, aExpected.myEnableVSync);
    EXPECT_EQ(aActual.myStartInFullscreen, aExpected.myStartInFullscreen);
    EXPECT_EQ(aActual.myStartMaximized, aExpected.myStartMaximized);
    EXPECT_EQ(aActual.myBorderless, aExpected.myBorderless);
    EXPECT_EQ(aActual.myMultiSampling, aExpected.myMultiSampling);
}

// One row of ReadsEachKey: the text to load and the state that must follow, whether the read
// succeeds or throws. The later members have defaults, so a row for a plain successful read can
// stop after myExpected.
struct FileCase
{
    const char* myName;
    const char* myText;
    // Turns a default record into the expected one.
    std::function<void(EngineCreateParameters&)> myExpected;
    // 0: the read succeeds; else the JSON library's exception id and a part of its text.
    int myErrorId = 0;
    const char* myErrorText = "";
    // The paths are checked after an exception too. One that was read before the failing key stays
    // set, as L"e" does when "game" is missing.
    std::wstring myEngine = L"";
    std::wstring myGame = L"";
    std::wstring myCooked = L"";
};

// The smallest complete file: the title is the only required key.
#define MINIMAL_WINDOW R"("window_settings": {"title": "T"})"

// A read that fails after the title.
const auto titleOnly = [](EngineCreateParameters& aRecord) { aRecord.myWindowTitle = L"T"; };
// A read that completes writes the debug features even if the file names none, so 0 replaces the
// record's default. titleOnly leaves the default alone because the exception comes before that
// write.
const auto titled = [](EngineCreateParameters& aRecord) {
    aRecord.myWindowTitle = L"T";
    aRecord.myDebugFeatures = 0;
};

// Runs titled first and aMore second, so a row can replace the 0 in the debug features, for
// example with 511. The lambda holds aMore by copy because it outlives this call.
std::function<void(EngineCreateParameters&)> Titled(std::function<void(EngineCreateParameters&)> aMore)
{
    return [aMore](EngineCreateParameters& aRecord) {
        titled(aRecord);
        aMore(aRecord);
    };
}
} // namespace

TEST(LoadSettings, ReadsEachKey)
{
    SettingsScope scope;
    // The failing rows also pin the reading order: asset paths come before the window settings,
    // and the title before the sizes, the clear colour, vsync and the debug words. Debug words
    // combine as bits: Fps and Cpu give 9, which is 8 + 1, and the second Fps adds nothing. "All"
    // gives 511, the nine lowest bits, while "None" drops the Fps before it and ignores the Mem
    // after it.
    const FileCase cases[] = {
        {"debug features absent give 0", "{" MINIMAL_WINDOW "}", titled},
        {"All stops the walk", "{" MINIMAL_WINDOW R"(, "debug_features": ["Fps", "All", "Mem"]})",
         Titled([](auto& r) { r.myDebugFeatures = 511; })},
        {"None stops the walk", "{" MINIMAL_WINDOW R"(, "debug_features": ["Fps", "None", "Mem"]})", titled},
        {"words are case-sensitive", "{" MINIMAL_WINDOW R"(, "debug_features": ["fps", "Unknown"]})", titled},
        {"one word alone", "{" MINIMAL_WINDOW R"(, "debug_features": "Filewatcher"})",
         Titled([](auto& r) { r.myDebugFeatures = 32; })},
        {"words add up", "{" MINIMAL_WINDOW R"(, "debug_features": ["Fps", "Cpu", "Fps"]})",
         Titled([](auto& r) { r.myDebugFeatures = 9; })},
        {"a word that is no string", "{" MINIMAL_WINDOW R"(, "debug_features": ["Fps", 1]})", titleOnly, 302,
         "type must be string, but is number"},
        {"window size alone sets both", R"({"window_settings": {"title": "T", "window_size": {"w": 800, "h": 600}}})",
         Titled([](auto& r) {
             // A single given size serves for both, so the render size becomes 800 x 600 as well
             // instead of keeping its default.
             r.myWindowSize = r.myRenderSize = {800, 600};
         })},
        {"render size alone sets both", R"({"window_settings": {"title": "T", "render_size": {"w": 640, "h": 360}}})",
         Titled([](auto& r) {
             // It works the other way round too: a lone render size also sets the window.
             r.myWindowSize = r.myRenderSize = {640, 360};
         })},
        {"both sizes",
         R"({"window_settings": {"title": "T", "window_size": {"w": 800, "h": 600},
             "render_size": {"w": 1920, "h": 1080}}})",
         Titled([](auto& r) {
             r.myWindowSize = {800, 600};
             r.myRenderSize = {1920, 1080};
         })},
        {"numbers truncate, booleans count",
         R"({"window_settings": {"title": "T", "window_size": {"w": 2.9, "h": true},
             "render_size": {"w": 640.7, "h": 360}}})",
         Titled([](auto& r) {
             // Fractions are cut, not rounded: 2.9 gives 2 and 640.7 gives 640. A JSON true counts
             // as the number 1.
             r.myWindowSize = {2, 1};
             r.myRenderSize = {640, 360};
         })},
        {"a size that is no number", R"({"window_settings": {"title": "T", "window_size": {"w": "800", "h": 6}}})",
         titleOnly, 302, "type must be number, but is string"},
        {"vsync inside window settings has no effect", R"({"window_settings": {"title": "T", "enable_vsync": true}})",
         titled},
        {"vsync and window flags",
         R"({"window_settings": {"title": "T", "start_in_fullscreen": true, "start_maximized": true,
             "borderless": true}, "enable_vsync": true})",
         Titled([](auto& r) { r.myEnableVSync = r.myStartInFullscreen = r.myStartMaximized = r.myBorderless = true; })},
        {"a flag that is no boolean", "{" MINIMAL_WINDOW R"(, "enable_vsync": 1})", titleOnly, 302,
         "type must be boolean, but is number"},
        {"empty title keeps the default", R"({"window_settings": {"title": ""}})",
         [](auto& r) { r.myDebugFeatures = 0; }},
        {"non-ASCII title", R"({"window_settings": {"title": "Caf\u00e9"}})",
         [](auto& r) {
             r.myDebugFeatures = 0;
             // The file holds the escape itself, since a raw string leaves it alone, and the JSON
             // parser turns it into the two UTF-8 bytes of one letter. Widening byte by byte would
             // give five characters instead of these four.
             r.myWindowTitle = L"Caf\u00e9";
         }},
        {"window settings without title", R"({"window_settings": {}, "enable_vsync": true})", [](auto&) {}, 302,
         "type must be string, but is null"},
        {"no window settings", R"({"enable_vsync": true})", [](auto&) {}, 302, "type must be string, but is null"},
        {"a document that is no object", "[1, 2]", [](auto&) {}, 302, "type must be string, but is null"},
        {"clear colour", R"({"window_settings": {"title": "T", "clear_color": {"r": 0.5, "g": 0.25, "b": 1, "a": 0}}})",
         Titled([](auto& r) {
             // These four values have exact binary forms, so they can be compared for equality
             // without a tolerance.
             r.myClearColor = {0.5f, 0.25f, 1.0f, 0.0f};
         })},
        {"clear colour beyond the float range is clamped",
         R"({"window_settings": {"title": "T", "clear_color": {"r": 1e39, "g": -1e300, "b": true, "a": 3}}})",
         Titled([](auto& r) {
             // The limit is that of the float type, about 3.4e38, and not the 0 to 1 range of a
             // colour: 1e39 becomes FLT_MAX instead of infinity, and an alpha of 3 passes
             // unchanged.
             r.myClearColor = {FLT_MAX, -FLT_MAX, 1.0f, 3.0f};
         })},
        {"clear colour without alpha keeps the paths and the title",
         R"({"assets_path": {"engine": "e", "game": "g"},
             "window_settings": {"title": "T", "clear_color": {"r": 0.5, "g": 0.25, "b": 1}}})",
         [](auto& r) { r.myWindowTitle = L"T"; }, 302, "type must be number, but is null", L"e", L"g"},
        {"null counts as absent",
         R"({"assets_path": null, "window_settings": {"title": "T", "clear_color": null, "window_size": null},
             "enable_vsync": null, "debug_features": null, "multisampling": null})",
         titled},
        {"multisampling: a later word wins", "{" MINIMAL_WINDOW R"(, "multisampling": ["Low", "High", "Ultra"]})",
         Titled([](auto& r) { r.myMultiSampling = MultiSampling::High; })},
        {"multisampling: unknown word", "{" MINIMAL_WINDOW R"(, "multisampling": "Ultra"})", titled},
        {"multisampling: one word", "{" MINIMAL_WINDOW R"(, "multisampling": "Medium"})",
         Titled([](auto& r) { r.myMultiSampling = MultiSampling::Medium; })},
        {"text after the document is not read", "{" MINIMAL_WINDOW "} trailing words", titled},
        {"comments are rejected", "// comment\n{" MINIMAL_WINDOW "}", [](auto&) {}, 101, "syntax error"},
        {"broken JSON", "{" MINIMAL_WINDOW ",", [](auto&) {}, 101, "syntax error"},
        {"asset paths are normalised",
         R"({"assets_path": {"engine": "a\\b\\..\\c", "game": "./game/", "cooked": ""}, )" MINIMAL_WINDOW "}", titled,
         0, "", L"a/c", L"game/", L""},
        {"engine and game are required", R"({"assets_path": {"engine": "e"}, )" MINIMAL_WINDOW "}", [](auto&) {}, 302,
         "type must be string, but is null", L"e"},
    };

    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.myName);
        // Without this, a value set by the previous row would remain wherever the current file
        // leaves a key out, and the defaults could not be checked.
        SettingsTest::Reset();
        scope.WriteSettings(c.myText);
        // Starts from a default record, so a field that the row does not mention is expected to
        // keep its default.
        EngineCreateParameters expected;
        c.myExpected(expected);

        if (c.myErrorId == 0)
        {
            EXPECT_TRUE(LoadSettings("Game"));
        }
        else
        {
            try
            {
                // The result is ignored because this call has to throw. If it returns at all, the
                // next line records the failure, and the state is still compared below.
                LoadSettings("Game");
                ADD_FAILURE() << "no exception";
            }
            catch (const nlohmann::json::exception& e)
            {
                // In the JSON library, id 101 is a parse error and 302 a type error. The id tells
                // a broken document from a well-formed one with a wrong or absent value.
                EXPECT_EQ(e.id, c.myErrorId);
                // Only a part of the message is compared, because the library puts its own prefix
                // and, for syntax errors, the position around it.
                EXPECT_NE(std::string(e.what()).find(c.myErrorText), std::string::npos) << e.what();
            }
        }
        // Runs for both outcomes. After an exception it shows that values read before the failing
        // key are kept and later ones are untouched.
        ExpectSameRecord(GetEngineCreateParameters(), expected);
        EXPECT_TRUE(GetEngineAssetsPath() == c.myEngine);
        EXPECT_TRUE(GetGameAssetsPath() == c.myGame);
        EXPECT_TRUE(GetCookedAssetsPath() == c.myCooked);
    }
}

// A size with a side below 1, or a render size over the limit, is replaced as a whole and
// reported, while the load itself still succeeds.
TEST(LoadSettings, RefusesSizesThatNoWindowOrBackBufferCanHave)
{
    SettingsScope scope;
    struct SizeCase
    {
        const char* myName;
        const char* mySizes;
        Vector2ui myWindow;
        Vector2ui myRender;
        const char* myLine; // "" for none
    };
    // The limits are tested on both sides: 16384 is accepted and 16385 refused. The printed line
    // shows the numbers as written, so 0.9 appears there although cutting it would give 0. In the
    // last row 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; it is held at 4294967295
    // instead, and the render size follows the held value.
    const SizeCase cases[] = {
        {"a negative side",
         R"("render_size": {"w": -1, "h": 720})",
         {1280, 720},
         {1280, 720},
         R"(settings/Game.json: "window_settings"."render_size" -1 x 720 is not a size (each side must be at least 1); using 1280 x 720)"},
        {"a zero side; the render size follows the default window",
         R"("window_size": {"w": 800, "h": 0})",
         {1280, 720},
         {1280, 720},
         R"(settings/Game.json: "window_settings"."window_size" 800 x 0 is not a size (each side must be at least 1); using 1280 x 720)"},
        {"a fraction below 1",
         R"("window_size": {"w": 0.9, "h": 600}, "render_size": {"w": 640, "h": 360})",
         {1280, 720},
         {640, 360},
         R"(settings/Game.json: "window_settings"."window_size" 0.9 x 600 is not a size (each side must be at least 1); using 1280 x 720)"},
        {"a back buffer larger than the window is kept",
         R"("window_size": {"w": 800, "h": 450}, "render_size": {"w": 16384, "h": 2160})",
         {800, 450},
         {16384, 2160},
         ""},
        {"a back buffer beyond the largest texture",
         R"("render_size": {"w": 16385, "h": 1e30})",
         {1280, 720},
         {1280, 720},
         R"(settings/Game.json: "window_settings"."render_size" 16385 x 1e+30 is larger than the largest back buffer (16384 x 16384); using 1280 x 720)"},
        // The display is the start's to check; here a window side only stops wrapping.
        {"a window side beyond 32 bits is held, not wrapped",
         R"("window_size": {"w": 4294967297, "h": 1e300})",
         {4294967295u, 4294967295u},
         {4294967295u, 4294967295u},
         ""},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.myName);
        SettingsTest::Reset();
        // Clears the memory of reports already made, so that a row's line is printed whatever ran
        // before it.
        ReportOnceTest::Forget();
        scope.WriteSettings(std::string(R"({"window_settings": {"title": "T", )") + c.mySizes + "}}");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(LoadSettings("Game"));
        // Ends the capture before the comparisons, so that their failure messages reach the real
        // output.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(GetEngineCreateParameters().myWindowSize, c.myWindow);
        EXPECT_EQ(GetEngineCreateParameters().myRenderSize, c.myRender);
        // Compares the whole output, so a second or unexpected line fails the row just as a
        // missing one does.
        EXPECT_EQ(out, *c.myLine != '\0' ? std::string(c.myLine) + "\n" : "");
    }
}

TEST(LoadSettings, ReadsTheShippedFile)
{
    // The shipped file is copied into the temporary folder because LoadSettings looks below the
    // working directory, which is not the source tree here.
    SettingsScope scope;
    std::ifstream shipped(ORV_SOURCE_DIR "/content/settings/Game.json");
    ASSERT_TRUE(shipped.is_open());
    std::stringstream text;
    text << shipped.rdbuf();
    scope.WriteSettings(text.str());

    // This name already has its extension and is used as given, unlike the plain "Game" in the
    // other tests.
    ASSERT_TRUE(LoadSettings("Game.json"));
    const EngineCreateParameters& record = GetEngineCreateParameters();
    // These values repeat those in content/settings/Game.json, so a change there needs the same
    // change here. The 32 below is what the word "Filewatcher" alone gives in ReadsEachKey.
    EXPECT_EQ(record.myWindowSize, Vector2ui(1280, 720));
    EXPECT_EQ(record.myRenderSize, Vector2ui(1920, 1080));
    EXPECT_TRUE(record.myEnableVSync);
    EXPECT_EQ(record.myDebugFeatures, 32u);
    EXPECT_TRUE(GetEngineAssetsPath() == L"engine");
    EXPECT_TRUE(GetGameAssetsPath() == L"game");
    EXPECT_TRUE(GetCookedAssetsPath() == L"cooked");
}

TEST(LoadSettings, FailuresChangeNothing)
{
    SettingsScope scope;
    // Recognisable values that no failed load may overwrite; they are checked again after all four
    // failures.
    SettingsTest::SetAssetPaths("e", "g", "c");
    GetEngineCreateParameters().myDebugFeatures = 7;
    scope.WriteSettings("{" MINIMAL_WINDOW "}", "settings/Other");

    {
        Orv::Test::ScopedAssertCapture capture;
        EXPECT_FALSE(LoadSettings("Game"));
        EXPECT_TRUE(capture.Contains("false && \"Could not open project settings file in Orv::LoadSettings\""));
        // A name with a dot is used as it stands, so "Other.json" is not "Other".
        EXPECT_FALSE(LoadSettings("Other.json"));
        // A folder is no settings file.
        scope.myFolder.MakeFolder("settings/Folder.json");
        // The name becomes "Folder.json", which exists but is a folder, so a mere test for
        // existence would not be enough.
        EXPECT_FALSE(LoadSettings("Folder"));
        EXPECT_EQ(capture.Count(), 3u);
    }
    {
        Orv::Test::ScopedAssertCapture capture;
        // Switched off again before any expectation, because the last load in this test needs the
        // working directory. "./Other" does exist, so only the forced failure can make this call
        // return false.
        Win32Test::SetGetCwdFails(true);
        const bool loaded = LoadSettings("./Other");
        Win32Test::SetGetCwdFails(false);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(capture.Contains("false && \"GetModuleFileName failed in Orv::LoadSettings\""));
        // An assertion, since the next line reads the first report and needs one to be there.
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_EQ(capture.Reports()[0].myFile, "Engine/vesk/settings/Settings.cpp");
    }
    EXPECT_EQ(GetEngineCreateParameters().myDebugFeatures, 7u);
    EXPECT_TRUE(GetGameAssetsPath() == L"g");

    // The same name with a dot opens as given.
    EXPECT_TRUE(LoadSettings("./Other"));
    // The 7 is gone because a completed read without debug words writes 0, which proves that the
    // file was really read.
    EXPECT_EQ(GetEngineCreateParameters().myDebugFeatures, 0u);
}

TEST(ResolveAssetPath, SearchOrder)
{
    // Each file exists in the folders that decide one step of the order: a.txt in data and game,
    // b.txt in game and engine, c.txt in engine alone. The first folder that has the name wins.
    SettingsScope scope;
    scope.myFolder.Write("data/a.txt", "");
    scope.myFolder.Write("game/a.txt", "");
    scope.myFolder.Write("game/b.txt", "");
    scope.myFolder.Write("engine/b.txt", "");
    scope.myFolder.Write("engine/c.txt", "");
    scope.myFolder.Write("game/textures/x.dds", "");
    scope.myFolder.MakeFolder("game/folder");
    SettingsTest::SetAssetPaths("engine", "game", "cooked");
    const std::string absolute = (scope.myFolder.GetPath() / "engine/c.txt").string();

    // The empty result stands for "not found", and it is also what an empty name and the folder
    // game/folder give. "Textures\\X.DDS" matches only once it is in lower case with forward
    // slashes, and the result has that form.
    const std::pair<std::string, std::string> cases[] = {
        {"a.txt", "data/a.txt"},
        {"b.txt", "game/b.txt"},
        {"c.txt", "engine/c.txt"},
        {"missing.txt", ""},
        {"", ""},
        {"folder", ""},
        {"Textures\\X.DDS", "game/textures/x.dds"},
        // An already resolved path resolves to itself.
        {"game/textures/x.dds", "game/textures/x.dds"},
        {absolute, absolute},
    };
    for (const auto& [path, expected] : cases)
    {
        EXPECT_EQ(ResolveAssetPath(path), expected) << path;
    }

    // An empty folder setting skips that folder.
    SettingsTest::SetAssetPaths("engine", "", "");
    // game/b.txt still exists and won above, so this result shows that the game folder was left
    // out of the search.
    EXPECT_EQ(ResolveAssetPath("b.txt"), "engine/b.txt");
}
} // namespace Orv
