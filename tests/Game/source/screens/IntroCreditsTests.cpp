// The intro's slides and its skip rule, the credits walk and scroll (from the top on every viewing) and the
// hardcore overlay's counters.
#include "ScreenLevel.h"

#include "CreditsPlayer.h"
#include "HardcoreOverlay.h"
#include "IntroBehaviour.h"
#include "ScrollingCredits.h"

#include <cmath>

using namespace ScreenTest;

namespace
{
class IntroCreditsTest : public ScreenLevelTest
{
protected:
    void LoadIntro()
    {
        myFolder.Write("IntroCanvas.canvas", CanvasJson({Image("Frame0"), Image("Frame1"), Image("Frame2"),
                                                         Image("Frame3"), Image("Frame4"), Text("SkipPromptText")}));
        Place("IntroLoader", "Intro", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"IntroCanvas\""}});
        LoadFresh("IntroScene.kvs");
    }
    void LoadCredits(float aPlayerX, float aMoveSpeed, float aScrollSpeed)
    {
        myFolder.Write("CreditsCanvas.canvas", CanvasJson({Image("Credits1", -600.0f), Image("Credits2", -1200.0f),
                                                           Text("SkipPromptText", -1, "[1, 1, 1, 0.5]")}));
        Place("CreditsPlayer", "Walker", aPlayerX, 50.0f,
              {SpriteProp("sprite", "Sheets/Walk.tga", 128.0f, 128.0f),
               {"MoveSpeed", "Float", std::to_string(aMoveSpeed)}});
        Place("ScrollingCredits", "Scroll", 0.0f, 0.0f, {{"Speed", "Float", std::to_string(aScrollSpeed)}});
        LoadFresh("CreditsScene.kvs");
    }
    static Orv::UICanvas& CanvasNamed(const char* aName)
    {
        return *GameServices::myCanvasRegistry->GetCanvas(Orv::StringRegistry::RegisterOrGetString(aName));
    }
    static Orv::UIElement& ElementOf(const char* aCanvas, const std::string& aName)
    {
        for (Orv::UIElement& element : CanvasNamed(aCanvas).myElements)
        {
            if (aName == element.myCommon.myName)
            {
                return element;
            }
        }
        throw std::runtime_error("no element " + aName);
    }
    static float SlideAlpha(int aSlide)
    {
        return std::get<Orv::UIImage>(ElementOf("IntroCanvas", "Frame" + std::to_string(aSlide)).myKind).myTint.a;
    }
    static float PromptAlpha(const char* aCanvas)
    {
        return std::get<Orv::UIText>(ElementOf(aCanvas, "SkipPromptText").myKind).myTint.a;
    }
    static float CreditsY(const char* aName) { return ElementOf("CreditsCanvas", aName).myCommon.myPosition.y; }
};

TEST_F(IntroCreditsTest, SlidesFollowEveryTwoAndAHalfSecondsThenTheMainGame)
{
    LoadIntro();
    EXPECT_EQ(GameServices::myEngine, nullptr);
    EXPECT_EQ(Orv::Engine::GetInstance()->GetCreateParameters().myClearColor, Orv::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(SlideAlpha(0), 1.0f);
    for (int slide = 1; slide < 5; ++slide)
    {
        EXPECT_EQ(SlideAlpha(slide), 0.0f);
    }
    EXPECT_EQ(PromptAlpha("IntroCanvas"), 0.0f);

    // The overshoot past 2.5 s is kept: at 1/64 s the slides change at updates 161, 321, 481 and 641.
    int update = 0;
    for (int slide = 1; slide < 5; ++slide)
    {
        const int at = 1 + 160 * slide;
        Ticks(at - 1 - update);
        EXPECT_EQ(SlideAlpha(slide), 0.0f) << slide;
        Tick();
        update = at;
        EXPECT_EQ(Only<IntroBehaviour>().GetCurrentSlide(), slide);
        EXPECT_EQ(SlideAlpha(slide), 1.0f);
        // Earlier slides stay underneath.
        EXPECT_EQ(SlideAlpha(slide - 1), 1.0f);
    }
    Ticks(801 - 1 - update);
    EXPECT_EQ(SceneName(), "IntroScene.kvs");
    Tick();
    EXPECT_EQ(SceneName(), "MainGame.kvs");
}

TEST_F(IntroCreditsTest, TwoPressesWithinHalfASecondSkipTheIntro)
{
    // Gaps between a first and a second press, in frames of 1/64 s: under 0.5 s skips, 0.5 s or more is a new
    // first press that shows the prompt again.
    const struct
    {
        int myGapFrames;
        bool mySkips;
    } cases[] = {{16, true}, {31, true}, {32, false}, {48, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.myGapFrames);
        LoadIntro();
        Tick();
        mySounds.clear();
        Tick({{WM_KEYDOWN, 'K', 0}});
        EXPECT_EQ(PromptAlpha("IntroCanvas"), 1.0f);
        Tick({{WM_KEYUP, 'K', 0}});
        Ticks(c.myGapFrames - 2);
        if (c.myGapFrames > 32)
        {
            // Past the window the prompt fades by (1 - 5 x dt) each frame.
            EXPECT_FLOAT_EQ(PromptAlpha("IntroCanvas"), std::pow(1.0f - 5.0f * FRAME, c.myGapFrames - 33));
        }
        Tick({{WM_KEYDOWN, 'K', 0}});
        EXPECT_EQ(SceneName(), c.mySkips ? "MainGame.kvs" : "IntroScene.kvs");
        const std::vector<Sound> stopsTheTransition = {{Kind::Stop, 19, true}};
        EXPECT_EQ(TakeSounds(), c.mySkips ? stopsTheTransition : std::vector<Sound>());
        if (!c.mySkips)
        {
            EXPECT_EQ(PromptAlpha("IntroCanvas"), 1.0f);
        }
        Tick({{WM_KEYUP, 'K', 0}});
    }

    // With the clock stopped, the second press is always within the window.
    LoadIntro();
    Tick();
    Orv::Engine::GetInstance()->SetTimeScale(0.0f);
    Key('K');
    Ticks(100);
    EXPECT_EQ(SceneName(), "IntroScene.kvs");
    Key('K');
    EXPECT_EQ(SceneName(), "MainGame.kvs");
}

TEST_F(IntroCreditsTest, TheCreditsFigureWalksToTheEndWithTheCameraHeld)
{
    GameServices::myCamera->GetTransform().SetTranslation({300.0f, 75.0f, -900.0f});
    // 64 units a second at 1/64 s: one unit per update from x 3000.
    LoadCredits(3000.0f, 64.0f, 0.0f);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Play, 20, false}}));
    const Orv::Matrix4x4& camera = GameServices::myCamera->GetTransform();
    EXPECT_EQ(camera.GetTranslation(), Orv::Vector3<float>(0.0f, 75.0f, -2125.0f));
    const CreditsPlayer& walker = Only<CreditsPlayer>();

    // The end test reads the x from before the step: 3145 is passed after update 146, the change comes at 147.
    Ticks(146);
    EXPECT_EQ(walker.GetSprite().myTransform.GetTranslation(), Orv::Vector3<float>(3146.0f, 50.0f, 0.0f));
    EXPECT_EQ(SceneName(), "CreditsScene.kvs");
    GameServices::myCamera->GetTransform().SetTranslation({10.0f, 80.0f, 0.0f});
    Tick();
    EXPECT_EQ(SceneName(), "TitleScene.kvs");
    EXPECT_EQ(camera.GetTranslation(), Orv::Vector3<float>(0.0f, 80.0f, -2125.0f));
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Stop, 20, false}}));
}

