// The intro; see IntroBehaviour.h.
#include "IntroBehaviour.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"

#include "vesk/UI/UIElementKinds.h"

#include <string>

// Reveals the slides by raising the alpha of one more image per beat, leaving the earlier ones as
// they are. Update asks the skip prompt first, so a skip wins over a slide change due in the same
// frame. Both the skip and the end of the last slide lead to the main game.
REGISTER_BEHAVIOUR_ROW(21, IntroBehaviour);

namespace
{
constexpr int SLIDE_COUNT = 5;
constexpr float SLIDE_TIME = 2.5f;
constexpr float PROMPT_FADE_RATE = 5.0f;
const char* MAIN_GAME_SCENE = "MainGame.kvs";
} // namespace

void IntroBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                          std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    Menu::SetClearColor(Orv::Color(0.0f, 0.0f, 0.0f, 1.0f));
    Menu::LoadCanvas(myCanvas, GetProperty<Orv::StringId>("CanvasName"));
    for (int i = 0; i < SLIDE_COUNT; ++i)
    {
        mySlides.push_back(myCanvas.GetImage("Frame" + std::to_string(i)));
    }
    mySkip.myPrompt = myCanvas.GetText("SkipPromptText");
    mySkip.myFadeRate = PROMPT_FADE_RATE;
    // Starts at 1: slide 0 keeps the alpha its canvas gave it and is the one seen first.
    for (int i = 1; i < SLIDE_COUNT; ++i)
    {
        Menu::SetAlpha(mySlides[static_cast<size_t>(i)], 0.0f);
    }
    Menu::SetAlpha(mySkip.myPrompt, 0.0f);
    mySkip.myWindow = 0.5f;
}

void IntroBehaviour::Update()
{
    if (mySkip.Update())
    {
        Menu::ChangeScene(MAIN_GAME_SCENE);
        // Stopped on the skip path alone; when the slides run out the sound is left as it is.
        AudioManager::GetInstance()->Stop(SOUND_TRANSITION, true);
        return;
    }
    // Once the index has reached 5 the slides are done, and Update does nothing more than listen
    // for a skip.
    if (myCurrentSlide >= SLIDE_COUNT)
    {
        return;
    }
    mySlideTimer += GameServices::GetDeltaTime();
    if (mySlideTimer <= SLIDE_TIME)
    {
        return;
    }
    ++myCurrentSlide;
    // The fifth slide has its full time too: the index reaches 5 after five beats, about 12.5 s
    // in.
    if (myCurrentSlide >= SLIDE_COUNT)
    {
        Menu::ChangeScene(MAIN_GAME_SCENE);
        return;
    }
    // The overshoot is kept, so the slides keep to the 2.5 s beat whatever the frame times.
    mySlideTimer -= SLIDE_TIME;
    Menu::SetAlpha(mySlides[static_cast<size_t>(myCurrentSlide)], 1.0f);
}
