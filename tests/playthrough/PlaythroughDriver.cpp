// The playthrough driver, linked into a copy of the game executable: it plays the game from outside its frame
// loop, the way a player would, through the keyboard messages of the game window. It runs once per shown frame
// (the Direct3D stand-in's present observer), so no scene object is needed and nothing of it can be culled.
//
// Each frame it advances the manual performance counter by 1/64 s, records the frame's wall time and draw calls,
// notes scene change requests and loads, and sends the keys of the current stage: the title menu's play and
// mode buttons, the intro (watched or skipped), the main level's moves along the level generator's route report,
// the pause menu's level select between sections,
// and the credits skip. The main level's moves are LevelGen::RouteDriver's (tools/levelgen), the same keys the
// route replay test sends. The plan comes from "playthrough.json" in the working directory:
//   { "report": "<route report>", "maxFrames": N, "timings": "<file>", "shots": "<folder>",
//     "shotSteps": [step indices], "runs": [ { "mode": "easy" | "hardcore", "intro": "watch" | "skip",
//       "sections": [ { "level": 0..3, "steps": N (absent: to the end of the route), "untilCheckpoint": bool,
//         "skipSword": bool (skip the sword sequence with a player's presses instead of watching it) } ] } ] }
// Every finding is a "PLAYTHROUGH" line on standard output: the scenes in load order, each move, the failures
// ("PLAYTHROUGH failed: ..."), and at the end "PLAYTHROUGH finished" before the window is closed.
//
// PLAYTHROUGH_RULES names the renderer's shortcuts to play with, of "clear" or "alpha" (instances of colour alpha
// 0 left out), "depth" (no depth test on a depth buffer that holds its clear), "backdrop" or "sky" (the first
// full-screen opaque sprite kept and copied), "white" (white textures drawn as their colour without sampling),
// "lateclear" (a colour clear left until something needs the texels, and left out when a copy replaces them),
// "cover" (what a later opaque full-screen sprite of the same queue covers left out), "offview" (sprites wholly
// outside the view left out), "uploads" (a mapped vertex buffer uploaded by the draws, each the records it
// reads) and "pictures" (the pictures of the world queue and of the screen queue's leading entries kept and copied
// while they stand still): comma-separated names to play with only those, "all", "none", or a list of names after
// a minus to play with all but those (e.g. "-depth", or "all,-sky"); unset, all nine are on.
//
// With a timings file, after every FLOOR_EVERY-th frame the driver also times floor frames of the same device on the
// same display: one full-screen opaque textured quad at the back buffer's size (the day sky's picture, drawn as the
// game draws its sprites but without the frame's shortcuts) and the present. They come in bursts of FLOOR_BURST and are
// timed, as the game's frames are, from one present to the next, so each burst's first frame (which also waits
// for what the game's frame left to draw) gives no time and the game frame after a burst (which waits for the
// floor's last) is not kept either. The timings file keeps the floor's times apart ("floor").
#include "Canvas.h"
#include "GameFiles.h"
#include "GameServices.h"
#include "Player.h"
#include "RouteDriver.h"
#include "SceneHandler.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/loaders/TextureManager.h"

#include "D3D11/D3D11TestSeams.h"
#include "Win32/PerformanceCounter.h"
#include "Win32/Win32Messages.h"
#include "Win32/Win32TestSeams.h"
#include "Win32/Win32VirtualKeys.h"
#include "Win32/Win32Window.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
// Taken during static initialisation, before main: the program's start as near as this code can see it.
const Clock::time_point gProgramStart = Clock::now();

constexpr int64_t TICKS_PER_FRAME = 156250; // 1/64 s at 10 MHz, exact in float
constexpr int FLOOR_EVERY = 32;
constexpr int FLOOR_BURST = 4;
const char* const FLOOR_TEXTURE = "Sprites/Sky/T_SkyDay1.dds";
constexpr int MENU_STEP_FRAMES = 4; // frames between two menu keys (down, up, then the menu reacts)
constexpr int MAX_MENU_KEYS = 16;
constexpr float ARRIVAL_TOLERANCE_X = 60.0f;
constexpr float ARRIVAL_TOLERANCE_Y = 30.0f;
// A level start lands the player on the floor below its checkpoint, as far as this from a move's start.
constexpr float LEVEL_START_REACH = 400.0f;

const std::string SPLASH = "SplashScene.kvs";
const std::string TITLE = "TitleScene.kvs";
const std::string INTRO = "IntroScene.kvs";
const std::string MAIN_GAME = "MainGame.kvs";
const std::string CREDITS = "CreditsScene.kvs";