TEST_F(IntroCreditsTest, TheCreditsScrollFromTheTopOnEveryViewingAndTwoPressesSkipThem)
{
    // Canvases are loaded once for the whole run: the second viewing meets the elements the first one moved.
    LoadCredits(0.0f, 0.0f, 64.0f);
    for (int viewing = 1; viewing <= 2; ++viewing)
    {
        SCOPED_TRACE(viewing);
        if (viewing == 2)
        {
            testing::internal::CaptureStdout();
            GameServices::mySceneHandler->LoadScene("CreditsScene.kvs");
            testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(CreditsY("Credits1"), -600.0f);
        EXPECT_EQ(CreditsY("Credits2"), -1200.0f);
        Ticks(10);
        EXPECT_EQ(CreditsY("Credits1"), -590.0f);
        EXPECT_EQ(CreditsY("Credits2"), -1190.0f);
    }
    // The prompt kept its authored alpha until the first update of the first viewing and has faded since.
    EXPECT_FLOAT_EQ(PromptAlpha("CreditsCanvas"), 0.5f * std::pow(1.0f - 2.0f * FRAME, 20));
    mySounds.clear();
    Key(' ');
    EXPECT_EQ(PromptAlpha("CreditsCanvas"), 1.0f);
    Key(' ');
    EXPECT_EQ(SceneName(), "TitleScene.kvs");
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Stop, 20, false}}));
}

TEST_F(IntroCreditsTest, TheHardcoreOverlayCountsDeathsAndPlayTime)
{
    myFolder.Write("HardcoreOverlayCanvas.canvas", CanvasJson({Text("DeathCounterText"), Text("TimeText")}));
    // The scene handler adds the frame time to the play time first; a frame of 0 s keeps the values set here.
    myStep = 0.0f;
    const struct
    {
        float myPlayTime;
        const char* myText;
    } cases[] = {{0.0f, "Playtime: 0 h 0 m 0.00 s"},
                 {3725.5f, "Playtime: 1 h 2 m 5.50 s"},
                 // The seconds are rounded after the minutes were floored.
                 {59.999f, "Playtime: 0 h 0 m 60.00 s"}};
    gHardcoreMode = true;
    Place("HardcoreOverlay", "Overlay", 0.0f, 0.0f);
    LoadFresh("MainGame.kvs");
    const auto text = [](const char* aName) -> const char* {
        return std::get<Orv::UIText>(ElementOf("HardcoreOverlayCanvas", aName).myKind).myText;
    };
    for (const auto& c : cases)
    {
        gDeathCount = 7;
        gPlayTime = c.myPlayTime;
        Tick();
        EXPECT_STREQ(text("DeathCounterText"), "Deaths: 7");
        EXPECT_STREQ(text("TimeText"), c.myText);
    }

    // Outside hardcore mode nothing is loaded or written; in hardcore mode without its canvas nothing breaks.
    gHardcoreMode = false;
    Place("HardcoreOverlay", "Overlay", 0.0f, 0.0f);
    EXPECT_EQ(LoadFresh("MainGame.kvs").find("HardcoreOverlayCanvas"), std::string::npos);
    gDeathCount = 9;
    Tick();
    EXPECT_STREQ(text("DeathCounterText"), "authored");
    std::remove((myFolder.GetPath() / "HardcoreOverlayCanvas.canvas").c_str());
    gHardcoreMode = true;
    Place("HardcoreOverlay", "Overlay", 0.0f, 0.0f);
    EXPECT_NE(LoadFresh("MainGame.kvs").find("Failed to load canvas: HardcoreOverlayCanvas\n"), std::string::npos);
    Tick();
}
} // namespace
