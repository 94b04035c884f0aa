// NPCs and their dialogue; see NpcBehaviour.h.
#include "NpcBehaviour.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "Canvas.h"
#include "GameFiles.h"
#include "GameServices.h"
#include "NpcFile.h"
#include "Player.h"
#include "SceneHandler.h"
#include "SoundIds.h"
#include "WorldSprites.h"
#include "YLevelColors.h"

#include "vesk/Math/FMath.h"
#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIElement.h"
#include "vesk/UI/UILayout.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

// Lets all NPCs of a scene share one dialogue box. Each registered NPC has an index, and
// gActiveNpcIndex names the one that owns the box, with -1 for nobody. Update lets an NPC claim a
// free box, then types its lines letter by letter, pauses after each and finally fades the box
// out, which frees it. Lines come from the NPC's own list or from ForceDialogue, which takes the
// box from its owner. The last registered NPC to be destroyed resets the shared state.
REGISTER_BEHAVIOUR_ROW(19, NpcBehaviour);

// An NPC's index is its place in this list, so a destroyed NPC leaves a null entry instead of
// moving the others up.
std::vector<NpcBehaviour*> gNpcRegistry;
int gNpcCount = 0;
std::unique_ptr<Canvas> gDialogueCanvas;
bool gDialogueCanvasCreated = false;
int gActiveNpcIndex = -1;
// This is what Fade aims for, not what is on screen: the box stays visible for a while after the
// flag is lowered.
bool gDialogueVisible = false;
// While this is raised, only the NPC at gForcedNpcIndex may claim the box.
bool gForcedDialogueActive = false;
std::vector<std::string> gForcedDialogueLines;
int gForcedLineIndex = 0;
int gForcedNpcIndex = 0;

std::function<Orv::Vector2<float>(const Player&)> NpcBehaviour::ourPlayerPositionForTesting;

namespace
{
const char* HARDCORE_CHECKPOINT_ID = "HardcoreCheckpoint";
// Below this alpha a fading box counts as gone and its owner lets it go.
constexpr float FADED_OUT_ALPHA = 0.05f;

// The dialogue canvas's three elements, looked up once when the canvas is made; any of them may be missing.
struct DialogueElements
{
    Orv::UIText* myText = nullptr;
    Orv::UIImage* myBackground = nullptr;
    Orv::UIImage* myArrow = nullptr;
    Orv::UIElement* myArrowElement = nullptr;
};
// These pointers lead into gDialogueCanvas and must be cleared whenever it is destroyed.
DialogueElements gElements;

void CreateDialogueCanvas()
{
    // Raised before loading, so a failed load is not tried again by every further NPC; the box
    // then simply has no elements.
    gDialogueCanvasCreated = true;
    gDialogueCanvas = std::make_unique<Canvas>();
    if (GameServices::myCanvasRegistry != nullptr)
    {
        gDialogueCanvas->Load(Orv::StringRegistry::RegisterOrGetString("DialogueCanvas"),
                              *GameServices::myCanvasRegistry);
    }
    else
    {
        std::printf("Failed to load canvas: %s\n", "DialogueCanvas");
    }
    gDialogueCanvas->SetHidden(false);
    gElements.myText = gDialogueCanvas->GetText("Text");
    gElements.myBackground = gDialogueCanvas->GetImage("TextBackground");
    gElements.myArrow = gDialogueCanvas->GetImage("TextArrow");
    Canvas::Entry* arrow = gElements.myArrow != nullptr ? gDialogueCanvas->FindElement("TextArrow") : nullptr;
    gElements.myArrowElement = arrow != nullptr ? arrow->myElement : nullptr;
}

void SetBoxAlpha(float aAlpha)
{
    if (gElements.myText != nullptr)
    {
        gElements.myText->myTint.a = aAlpha;
    }
    if (gElements.myBackground != nullptr)
    {
        gElements.myBackground->myTint.a = aAlpha;
    }
    if (gElements.myArrow != nullptr)
    {
        gElements.myArrow->myTint.a = aAlpha;
    }
}

void WriteText(const std::string& aText)
{
    if (gElements.myText == nullptr)
    {
        return;
    }
    // The element's buffer keeps 127 characters; longer lines are typed in full but shown cut.
    std::snprintf(gElements.myText->myText, Orv::UIText::TEXT_SIZE, "%s", aText.c_str());
    gElements.myText->myTextObject.SetText(gElements.myText->myText);
}

// The NPCs are gone: the next scene's start over from index 0 with a fresh box.
void ResetSharedState()
{
    gNpcRegistry.clear();
    gNpcCount = 0;
    gActiveNpcIndex = -1;
    gForcedDialogueActive = false;
    gDialogueCanvas.reset();
    gDialogueCanvasCreated = false;
    gElements = {};
}

// Gives null for an index out of range as well as for a destroyed NPC: with three entries, -1 and
// 3 are both refused.
NpcBehaviour* GetRegistered(int aIndex)
{
    if (aIndex < 0 || aIndex >= static_cast<int>(gNpcRegistry.size()))
    {
        return nullptr;
    }
    return gNpcRegistry[static_cast<size_t>(aIndex)];
}
} // namespace

void NpcBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                        std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    myId = GetProperty<Orv::StringId>("id").GetString();
    myHardcoreLevelSelected = gHardcoreMode && gSelectedLevel > 0;
    // This checkpoint takes part only in a hardcore run without a selected level. Otherwise it
    // returns before it is registered, so it gets no index, FindNpc cannot find it, and the
    // destructor leaves the shared state alone.
    if (myId == HARDCORE_CHECKPOINT_ID && (!gHardcoreMode || myHardcoreLevelSelected))
    {
        myIsInert = true;
        return;
    }
    myInteractionRadius = GetProperty<float>("interactionRadius");
    myLineIndex = 0;
    mySpriteInstance = GetSpriteInstanceData("sprite");
    mySpriteSharedData = GetSpriteSharedData("sprite");

    // The counter and the list grow together, which keeps myIndex equal to the place in the list.
    myIndex = gNpcCount++;
    gNpcRegistry.push_back(this);
    myIsRegistered = true;

    const std::filesystem::path npcFile = FindGameFile("NPCS.json");
    const nlohmann::json document = LoadNpcDocument(npcFile);
    NpcData data;
    // A missing entry is reported but does not stop the start: the NPC stays registered with the
    // defaults of NpcData.
    if (!FindNpcData(document, myId, data))
    {
        Orv::ReportOnce(npcFile.string() + ": no entry has the \"NpcID\" \"" + myId + "\" of the NPC \"" +
                        GetObjectNameForMessages() + "\"; it has no lines and no animation");
    }
    myTextCharTime = data.myTextCharTime;
    myDialoguePauseTime = data.myDialoguePauseTime;
    myRandomizeDialogueOrder = data.myRandomizeDialogueOrder;
    myDialogues = std::move(data.myDialogues);
    myIdleFrames = std::move(data.myIdleFrames);
    myIdleLoop = data.myIdleLoop;
    myTalkFrames = std::move(data.myTalkFrames);
    myTalkLoop = data.myTalkLoop;

    const int size = GetProperty<int>("size");
    const int fps = GetProperty<int>("fps");
    // A cell size of 0 or less has no cells to show: the NPC is invisible but still talks.
    myHasNoAnimation = myIdleFrames.empty() || myTalkFrames.empty() || size <= 0;
    if (!myHasNoAnimation)
    {
        std::vector<AnimatorClip> clips;
        clips.emplace_back("Idle", myIdleFrames, myIdleLoop, nullptr);
        clips.emplace_back("Talking", myTalkFrames, myTalkLoop, nullptr);
        // The animator is given the addresses of this NPC's own sprite members, so those must be
        // filled before this and stay where they are.
        myAnimator = Animator(&mySpriteInstance, &mySpriteSharedData.myColorTexture, fps, size, std::move(clips));
        myAnimator.Play("Idle");
    }
    myDialogueState = DialogueState::Ended;
    myFadeSpeed = 3.0f;

    // The first NPC of the scene makes the box, invisible and empty; the others find the flag
    // raised and share it.
    if (!gDialogueCanvasCreated)
    {
        CreateDialogueCanvas();
        SetBoxAlpha(0.0f);
        WriteText(myShownText);
    }
    gActiveNpcIndex = -1;
    // A disabled NPC is still registered and can be found by id, but Update and Render leave it
    // out.
    myIsDisabled = GetProperty<bool>("disabled");
}