double MillisecondsBetween(Clock::time_point aFrom, Clock::time_point aTo)
{
    return std::chrono::duration<double, std::milli>(aTo - aFrom).count();
}

// Reads a PLAYTHROUGH_RULES list into aOn (clear, depth, backdrop, white, lateclear, cover, offview, uploads):
// comma-separated words, each "all", "none", a rule's name (turned on) or a name after a minus (turned off), applied in
// order. A list of only names turns on just those; a list that starts with a minus starts from all on. "alpha" names
// the clear rule and "sky" the backdrop rule. False for an empty list or an unknown word.
constexpr int RULE_COUNT = 9;

bool ParseRules(const std::string& aList, bool (&aOn)[RULE_COUNT])
{
    static const char* const NAMES[RULE_COUNT][2] = {
        {"clear", "alpha"},     {"depth", "depth"},         {"backdrop", "sky"},
        {"white", "white"},     {"lateclear", "lateclear"}, {"cover", "cover"},
        {"offview", "offview"}, {"uploads", "uploads"},     {"pictures", "pictures"}};
    const bool fromAll = !aList.empty() && aList[0] == '-';
    for (bool& rule : aOn)
    {
        rule = fromAll;
    }
    bool any = false;
    size_t start = 0;
    while (start <= aList.size())
    {
        size_t end = aList.find(',', start);
        if (end == std::string::npos)
        {
            end = aList.size();
        }
        std::string word = aList.substr(start, end - start);
        start = end + 1;
        if (word.empty())
        {
            continue;
        }
        any = true;
        if (word == "all" || word == "none")
        {
            for (bool& rule : aOn)
            {
                rule = word == "all";
            }
            continue;
        }
        const bool turnOn = word[0] != '-';
        if (!turnOn)
        {
            word.erase(0, 1);
        }
        bool known = false;
        for (int i = 0; i < RULE_COUNT; ++i)
        {
            if (word == NAMES[i][0] || word == NAMES[i][1])
            {
                aOn[i] = turnOn;
                known = true;
            }
        }
        if (!known)
        {
            return false;
        }
    }
    return any;
}

struct RouteStep
{
    std::string label;
    float startX = 0.0f;
    float startY = 0.0f;
    std::string event;
    float endX = 0.0f;
    float endY = 0.0f;
};

struct Section
{
    int level = 0;
    int steps = -1; // -1: to the end of the route
    bool untilCheckpoint = false;
    bool skipSword = false;
};

struct Run
{
    bool hardcore = false;
    bool watchIntro = true;
    std::vector<Section> sections;
};

struct FrameRecord
{
    std::string scene;
    double milliseconds = 0.0;
    uint32_t drawCalls = 0;
    // The main thread's own processor time in the frame: what the frame cost this thread whatever else the
    // machine runs (a shared machine stretches the wall time, not this).
    double mainThreadMilliseconds = 0.0;
};

// The calling thread's processor time so far.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

struct SceneChange
{
    std::string to;
    int requestFrame = 0;
    int frames = 0; // from the requesting frame to the new scene's first frame
    Clock::time_point requested;
    double requestToFirstFrame = 0.0; // from the start of the requesting frame to the new scene's first present
    double loadFrame = 0.0;           // the frame that loaded the new scene, start to present
};

enum class Stage
{
    Waiting,     // nothing to do in this scene (splash, a fade, the intro being watched)
    TitleMenu,   // play, then the play mode
    IntroSkip,   // two presses within the skip window
    Arrive,      // the main level was entered: wait for the player to stand, then pick the move
    Route,       // the route driver plays the section's moves
    LevelSelect, // pause menu, level select, the level's button
    CreditsSkip, // the credits, skipped after a while
    Done
};

class Driver
{
public:
    void OnPresent();

private:
    bool LoadPlan();
    void Fail(const std::string& aWhy);
    void Finish();
    void WriteTimings() const;
    void Screenshot(const std::string& aName);
    // Turns the renderer's shortcuts on and off as PLAYTHROUGH_RULES says.
    void ApplyRules();
    // Draws and presents a burst of floor frames and keeps their times; false when there is nothing to draw with.
    bool TimeFloorFrames();

    void KeyDown(WPARAM aKey);
    void KeyUp(WPARAM aKey);
    void ReleaseAll();
    void Tap(WPARAM aKey);

