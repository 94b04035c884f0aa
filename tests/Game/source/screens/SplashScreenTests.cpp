// The splash screen: full screen at once, the three logos' fades, holds and switches on a 1/64 s clock up to the
// title scene, the animated logo's cells, and no logo left faintly visible under the next one.
#include "ScreenLevel.h"

#include "SplashScreenBehaviour.h"

using namespace ScreenTest;

namespace
{
class SplashScreenTest : public ScreenLevelTest
{
protected:
    // The splash scene over a canvas of the given logos; with a sheet, the animated logo shows it, as the
    // priming draw of the canvas leaves its texture in the image's slot.
    void LoadSplash(const std::vector<std::string>& aLogos, Sheet* aSheet = nullptr)
    {
        std::vector<std::string> elements;
        for (const std::string& logo : aLogos)
        {
            elements.push_back(Image(logo));
        }
        myFolder.Write("SplashCanvas.canvas", CanvasJson(elements));
        GameServices::mySceneHandler.reset();
        LoadCanvases();
        if (aSheet != nullptr)
        {
            Logo("QuillhornLogo").mySpriteSharedData.myColorTexture = aSheet->mySlot;
        }
        Place("SplashScreenLoader", "Splash", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"SplashCanvas\""}});
        Load("SplashScene.kvs");
    }
    static Orv::UIImage& Logo(const std::string& aName)
    {
        Orv::UICanvas& canvas =
            *GameServices::myCanvasRegistry->GetCanvas(Orv::StringRegistry::RegisterOrGetString("SplashCanvas"));
        for (Orv::UIElement& element : canvas.myElements)
        {
            if (aName == element.myCommon.myName)
            {
                return std::get<Orv::UIImage>(element.myKind);
            }
        }
        throw std::runtime_error("no logo " + aName);
    }
    static float TintOf(const std::string& aName)
    {
        const Orv::Color tint = Logo(aName).myTint;
        // Colour and alpha fade together.
        EXPECT_TRUE(tint.r == tint.a && tint.g == tint.a && tint.b == tint.a) << aName;
        return tint.a;
    }
};

const std::vector<std::string> LOGOS = {"OrvLogo", "QuillhornLogo", "FMODLogo"};