NpcBehaviour::~NpcBehaviour()
{
    if (!myIsRegistered)
    {
        return;
    }
    if (GetRegistered(myIndex) == this)
    {
        gNpcRegistry[static_cast<size_t>(myIndex)] = nullptr;
    }
    // Only the last NPC to go takes the shared state with it: one whose start failed leaves the others theirs.
    if (std::all_of(gNpcRegistry.begin(), gNpcRegistry.end(), [](NpcBehaviour* aNpc) { return aNpc == nullptr; }))
    {
        ResetSharedState();
    }
}

void NpcBehaviour::SwitchClip(const char* aClipName)
{
    // A scripted clip, such as a walk or a hit, has priority: dialogue goes on without touching
    // the animation.
    if (!myHasNoAnimation && !myHasScriptedAnimation)
    {
        myAnimator.Play(aClipName);
    }
}

float NpcBehaviour::GetDistanceToPlayer() const
{
    const Orv::Vector2<float> player =
        ourPlayerPositionForTesting ? ourPlayerPositionForTesting(*myPlayer) : myPlayer->GetPosition();
    const Orv::Vector3<float> position = mySpriteInstance.myTransform.GetTranslation();
    const float dx = player.x - position.x;
    const float dy = player.y - position.y;
    // Only x and y count, not depth: offsets of 3 and 4 give a distance of 5.
    return std::sqrt(dx * dx + dy * dy);
}

void NpcBehaviour::Update()
{
    if (myIsDisabled || myIsInert)
    {
        return;
    }
    std::cout << "NPC" << myId << myIsDisabled << std::endl;
    if (!myHasNoAnimation)
    {
        myAnimator.Update();
    }
    if (myPlayer == nullptr && GameServices::mySceneHandler != nullptr)
    {
        myPlayer = GameServices::mySceneHandler->FindFirst<Player>();
    }
    // Without a player the NPC is still animated but does not talk.
    if (myPlayer == nullptr)
    {
        return;
    }

    if (gActiveNpcIndex == -1 && (!gForcedDialogueActive || myIndex == gForcedNpcIndex))
    {
        // Forced lines need neither the player nearby nor lines of the NPC's own left to say.
        const bool forcedStart =
            gForcedDialogueActive && gForcedLineIndex < static_cast<int>(gForcedDialogueLines.size());
        // myLineIndex is kept between talks, so an NPC goes on where it stopped and stays silent
        // once all its lines are said.
        if (forcedStart ||
            (GetDistanceToPlayer() < myInteractionRadius && myLineIndex < static_cast<int>(myDialogues.size())))
        {
            StartDialogue();
        }
    }
    if (gActiveNpcIndex != myIndex)
    {
        return;
    }

    const float deltaTime = GameServices::GetDeltaTime();
    PointArrow();
    myTimer += deltaTime;
    // Shows the text as the last update left it, so a letter typed below appears one frame later.
    ShowText();

    const bool forced = gForcedDialogueActive;
    const std::vector<std::string>& lines = forced ? gForcedDialogueLines : myDialogues;
    // A reference, so that StepTyping advances the counter of the list in use and a forced talk
    // leaves the NPC's own progress alone.
    int& lineIndex = forced ? gForcedLineIndex : myLineIndex;
    // A stopped NPC types no more lines of its own but still reaches Fade, which it needs to
    // release the box. Forced lines play even on a stopped NPC.
    if (!(myIsStopped && !forced))
    {
        switch (myDialogueState)
        {
        case DialogueState::Typing:
            if (!StepTyping(lines, lineIndex))
            {
                return;
            }
            break;
        case DialogueState::Pausing:
            StepPausing(lines, lineIndex);
            break;
        case DialogueState::Ended:
            break;
        }
    }
    Fade(deltaTime);
}

void NpcBehaviour::StartDialogue()
{
    gDialogueVisible = true;
    myDialogueState = DialogueState::Typing;
    SwitchClip("Talking");
    myTimer = 0.0f;
    myShownText.clear();
    gActiveNpcIndex = myIndex;
}