    void OnSceneLoaded(const std::string& aScene);
    // One key towards pressing aButton on the visible canvas that holds it; true once it was pressed.
    bool PressButton(const std::string& aButton);
    void StepTitle();
    void StepMainGame();
    void StartSection();
    // Hands the route from move aFirst on to a new route driver.
    void StartRoute(int aFirst);
    void EndMove(int aMove);
    Player* GetPlayer() const;

    bool myStarted = false;
    bool myInFloorFrame = false;
    bool mySkipsNextFrame = false;
    bool myKeepsBackdrops = true;
    bool myKeepsPictures = true;
    std::vector<double> myFloorFrames;
    bool myPlanLoaded = false;
    bool myFailed = false;
    int myFrame = 0;
    int myMaxFrames = 60000;
    Clock::time_point myLastPresent;
    double myLastThreadTime = 0.0;
    std::vector<FrameRecord> myFrames;
    std::vector<SceneChange> myChanges;
    double myStartToFirstFrame = 0.0;
    std::string myTimingsFile;
    std::string myShotsFolder;
    std::vector<int> myShotSteps;
    std::vector<std::string> mySceneOrder;

    nlohmann::json myReport;
    std::vector<RouteStep> myRoute;
    std::unique_ptr<LevelGen::RouteDriver> myRouteDriver;
    int myRouteFirst = 0; // the route index of the driver's move 0
    std::vector<Run> myRuns;
    int myRun = 0;
    int mySection = 0;
    int mySectionSteps = 0;
    int myStep = 0;

    bool myWasChanging = false;
    bool myLoadPending = false;
    std::string myScene;
    int mySceneFrames = 0;
    Stage myStage = Stage::Waiting;
    int myWait = 0;
    int myStageFrames = 0;
    int myMenuKeys = 0;
    int myMenuPhase = 0;
    std::vector<WPARAM> myHeld;
    std::vector<WPARAM> myTaps; // pressed last frame, released this one
};

Driver gDriver;

HWND GetGameWindow()
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    return engine != nullptr && engine->GetHWND() != nullptr ? *engine->GetHWND() : nullptr;
}

void Driver::KeyDown(WPARAM aKey)
{
    if (std::find(myHeld.begin(), myHeld.end(), aKey) == myHeld.end())
    {
        PostMessageW(GetGameWindow(), WM_KEYDOWN, aKey, 0);
        myHeld.push_back(aKey);
    }
}

void Driver::KeyUp(WPARAM aKey)
{
    const auto found = std::find(myHeld.begin(), myHeld.end(), aKey);
    if (found != myHeld.end())
    {
        PostMessageW(GetGameWindow(), WM_KEYUP, aKey, 0);
        myHeld.erase(found);
    }
}

void Driver::ReleaseAll()
{
    while (!myHeld.empty())
    {
        KeyUp(myHeld.back());
    }
}

void Driver::Tap(WPARAM aKey)
{
    KeyDown(aKey);
    myTaps.push_back(aKey);
}

bool Driver::LoadPlan()
{
    std::ifstream file("playthrough.json");
    if (!file)
    {
        Fail("playthrough.json cannot be opened");
        return false;
    }
    try
    {
        const nlohmann::json plan = nlohmann::json::parse(file);
        myMaxFrames = plan.value("maxFrames", myMaxFrames);
        myTimingsFile = plan.value("timings", std::string());
        myShotsFolder = plan.value("shots", std::string());
        myShotSteps = plan.value("shotSteps", std::vector<int>());
        for (const nlohmann::json& run : plan.at("runs"))
        {
            Run entry;
            entry.hardcore = run.value("mode", std::string("easy")) == "hardcore";
            entry.watchIntro = run.value("intro", std::string("watch")) == "watch";
            for (const nlohmann::json& section : run.at("sections"))
            {
                entry.sections.push_back({section.value("level", 0), section.value("steps", -1),
                                          section.value("untilCheckpoint", false), section.value("skipSword", false)});
            }
            myRuns.push_back(entry);
        }
        std::ifstream reportFile(plan.at("report").get<std::string>());
        myReport = nlohmann::json::parse(reportFile);
        for (const nlohmann::json& step : myReport.at("steps"))
        {
            RouteStep entry;
            entry.label = step.value("label", std::string());
            entry.startX = step.at("start").at(0).get<float>();
            entry.startY = step.at("start").at(1).get<float>();
            entry.event = step.value("event", std::string());
            entry.endX = step.at("end").at(0).get<float>();
            entry.endY = step.at("end").at(1).get<float>();
            myRoute.push_back(entry);
        }
    }
    catch (const std::exception& aError)
    {
        Fail(std::string("the plan or the route report cannot be read: ") + aError.what());
        return false;
    }
    if (myRuns.empty() || myRoute.empty())
    {
        Fail("the plan has no runs or the route no steps");
        return false;
    }
    std::printf("PLAYTHROUGH plan: %zu runs, %zu route steps\n", myRuns.size(), myRoute.size());
    return true;
}

