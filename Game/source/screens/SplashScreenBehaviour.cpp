// The splash screen; see SplashScreenBehaviour.h.
#include "SplashScreenBehaviour.h"

#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "MenuSupport.h"

#include "vesk/UI/UIElementKinds.h"

// Shows the logos one after another, each through a fade in, a hold and a fade out measured on one
// timer that restarts per logo. Init fills the images and hold times as parallel lists sharing one
// index. After the last logo the index stays past the end, so the title is asked for once and
// Update then only runs the animator.
REGISTER_BEHAVIOUR_ROW(14, SplashScreenBehaviour);

namespace
{
// Index into the logo table in Init; it has to follow if the rows there are reordered.
constexpr int ANIMATED_LOGO = 1;
constexpr int ANIMATED_LOGO_FPS = 2;
constexpr int ANIMATED_LOGO_CELL = 512;
} // namespace

void SplashScreenBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                 std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    Menu::SetFullscreen(true);
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    Menu::SetClearColor(Orv::Color(0.0f, 0.0f, 0.0f, 1.0f));
    Menu::LoadCanvas(myCanvas, GetProperty<Orv::StringId>("CanvasName"));

    const struct
    {
        const char* myName;
        float myHold;
    } logos[] = {{"OrvLogo", 1.0f}, {"QuillhornLogo", 1.5f}, {"FMODLogo", 0.5f}};
    for (const auto& logo : logos)
    {
        myLogos.push_back(myCanvas.GetImage(logo.myName));
        myHoldTimes.push_back(logo.myHold);
    }

    // The logo's texture is in its slot once the canvas was primed at load; without it the animator stays empty.
    if (Orv::UIImage* animated = myLogos[ANIMATED_LOGO])
    {
        myAnimator = Animator(&animated->mySpriteInstance, &animated->mySpriteSharedData.myColorTexture,
                              ANIMATED_LOGO_FPS, ANIMATED_LOGO_CELL, {AnimatorClip("Idle", {1, 2}, true, nullptr)});
        myAnimator.Play("Idle");
    }
    // Starts at 1: the first logo gets its tint from the first Update.
    for (size_t i = 1; i < myLogos.size(); ++i)
    {
        Menu::SetTint(myLogos[i], 0.0f);
    }
    // A logo takes two fades plus its hold: 2.5 s, 3.0 s and 2.0 s, about 7.5 s in all.
    myFadeTime = 0.75f;
}

void SplashScreenBehaviour::Update()
{
    myAnimator.Update();
    if (myCurrentLogo >= static_cast<int>(myLogos.size()))
    {
        return;
    }
    myTimer += GameServices::GetDeltaTime();
    const float fade = myFadeTime;
    const float hold = myHoldTimes[static_cast<size_t>(myCurrentLogo)];
    Orv::UIImage* logo = myLogos[static_cast<size_t>(myCurrentLogo)];
    // For a hold of 1.0 s the tint rises until 0.75 s, is left alone until 1.75 s and falls until
    // 2.5 s. The end is tested before the fade out, since a time past the end passes that test
    // too.
    if (myTimer < fade)
    {
        Menu::SetTint(logo, myTimer / fade);
    }
    else if (myTimer > 2.0f * fade + hold)
    {
        // The last fade-out step can stop short of 0; a logo that stayed faintly visible would show through the
        // ones after it.
        Menu::SetTint(logo, 0.0f);
        ++myCurrentLogo;
        if (myCurrentLogo >= static_cast<int>(myLogos.size()))
        {
            Menu::ChangeScene("TitleScene.kvs");
            return;
        }
        myTimer = 0.0f;
        Menu::SetTint(myLogos[static_cast<size_t>(myCurrentLogo)], 0.0f);
    }
    else if (myTimer > hold + fade)
    {
        // With a hold of 1.0 s, a timer of 2.125 s gives 1 - 0.375 / 0.75 = 0.5.
        Menu::SetTint(logo, 1.0f - (myTimer - (hold + fade)) / fade);
    }
}

void SplashScreenBehaviour::Render()
{
    myAnimator.ApplyFrame();
}