void NpcBehaviour::PointArrow()
{
    if (gElements.myArrowElement == nullptr)
    {
        return;
    }
    const Orv::Vector2<float> resolution = GameServices::GetResolution();
    // A point the projection rejects counts as the screen centre.
    Orv::Vector2<float> screen{0.0f, 0.0f};
    if (GameServices::myCamera != nullptr)
    {
        GameServices::myCamera->ProjectToScreen(mySpriteInstance.myTransform.GetTranslation(), screen, resolution);
    }
    float x = screen.x;
    if (gElements.myBackground != nullptr)
    {
        // The background's drawn width, in render pixels, from its last draw.
        const float halfWidth = gElements.myBackground->mySpriteInstance.mySize.x / 2.0f;
        // Keeps the arrow within the box when the NPC is further out: with a half width of 300, an
        // offset of 450 becomes 300.
        x = Orv::FMath::Clamp(x, -halfWidth, halfWidth);
    }
    Orv::UIElementCommonData& arrow = gElements.myArrowElement->myCommon;
    // The screen offset is in render pixels, the element position in the canvas's reference pixels: converted,
    // the arrow points at the NPC at any window size, not only at the reference resolution.
    const Orv::Vector2<int> reference = gDialogueCanvas->GetUICanvas() != nullptr
                                            ? gDialogueCanvas->GetUICanvas()->myReferenceResolution
                                            : Orv::Vector2<int>{1920, 1080};
    const float scale = Orv::ComputeUILayout(arrow, reference, GameServices::GetIntResolution()).myScaleX;
    // At a scale of 0.5, an offset of 100 render pixels becomes 200 reference pixels. A scale of 0
    // would divide by zero, so the offset is then used as it is.
    arrow.myPosition.x = scale > 0.0f ? x / scale : x;
    // The sign of the width tells which way the arrow is mirrored; it flips only when it disagrees
    // with the NPC's side, and an NPC exactly in the middle leaves it alone.
    if ((arrow.mySize.x > 0.0f && screen.x < 0.0f) || (arrow.mySize.x < 0.0f && screen.x > 0.0f))
    {
        arrow.mySize.x = -arrow.mySize.x;
    }
}

void NpcBehaviour::ShowText()
{
    WriteText(myShownText);
}

// Returns false when it switches to pausing, on which Update ends the frame without fading.
bool NpcBehaviour::StepTyping(const std::vector<std::string>& aLines, int& aLineIndex)
{
    if (aLineIndex >= static_cast<int>(aLines.size()))
    {
        myDialogueState = DialogueState::Pausing;
        return false;
    }
    // At most one letter is added per update, as the timer restarts from 0: with 0.03 s per letter
    // and frames of 0.02 s, a letter comes every second frame.
    if (myTimer <= myTextCharTime)
    {
        return true;
    }
    const std::string& line = aLines[static_cast<size_t>(aLineIndex)];
    if (myShownText.size() >= line.size())
    {
        myDialogueState = DialogueState::Pausing;
        // The index moves on as soon as a line is complete, so during the pause it already points
        // to the next line, and a player who leaves now hears that one on return.
        aLineIndex += 1;
        myTimer = 0.0f;
        SwitchClip("Idle");
        return false;
    }
    // The shown text is the beginning of the line, so its length is the place of the next letter:
    // after "AG" of "AGH!", place 2 gives "H".
    myShownText.push_back(line[myShownText.size()]);
    AudioManager::GetInstance()->Play(SOUND_TALKING, false);
    myTimer = 0.0f;
    return true;
}

void NpcBehaviour::StepPausing(const std::vector<std::string>& aLines, const int& aLineIndex)
{
    // Leaving is checked only in the pause, so a line once begun is typed to its end. Forced lines
    // ignore the distance.
    if (!gForcedDialogueActive && GetDistanceToPlayer() > myInteractionRadius)
    {
        gDialogueVisible = false;
        EndDialogue();
        return;
    }
    if (myTimer < myDialoguePauseTime)
    {
        return;
    }
    if (aLineIndex < static_cast<int>(aLines.size()))
    {
        myDialogueState = DialogueState::Typing;
        SwitchClip("Talking");
        myTimer = 0.0f;
        myShownText.clear();
        return;
    }
    EndDialogue();
    gDialogueVisible = false;
    // Lets the other NPCs claim the box again once it has faded out.
    gForcedDialogueActive = false;
}