void Driver::Fail(const std::string& aWhy)
{
    std::printf("PLAYTHROUGH failed: %s (frame %d, scene %s)\n", aWhy.c_str(), myFrame, myScene.c_str());
    std::fflush(stdout);
    myFailed = true;
    Finish();
}

void Driver::Finish()
{
    if (myStage == Stage::Done)
    {
        return;
    }
    myStage = Stage::Done;
    ReleaseAll();
    std::string order;
    for (const std::string& scene : mySceneOrder)
    {
        order += (order.empty() ? "" : " ") + scene;
    }
    std::printf("PLAYTHROUGH scene order: %s\n", order.c_str());
    WriteTimings();
    if (!myFailed)
    {
        std::printf("PLAYTHROUGH finished after %d frames\n", myFrame);
    }
    std::fflush(stdout);
    PostMessageW(GetGameWindow(), WM_CLOSE, 0, 0);
}

void Driver::WriteTimings() const
{
    if (myTimingsFile.empty())
    {
        return;
    }
    nlohmann::json frames = nlohmann::json::array();
    for (const FrameRecord& frame : myFrames)
    {
        frames.push_back({frame.scene, frame.milliseconds, frame.drawCalls, frame.mainThreadMilliseconds});
    }
    nlohmann::json changes = nlohmann::json::array();
    for (const SceneChange& change : myChanges)
    {
        changes.push_back({{"to", change.to},
                           {"requestFrame", change.requestFrame},
                           {"frames", change.frames},
                           {"requestToFirstFrameMs", change.requestToFirstFrame},
                           {"loadFrameMs", change.loadFrame}});
    }
    const nlohmann::json timings = {{"startToFirstFrameMs", myStartToFirstFrame},
                                    {"frameStepSeconds", 1.0 / 64.0},
                                    {"frames", frames},
                                    {"floor", myFloorFrames},
                                    {"changes", changes}};
    if (!WriteWholeFile(myTimingsFile, timings.dump() + "\n"))
    {
        std::printf("PLAYTHROUGH timings could not be written to %s\n", myTimingsFile.c_str());
    }
}

// The back buffer as a binary PPM picture (what this frame showed).
void Driver::Screenshot(const std::string& aName)
{
    if (myShotsFolder.empty() || Orv::DX11::SwapChain == nullptr)
    {
        return;
    }
    const std::vector<uint8_t> rgba = D3D11Test::ReadBackBuffer(Orv::DX11::SwapChain);
    const Orv::Vector2ui size = Orv::DX11::GetResolution();
    if (rgba.size() != static_cast<size_t>(size.x) * size.y * 4)
    {
        return;
    }
    std::string picture = "P6\n" + std::to_string(size.x) + " " + std::to_string(size.y) + "\n255\n";
    picture.reserve(picture.size() + rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        picture.append(reinterpret_cast<const char*>(&rgba[i]), 3);
    }
    WriteWholeFile(myShotsFolder + "/" + aName + ".ppm", picture);
    // The read-back and the file write (tens of milliseconds of this thread) fall into the next frame's time,
    // which is then the driver's, not the game's.
    mySkipsNextFrame = true;
}

void Driver::ApplyRules()
{
    const char* rules = std::getenv("PLAYTHROUGH_RULES");
    bool on[RULE_COUNT];
    std::fill(std::begin(on), std::end(on), true);
    if (rules != nullptr && !ParseRules(rules, on))
    {
        std::printf("PLAYTHROUGH rules: cannot read \"%s\"; all rules stay on\n", rules);
        std::fill(std::begin(on), std::end(on), true);
    }
    myKeepsBackdrops = on[2];
    myKeepsPictures = on[8];
    Orv::SpriteDrawerTest::SetSkipsClearInstances(on[0]);
    Orv::SpriteDrawerTest::SetKeepsBackdrops(myKeepsBackdrops);
    D3D11Test::SetDepthTestElision(on[1]);
    Orv::SpriteDrawerTest::SetSkipsWhiteTextures(on[3]);
    D3D11Test::SetColorClearDeferral(on[4]);
    Orv::SpriteDrawerTest::SetLeavesOutCovered(on[5]);
    Orv::SpriteDrawerTest::SetLeavesOutOffView(on[6]);
    D3D11Test::SetDrawUploads(on[7]);
    Orv::SpriteDrawerTest::SetKeepsPictures(myKeepsPictures);
    std::printf("PLAYTHROUGH rules: clear %d, depth %d, backdrop %d, white %d, lateclear %d, cover %d, offview %d, "
                "uploads %d, pictures %d\n",
                on[0], on[1], on[2], on[3], on[4], on[5], on[6], on[7], on[8]);
}