TEST_F(SplashScreenTest, LogosFadeInHoldAndFadeOutInTurnThenTheTitleComes)
{
    Sheet sheet(1024, 512);
    LoadSplash(LOGOS, &sheet);
    EXPECT_TRUE(Orv::Engine::GetInstance()->IsFullscreen());
    EXPECT_EQ(Orv::Engine::GetInstance()->GetCreateParameters().myClearColor, Orv::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The first logo keeps its authored tint until the first update; the later ones start dark.
    EXPECT_EQ(TintOf("OrvLogo"), 1.0f);
    EXPECT_EQ(TintOf("QuillhornLogo"), 0.0f);
    EXPECT_EQ(TintOf("FMODLogo"), 0.0f);

    // Fade 0.75 s, holds 1.0, 1.5 and 0.5 s; after update n of a logo its timer is n / 64 s.
    struct Row
    {
        int myUpdate;
        int myLogo;
        float myTints[3];
    };
    const Row rows[] = {
        {1, 0, {1.0f / 48.0f, 0.0f, 0.0f}},                                                 // fading in: t / 0.75
        {47, 0, {47.0f / 48.0f, 0.0f, 0.0f}},                                               // the last fade-in step
        {48, 0, {47.0f / 48.0f, 0.0f, 0.0f}},                                               // holding keeps it
        {112, 0, {47.0f / 48.0f, 0.0f, 0.0f}}, {113, 0, {1.0f - 1.0f / 48.0f, 0.0f, 0.0f}}, // fading out after 1.75 s
        {160, 0, {0.0f, 0.0f, 0.0f}},                                                       // 2.5 s: out
        {161, 1, {0.0f, 0.0f, 0.0f}}, // past 2.5 s: the next logo, its timer at 0
        {162, 1, {0.0f, 1.0f / 48.0f, 0.0f}},  {353, 1, {0.0f, 0.0f, 0.0f}}, // 3.0 s for the second logo
        {354, 2, {0.0f, 0.0f, 0.0f}},          {400, 2, {0.0f, 0.0f, 46.0f / 48.0f}},
        {482, 2, {0.0f, 0.0f, 0.0f}},
    };
    const SplashScreenBehaviour& splash = Only<SplashScreenBehaviour>();
    int update = 0;
    for (const Row& row : rows)
    {
        while (update < row.myUpdate)
        {
            Tick();
            ++update;
        }
        SCOPED_TRACE(row.myUpdate);
        EXPECT_EQ(splash.GetCurrentLogo(), row.myLogo);
        for (int logo = 0; logo < 3; ++logo)
        {
            EXPECT_FLOAT_EQ(TintOf(LOGOS[static_cast<size_t>(logo)]), row.myTints[logo]) << LOGOS[logo];
        }
        EXPECT_EQ(SceneName(), "SplashScene.kvs");
    }
    Tick();
    EXPECT_EQ(SceneName(), "TitleScene.kvs");
}

TEST_F(SplashScreenTest, TheSecondLogoShowsBothCellsOfItsSheetTwiceASecond)
{
    Sheet sheet(1024, 512);
    LoadSplash(LOGOS, &sheet);
    const Orv::Vector4<float> left{0.0f, 0.0f, 0.5f, 1.0f};
    const Orv::Vector4<float> right{0.5f, 0.0f, 1.0f, 1.0f};
    const Orv::Sprite2DInstanceData& instance = Logo("QuillhornLogo").mySpriteInstance;
    const std::pair<int, Orv::Vector4<float>> rows[] = {{1, left}, {31, left}, {32, right}, {63, right}, {64, left}};
    int update = 0;
    for (const auto& [at, rect] : rows)
    {
        while (update < at)
        {
            Tick();
            ++update;
        }
        EXPECT_EQ(instance.myUVRect, rect) << "update " << at;
    }
}

TEST_F(SplashScreenTest, ALongFrameLeavesNoLogoFaintlyVisibleUnderTheNext)
{
    // At 3/32 s a frame the last fade-out step of the first logo stops at 1 - (2.4375 - 1.75) / 0.75.
    myStep = 3.0f / 32.0f;
    LoadSplash(LOGOS);
    Ticks(26);
    EXPECT_FLOAT_EQ(TintOf("OrvLogo"), 1.0f / 12.0f);
    Tick();
    EXPECT_EQ(Only<SplashScreenBehaviour>().GetCurrentLogo(), 1);
    EXPECT_EQ(TintOf("OrvLogo"), 0.0f);
}

TEST_F(SplashScreenTest, MissingLogosKeepTheTimesOfTheOthers)
{
    LoadSplash({"OrvLogo", "QuillhornLogo"});
    const SplashScreenBehaviour& splash = Only<SplashScreenBehaviour>();
    ASSERT_EQ(splash.GetLogos().size(), 3u);
    EXPECT_EQ(splash.GetLogos()[2], nullptr);
    Ticks(482);
    EXPECT_EQ(SceneName(), "SplashScene.kvs");
    Tick();
    EXPECT_EQ(SceneName(), "TitleScene.kvs");

    // Without its canvas the splash waits as long and then goes on.
    GameServices::mySceneHandler.reset();
    Place("SplashScreenLoader", "Splash", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"NoSuchCanvas\""}});
    EXPECT_NE(Load("SplashScene.kvs").find("Failed to load canvas: NoSuchCanvas\n"), std::string::npos);
    Ticks(482);
    EXPECT_EQ(SceneName(), "SplashScene.kvs");
    Tick();
    EXPECT_EQ(SceneName(), "TitleScene.kvs");
}
} // namespace