// Clears the text but keeps the box: gActiveNpcIndex stays until Fade has finished, so no other
// NPC starts in a half-faded box.
void NpcBehaviour::EndDialogue()
{
    myDialogueState = DialogueState::Ended;
    SwitchClip("Idle");
    myTimer = 0.0f;
    myShownText.clear();
}

void NpcBehaviour::Fade(float aDeltaTime)
{
    // The box's alpha lives in the tints; a missing element takes the other's, and without both the box
    // counts as faded out.
    const float text = gElements.myText != nullptr ? gElements.myText->myTint.a : -1.0f;
    // No tint is expected below 0, so -1 marks a missing element: without the text and with a
    // background at 0.4, both values become 0.4.
    const float background = gElements.myBackground != nullptr ? gElements.myBackground->myTint.a : -1.0f;
    const float a = text >= 0.0f ? text : std::max(background, 0.0f);
    const float b = background >= 0.0f ? background : a;
    float target = 0.0f;
    if (gDialogueVisible)
    {
        if (a == 1.0f && b == 1.0f)
        {
            return;
        }
        target = 1.0f;
    }
    else if (a <= FADED_OUT_ALPHA && b <= FADED_OUT_ALPHA)
    {
        // The fade approaches 0 without reaching it; the faint trace left would stay on screen as a ghost box.
        if (a > 0.0f || b > 0.0f)
        {
            SetBoxAlpha(0.0f);
        }
        // A stopped owner has nothing more to say: its box is let go like an ended one.
        if (myIsStopped && !gForcedDialogueActive)
        {
            myDialogueState = DialogueState::Ended;
        }
        // An owner that is still typing or pausing keeps the box even while it is invisible.
        if (myDialogueState == DialogueState::Ended)
        {
            gActiveNpcIndex = -1;
        }
        return;
    }
    const float t = aDeltaTime * myFadeSpeed;
    // Moves a share of the remaining way each frame: at 0.02 s and speed 3 the share is 0.06, so
    // 0.5 rises to 0.53 on the way to 1.
    SetBoxAlpha(a + (target - a) * t);
}

void NpcBehaviour::Render()
{
    if (myIsDisabled || myIsInert || myHasNoAnimation)
    {
        return;
    }
    // The frame must be applied before the sprite is queued, so that the current picture is the
    // one drawn.
    myAnimator.ApplyFrame();
    if (mySceneObject != nullptr)
    {
        TintByHeight(mySpriteInstance, mySceneObject->translation.y);
    }
    QueueWorldSprite(mySpriteSharedData, &mySpriteInstance);
}

// The first NPC registered under an id wins; null means that none is registered or that it has
// been destroyed.
NpcBehaviour* NpcBehaviour::FindNpc(std::string aId)
{
    for (NpcBehaviour* npc : gNpcRegistry)
    {
        if (npc != nullptr && npc->myId == aId)
        {
            return npc;
        }
    }
    return nullptr;
}

void NpcBehaviour::StopTalking(int aIndex)
{
    NpcBehaviour* npc = GetRegistered(aIndex);
    if (npc == nullptr || npc->myIsStopped)
    {
        return;
    }
    // Puts the index past the end of any list shorter than this, so the NPC no longer starts a
    // talk of its own.
    npc->myLineIndex = 999;
    npc->myIsStopped = true;
    npc->SwitchClip("Idle");
    // Only the box's owner, or nobody, hides it: the player stops the knight wherever it stands, and another
    // NPC's dialogue running at that moment would otherwise vanish mid-line while that NPC goes on typing it.
    if (gActiveNpcIndex == aIndex || gActiveNpcIndex == -1)
    {
        gDialogueVisible = false;
    }
}

void NpcBehaviour::ForceDialogue(std::vector<std::string> aLines, int aIndex)
{
    if (GetRegistered(aIndex) == nullptr)
    {
        return;
    }
    gForcedDialogueLines = std::move(aLines);
    gForcedNpcIndex = aIndex;
    // Takes the box from its owner even in the middle of a line. That NPC's line index has not
    // moved on yet, so it can type the line again from the start after the forced talk.
    gActiveNpcIndex = -1;
    gForcedLineIndex = 0;
    gForcedDialogueActive = true;
    gDialogueVisible = true;
}