bool Driver::TimeFloorFrames()
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    Orv::GraphicsEngine* graphics = engine != nullptr ? engine->GetGraphicsEngine() : nullptr;
    if (graphics == nullptr || engine->GetTextureManager() == nullptr || Orv::DX11::BackBuffer == nullptr ||
        Orv::DX11::SwapChain == nullptr)
    {
        return false;
    }
    Orv::SpriteSharedData shared;
    shared.myColorTexture = engine->GetTextureManager()->GetTexture(FLOOR_TEXTURE, Orv::SrgbMode::ForceSrgb, false);
    if (shared.myColorTexture == nullptr || shared.myColorTexture->IsPlaceholder())
    {
        // The floor would time the missing-texture picture, not the sky's.
        Fail(std::string("the floor's texture ") + FLOOR_TEXTURE + " cannot be loaded");
        return false;
    }
    const Orv::Vector2ui size = Orv::DX11::GetResolution();
    Orv::Sprite2DInstanceData quad;
    quad.myPosition = {static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f};
    quad.mySize = {static_cast<float>(size.x), static_cast<float>(size.y)};
    // Drawn every time: a kept copy would not be the floor's cost.
    Orv::SpriteDrawerTest::SetKeepsBackdrops(false);
    Orv::SpriteDrawerTest::SetKeepsPictures(false);
    Orv::GraphicsStateStack& stack = graphics->GetGraphicsStateStack();
    Orv::SpriteDrawer& drawer = graphics->GetSpriteDrawer();
    Clock::time_point last;
    for (int i = 0; i < FLOOR_BURST; ++i)
    {
        Orv::DX11::BackBuffer->SetAsActiveTarget(Orv::DX11::BackBufferDepth);
        stack.Push();
        stack.SetSamplerState(Orv::SamplerFilter::Bilinear, Orv::SamplerAddressMode::Wrap);
        stack.SetBlendState(Orv::BlendState::AlphaBlend);
        stack.SetDepthStencilState(Orv::DepthStencilState::ReadOnly);
        drawer.my2DQueue.emplace_back(&shared, &quad, 1);
        drawer.DrawQueued2D();
        stack.Pop();
        myInFloorFrame = true;
        Orv::DX11::SwapChain->Present(0, 0);
        myInFloorFrame = false;
        const Clock::time_point now = Clock::now();
        if (i > 0)
        {
            myFloorFrames.push_back(MillisecondsBetween(last, now));
        }
        last = now;
    }
    Orv::SpriteDrawerTest::SetKeepsBackdrops(myKeepsBackdrops);
    Orv::SpriteDrawerTest::SetKeepsPictures(myKeepsPictures);
    return true;
}

Player* Driver::GetPlayer() const
{
    return GameServices::mySceneHandler->FindFirst<Player>();
}

void Driver::OnSceneLoaded(const std::string& aScene)
{
    mySceneOrder.push_back(aScene);
    mySceneFrames = 0;
    std::printf("PLAYTHROUGH scene %s at frame %d\n", aScene.c_str(), myFrame);
    std::fflush(stdout);
    ReleaseAll();
    myWait = 0;
    myStageFrames = 0;
    myMenuKeys = 0;
    myMenuPhase = 0;
    if (myRun >= static_cast<int>(myRuns.size()))
    {
        Fail("a scene was loaded after the last run: " + aScene);
        return;
    }
    const Run& run = myRuns[static_cast<size_t>(myRun)];
    if (aScene == TITLE)
    {
        myStage = Stage::TitleMenu;
    }
    else if (aScene == INTRO)
    {
        myStage = run.watchIntro ? Stage::Waiting : Stage::IntroSkip;
    }
    else if (aScene == MAIN_GAME)
    {
        myStage = Stage::Arrive;
        myRouteDriver.reset();
    }
    else if (aScene == CREDITS)
    {
        myStage = Stage::CreditsSkip;
        ++myRun;
        mySection = 0;
    }
    else
    {
        myStage = Stage::Waiting;
    }
}

bool Driver::PressButton(const std::string& aButton)
{
    Canvas* canvas = nullptr;
    for (Canvas* candidate : gCanvases)
    {
        if (!candidate->IsHidden() && candidate->GetUICanvas() != nullptr && candidate->FindElement(aButton) &&
            !candidate->IsElementHidden(aButton))
        {
            canvas = candidate;
            break;
        }
    }
    if (canvas == nullptr || canvas->GetSelectedElementName().empty())
    {
        return false; // the menu has not opened yet
    }
    if (canvas->GetSelectedElementName() == aButton)
    {
        Tap(VK_RETURN);
        myWait = MENU_STEP_FRAMES;
        myMenuKeys = 0;
        return true;
    }
    if (++myMenuKeys > MAX_MENU_KEYS)
    {
        Fail("the menu selection never reached " + aButton + " (it stays at " + canvas->GetSelectedElementName() + ")");
        return false;
    }
    Tap(VK_DOWN);
    myWait = MENU_STEP_FRAMES;
    return false;
}

void Driver::StepTitle()
{
    const Run& run = myRuns[static_cast<size_t>(myRun)];
    if (mySceneFrames == 60)
    {
        Screenshot("title-" + std::to_string(myRun));
    }
    if (mySceneFrames < 60)
    {
        return;
    }
    if (myMenuPhase == 0 && PressButton("PlayButton"))
    {
        myMenuPhase = 1;
    }
    else if (myMenuPhase == 1 && PressButton(run.hardcore ? "HardcoreButton" : "EasyButton"))
    {
        myMenuPhase = 2;
        myStage = Stage::Waiting;
        std::printf("PLAYTHROUGH title: %s play\n", run.hardcore ? "hardcore" : "easy");
    }
}

void Driver::StartSection()
{
    const Run& run = myRuns[static_cast<size_t>(myRun)];
    const Section& section = run.sections[static_cast<size_t>(mySection)];
    mySectionSteps = 0;
    std::printf("PLAYTHROUGH section %d of run %d: level %d\n", mySection, myRun, section.level);
    if (section.level > 0 && mySection > 0)
    {
        ReleaseAll();
        myRouteDriver.reset();
        myStage = Stage::LevelSelect;
        myMenuPhase = 0;
        myMenuKeys = 0;
    }
}

void Driver::StartRoute(int aFirst)
{
    nlohmann::json report = myReport;
    nlohmann::json& steps = report.at("steps");
    steps.erase(steps.begin(), steps.begin() + aFirst);
    const Section& section = myRuns[static_cast<size_t>(myRun)].sections[static_cast<size_t>(mySection)];
    myRouteDriver = std::make_unique<LevelGen::RouteDriver>(report, 1.0f / 64.0f, section.skipSword);
    myRouteFirst = aFirst;
    myStep = aFirst;
    myStageFrames = 0;
    myStage = Stage::Route;
}

void Driver::EndMove(int aMove)
{
    const RouteStep& step = myRoute[static_cast<size_t>(aMove)];
    const Player* player = GetPlayer();
    const Orv::Vector2<float> at = player->GetPosition();
    const bool offPlan =
        std::fabs(at.x - step.endX) > ARRIVAL_TOLERANCE_X || std::fabs(at.y - step.endY) > ARRIVAL_TOLERANCE_Y;
    std::printf("PLAYTHROUGH move %d (%s) ended at (%.1f, %.1f)%s\n", aMove, step.label.c_str(), at.x, at.y,
                offPlan ? " off the plan" : "");
    if (std::find(myShotSteps.begin(), myShotSteps.end(), aMove) != myShotSteps.end())
    {
        Screenshot("step-" + std::to_string(aMove));
    }
    if (offPlan && step.event.empty())
    {
        Fail("move " + std::to_string(aMove) + " did not end where the route says");
        return;
    }
    myStep = aMove + 1;
    myStageFrames = 0;
    ++mySectionSteps;
    const Run& run = myRuns[static_cast<size_t>(myRun)];
    const Section& section = run.sections[static_cast<size_t>(mySection)];
    const bool sectionDone = (section.steps >= 0 && mySectionSteps >= section.steps) ||
                             (section.untilCheckpoint && player->HasTouchedCheckpoint());
    if (!sectionDone || myStep >= static_cast<int>(myRoute.size()))
    {
        return; // the last move's trigger changes scene
    }
    ++mySection;
    if (mySection < static_cast<int>(run.sections.size()))
    {
        StartSection();
    }
    else if (++myRun >= static_cast<int>(myRuns.size()))
    {
        Finish();
    }
    else
    {
        Fail("a run ended inside the main level with runs left to play");
    }
}

void Driver::StepMainGame()
{
    Player* player = GetPlayer();
    if (player == nullptr)
    {
        Fail("the main level has no player");
        return;
    }
    const PlayerState state = player->GetState();
    if (state == PlayerState::DeadFloor || state == PlayerState::DeadSides || state == PlayerState::DeadRoof)
    {
        Fail("the player died in move " + std::to_string(myStep) + " at (" + std::to_string(player->GetPosition().x) +
             ", " + std::to_string(player->GetPosition().y) + ")");
        return;
    }
    const bool standing = player->GetFloorContact() < 0.0f;
    const bool inSequence = state == PlayerState::ScriptedEventsSword || state == PlayerState::ScriptedEventsBoots ||
                            state == PlayerState::ScriptedEventsKnight;
    switch (myStage)
    {
    case Stage::Arrive: {
        if (!standing || inSequence)
        {
            return;
        }
        const Run& run = myRuns[static_cast<size_t>(myRun)];
        if (mySection == 0 && run.sections[0].level == 0)
        {
            std::printf("PLAYTHROUGH main level: run %d starts at the beginning\n", myRun);
            StartSection();
            StartRoute(0);
            return;
        }
        // A level start drops the player onto the floor below its checkpoint: the move that starts there.
        const Orv::Vector2<float> at = player->GetPosition();
        int best = -1;
        float bestDistance = 0.0f;
        for (size_t i = 0; i < myRoute.size(); ++i)
        {
            const float distance = std::fabs(myRoute[i].startX - at.x) + std::fabs(myRoute[i].startY - at.y);
            if (best < 0 || distance < bestDistance)
            {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        if (best < 0 || bestDistance > LEVEL_START_REACH)
        {
            Fail("the level start is on no move of the route");
            return;
        }
        std::printf("PLAYTHROUGH main level: level start at (%.1f, %.1f), move %d\n", at.x, at.y, best);
        StartRoute(best);
        return;
    }
    case Stage::Route: {
        if (++myStageFrames > 64 * 90)
        {
            Fail("move " + std::to_string(myStep) + " takes longer than 90 s");
            return;
        }
        LevelGen::RouteView view;
        view.x = player->GetPosition().x;
        view.y = player->GetPosition().y;
        view.standing = standing;
        view.inSequence = inSequence;
        view.unlockScreen = player->IsUnlockScreenShown();
        view.credits = GameServices::mySceneHandler->GetCurrentSceneName() == CREDITS;
        for (const LevelGen::RouteKeyEvent& key : myRouteDriver->Frame(view))
        {
            const WPARAM code = key.key == LevelGen::RouteKey::Left    ? VK_LEFT
                                : key.key == LevelGen::RouteKey::Right ? VK_RIGHT
                                : key.key == LevelGen::RouteKey::Jump  ? VK_SPACE
                                                                       : VK_RETURN;
            if (key.down)
            {
                KeyDown(code);
            }
            else
            {
                KeyUp(code);
            }
        }
        if (!myRouteDriver->Stalled().empty())
        {
            Fail("the route stalls: " + myRouteDriver->Stalled());
            return;
        }
        if (myRouteDriver->EndedMove() >= 0)
        {
            EndMove(myRouteFirst + myRouteDriver->EndedMove());
        }
        return;
    }
    case Stage::LevelSelect: {
        const int level = myRuns[static_cast<size_t>(myRun)].sections[static_cast<size_t>(mySection)].level;
        if (myMenuPhase == 0)
        {
            Tap(VK_ESCAPE);
            myWait = MENU_STEP_FRAMES;
            myMenuPhase = 1;
        }
        else if (myMenuPhase == 1 && PressButton("LevelSelectButton"))
        {
            myMenuPhase = 2;
        }
        else if (myMenuPhase == 2 && PressButton("Level" + std::to_string(level) + "Button"))
        {
            myMenuPhase = 3;
            myStage = Stage::Waiting;
        }
        return;
    }
    default:
        return;
    }
}

void Driver::OnPresent()
{
    if (myInFloorFrame)
    {
        return;
    }
    Clock::time_point now = Clock::now();
    if (!myStarted)
    {
        myStarted = true;
        ApplyRules();
        myStartToFirstFrame = MillisecondsBetween(gProgramStart, now);
        std::printf("PLAYTHROUGH first frame after %.1f ms\n", myStartToFirstFrame);
        myPlanLoaded = LoadPlan();
    }
    else if (!mySkipsNextFrame)
    {
        myFrames.push_back({myScene, MillisecondsBetween(myLastPresent, now), Orv::GetDrawCallCounter(),
                            ThreadMilliseconds() - myLastThreadTime});
    }
    mySkipsNextFrame = false;
    const Clock::time_point frameStart = myLastPresent;
    // The floor's bursts are no part of a scene change's times: this frame's present ends the frame, and a burst
    // during a fade moves the change's request on by its length.
    const Clock::time_point presented = now;
    if (!myTimingsFile.empty() && myStage != Stage::Done && myFrame % FLOOR_EVERY == FLOOR_EVERY - 1 &&
        TimeFloorFrames())
    {
        mySkipsNextFrame = true;
        now = Clock::now();
    }
    const Clock::duration burst = now - presented;
    if (myWasChanging && !myChanges.empty())
    {
        myChanges.back().requested += burst;
    }
    myLastPresent = now;
    myLastThreadTime = ThreadMilliseconds();
    ++myFrame;
    // A run cut short (a timeout on a slow machine) still leaves its timings so far.
    if (!myTimingsFile.empty() && myFrame % 512 == 0)
    {
        WriteTimings();
    }
    ++mySceneFrames;
    Win32Test::AdvancePerformanceCounter(TICKS_PER_FRAME);
    SceneHandler* scenes = GameServices::mySceneHandler.get();
    if (scenes == nullptr || myStage == Stage::Done)
    {
        return;
    }
    if (myFrame > myMaxFrames)
    {
        Fail("the playthrough gave up after " + std::to_string(myMaxFrames) + " frames");
        return;
    }
    for (WPARAM key : myTaps)
    {
        KeyUp(key);
    }
    myTaps.clear();

    const bool changing = scenes->IsChangingScene();
    if (changing && !myWasChanging)
    {
        myChanges.push_back({scenes->GetCurrentSceneName(), myFrame, 0, frameStart + burst, 0.0, 0.0});
        ReleaseAll();
    }
    if (myFrame == 1 || (!changing && myWasChanging))
    {
        myScene = scenes->GetCurrentSceneName();
        if (!changing && myWasChanging && !myChanges.empty())
        {
            myChanges.back().requestToFirstFrame = MillisecondsBetween(myChanges.back().requested, now);
            myChanges.back().loadFrame = MillisecondsBetween(frameStart, presented);
            myChanges.back().frames = myFrame - myChanges.back().requestFrame;
            std::printf("PLAYTHROUGH change to %s: %.1f ms from the request (%d frames), load frame %.1f ms\n",
                        myScene.c_str(), myChanges.back().requestToFirstFrame, myChanges.back().frames,
                        myChanges.back().loadFrame);
        }
        if (myPlanLoaded)
        {
            OnSceneLoaded(myScene);
        }
    }
    myWasChanging = changing;
    if (!myPlanLoaded || changing || myStage == Stage::Done)
    {
        return;
    }
    if (myWait > 0)
    {
        --myWait;
        return;
    }
    if (myScene == TITLE && myStage == Stage::TitleMenu)
    {
        StepTitle();
    }
    else if (myScene == INTRO)
    {
        if (mySceneFrames == 200)
        {
            Screenshot("intro-" + std::to_string(myRun));
        }
        if (myStage == Stage::IntroSkip && mySceneFrames > 30)
        {
            // Two presses within the half-second skip window.
            Tap(VK_RETURN);
            myWait = 3;
            if (++myMenuKeys == 2)
            {
                myStage = Stage::Waiting;
            }
        }
    }
    else if (myScene == MAIN_GAME)
    {
        StepMainGame();
    }
    else if (myScene == CREDITS && myStage == Stage::CreditsSkip)
    {
        if (mySceneFrames == 120)
        {
            Screenshot("credits");
        }
        if (mySceneFrames > 150)
        {
            Tap(VK_RETURN);
            myWait = 3;
            if (++myMenuKeys == 2)
            {
                myStage = Stage::Waiting;
            }
        }
    }
    std::fflush(stdout);
}

const bool gInstalled = [] {
    Win32Test::SetManualPerformanceCounter(true);
    // The splash screen switches to full screen, which renders at the screen's size.
    const char* screen = std::getenv("PLAYTHROUGH_SCREEN");
    int width = 320;
    int height = 180;
    if (screen != nullptr)
    {
        std::sscanf(screen, "%dx%d", &width, &height);
    }
    Win32Test::SetScreenSize(width, height);
    D3D11Test::SetPresentObserver([] { gDriver.OnPresent(); });
    return true;
}();
} // namespace
