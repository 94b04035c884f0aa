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

REGISTER_BEHAVIOUR_ROW(19, NpcBehaviour);

std::vector<NpcBehaviour*> gNpcRegistry;
int gNpcCount = 0;
std::unique_ptr<Canvas> gDialogueCanvas;
bool gDialogueCanvasCreated = false;
int gActiveNpcIndex = -1;
bool gDialogueVisible = false;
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

// A box of an element in the canvas's reference pixels: its horizontal centre, top edge and size.
struct ElementBox
{
    float myCentreX = 0.0f;
    float myTop = 0.0f;
    Orv::Vector2<float> mySize{0.0f, 0.0f};

    static ElementBox Of(const Orv::UIElementCommonData& aCommon)
    {
        // The pivot runs from -1 to +1 across the box: x +1 is the left edge, y +1 the bottom edge.
        ElementBox box;
        box.mySize = aCommon.mySize;
        box.myCentreX = aCommon.myPosition.x + 0.5f * aCommon.myPivot.x * aCommon.mySize.x;
        box.myTop = aCommon.myPosition.y + (0.5f + 0.5f * aCommon.myPivot.y) * aCommon.mySize.y;
        return box;
    }

    void ApplyTo(Orv::UIElementCommonData& aCommon) const
    {
        aCommon.mySize = mySize;
        aCommon.myPosition.x = myCentreX - 0.5f * aCommon.myPivot.x * mySize.x;
        aCommon.myPosition.y = myTop - (0.5f + 0.5f * aCommon.myPivot.y) * mySize.y;
    }
};

// The dialogue canvas's three elements, looked up once when the canvas is made; any of them may be missing.
// The boxes are the authored ones: the largest the text and its background are given.
struct DialogueElements
{
    Orv::UIText* myText = nullptr;
    Orv::UIImage* myBackground = nullptr;
    Orv::UIImage* myArrow = nullptr;
    Orv::UIElement* myTextElement = nullptr;
    Orv::UIElement* myBackgroundElement = nullptr;
    Orv::UIElement* myArrowElement = nullptr;
    ElementBox myTextBox;
    ElementBox myBackgroundBox;
    ElementBox myArrowBox;
    // The whole line the box was last sized for.
    std::string mySizedLine;
};
DialogueElements gElements;

// A measured width and a box that the draw wraps into again must agree; the slack keeps a rounding of the
// scaled advances from breaking a line that was measured to fit.
constexpr float TEXT_BOX_SLACK = 1.0f;

Orv::UIElement* FindElement(const char* aName)
{
    Canvas::Entry* entry = gDialogueCanvas->FindElement(aName);
    return entry != nullptr ? entry->myElement : nullptr;
}

void CreateDialogueCanvas()
{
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
    gElements.myTextElement = gElements.myText != nullptr ? FindElement("Text") : nullptr;
    gElements.myBackgroundElement = gElements.myBackground != nullptr ? FindElement("TextBackground") : nullptr;
    gElements.myArrowElement = gElements.myArrow != nullptr ? FindElement("TextArrow") : nullptr;
    if (gElements.myTextElement != nullptr)
    {
        gElements.myTextBox = ElementBox::Of(gElements.myTextElement->myCommon);
    }
    if (gElements.myBackgroundElement != nullptr)
    {
        gElements.myBackgroundBox = ElementBox::Of(gElements.myBackgroundElement->myCommon);
    }
    if (gElements.myArrowElement != nullptr)
    {
        gElements.myArrowBox = ElementBox::Of(gElements.myArrowElement->myCommon);
    }
}

// Fits the text's box to the whole line as it will be wrapped, and the background around it with the margins
// the canvas gives it; the arrow keeps its place under the background's bottom edge. Never larger than the
// authored boxes, so a line that fills them is laid out as before.
void SizeBoxToLine(const std::string& aLine)
{
    if (gElements.myTextElement == nullptr || aLine.empty() || aLine == gElements.mySizedLine)
    {
        return;
    }
    gElements.mySizedLine = aLine;
    const ElementBox& authored = gElements.myTextBox;
    const Orv::Vector2<float> block = gElements.myText->MeasureBlock(aLine, authored.mySize.x, authored.mySize.y);
    ElementBox text = authored;
    text.mySize = {std::min(block.x + TEXT_BOX_SLACK, authored.mySize.x),
                   std::min(block.y + TEXT_BOX_SLACK, authored.mySize.y)};
    text.ApplyTo(gElements.myTextElement->myCommon);
    if (gElements.myBackgroundElement == nullptr)
    {
        return;
    }
    const ElementBox& frame = gElements.myBackgroundBox;
    ElementBox background = frame;
    background.mySize = frame.mySize - authored.mySize + text.mySize;
    // The text keeps its authored offset from the background's centre and top.
    background.myCentreX = text.myCentreX + (frame.myCentreX - authored.myCentreX);
    background.myTop = text.myTop + (frame.myTop - authored.myTop);
    background.ApplyTo(gElements.myBackgroundElement->myCommon);
    if (gElements.myArrowElement != nullptr)
    {
        const float authoredBottom = frame.myTop - frame.mySize.y;
        const float bottom = background.myTop - background.mySize.y;
        // Only its height: the arrow's x follows the NPC, and its width is mirrored toward it.
        Orv::UIElementCommonData& arrow = gElements.myArrowElement->myCommon;
        const float top = gElements.myArrowBox.myTop + (bottom - authoredBottom);
        arrow.myPosition.y = top - (0.5f + 0.5f * arrow.myPivot.y) * arrow.mySize.y;
    }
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

// The whole line goes into the box, of which the typed part is drawn: the box is sized and the lines are placed
// from the complete line, so nothing moves while it types.
void WriteText(const std::string& aLine, size_t aTyped)
{
    if (gElements.myText == nullptr)
    {
        return;
    }
    // The element's buffer keeps 127 characters; longer lines are typed in full but shown cut.
    std::snprintf(gElements.myText->myText, Orv::UIText::TEXT_SIZE, "%s", aLine.c_str());
    gElements.myText->myTextObject.SetText(gElements.myText->myText);
    gElements.myText->myRevealCount = static_cast<int32_t>(std::min<size_t>(aTyped, Orv::UIText::TEXT_SIZE));
    SizeBoxToLine(gElements.myText->myText);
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
    if (myId == HARDCORE_CHECKPOINT_ID && (!gHardcoreMode || myHardcoreLevelSelected))
    {
        myIsInert = true;
        return;
    }
    myInteractionRadius = GetProperty<float>("interactionRadius");
    myLineIndex = 0;
    mySpriteInstance = GetSpriteInstanceData("sprite");
    mySpriteSharedData = GetSpriteSharedData("sprite");

    myIndex = gNpcCount++;
    gNpcRegistry.push_back(this);
    myIsRegistered = true;

    const std::filesystem::path npcFile = FindGameFile("NPCS.json");
    const nlohmann::json document = LoadNpcDocument(npcFile);
    NpcData data;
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
        myAnimator = Animator(&mySpriteInstance, &mySpriteSharedData.myColorTexture, fps, size, std::move(clips));
        myAnimator.Play("Idle");
    }
    myDialogueState = DialogueState::Ended;
    myFadeSpeed = 3.0f;

    if (!gDialogueCanvasCreated)
    {
        CreateDialogueCanvas();
        SetBoxAlpha(0.0f);
        WriteText(myShownText, myShownText.size());
    }
    gActiveNpcIndex = -1;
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
    if (myPlayer == nullptr)
    {
        return;
    }

    if (gActiveNpcIndex == -1 && (!gForcedDialogueActive || myIndex == gForcedNpcIndex))
    {
        const bool forcedStart =
            gForcedDialogueActive && gForcedLineIndex < static_cast<int>(gForcedDialogueLines.size());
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

    const bool forced = gForcedDialogueActive;
    const std::vector<std::string>& lines = forced ? gForcedDialogueLines : myDialogues;
    int& lineIndex = forced ? gForcedLineIndex : myLineIndex;
    ShowText(lines, lineIndex);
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
        x = Orv::FMath::Clamp(x, -halfWidth, halfWidth);
    }
    Orv::UIElementCommonData& arrow = gElements.myArrowElement->myCommon;
    // The screen offset is in render pixels, the element position in the canvas's reference pixels: converted,
    // the arrow points at the NPC at any window size, not only at the reference resolution.
    const Orv::Vector2<int> reference = gDialogueCanvas->GetUICanvas() != nullptr
                                            ? gDialogueCanvas->GetUICanvas()->myReferenceResolution
                                            : Orv::Vector2<int>{1920, 1080};
    const float scale = Orv::ComputeUILayout(arrow, reference, GameServices::GetIntResolution()).myScaleX;
    arrow.myPosition.x = scale > 0.0f ? x / scale : x;
    if ((arrow.mySize.x > 0.0f && screen.x < 0.0f) || (arrow.mySize.x < 0.0f && screen.x > 0.0f))
    {
        arrow.mySize.x = -arrow.mySize.x;
    }
}

void NpcBehaviour::ShowText(const std::vector<std::string>& aLines, int aLineIndex)
{
    // While a line types, the box holds all of it; once it is done the typed text is the whole line.
    const bool typing =
        myDialogueState == DialogueState::Typing && aLineIndex >= 0 && aLineIndex < static_cast<int>(aLines.size());
    const std::string* line = typing ? &aLines[static_cast<size_t>(aLineIndex)] : &myShownText;
    if (line->compare(0, myShownText.size(), myShownText) != 0)
    {
        line = &myShownText;
    }
    WriteText(*line, myShownText.size());
}

bool NpcBehaviour::StepTyping(const std::vector<std::string>& aLines, int& aLineIndex)
{
    if (aLineIndex >= static_cast<int>(aLines.size()))
    {
        myDialogueState = DialogueState::Pausing;
        return false;
    }
    if (myTimer <= myTextCharTime)
    {
        return true;
    }
    const std::string& line = aLines[static_cast<size_t>(aLineIndex)];
    if (myShownText.size() >= line.size())
    {
        myDialogueState = DialogueState::Pausing;
        aLineIndex += 1;
        myTimer = 0.0f;
        SwitchClip("Idle");
        return false;
    }
    myShownText.push_back(line[myShownText.size()]);
    AudioManager::GetInstance()->Play(SOUND_TALKING, false);
    myTimer = 0.0f;
    return true;
}

void NpcBehaviour::StepPausing(const std::vector<std::string>& aLines, const int& aLineIndex)
{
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
    gForcedDialogueActive = false;
}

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
        if (myDialogueState == DialogueState::Ended)
        {
            gActiveNpcIndex = -1;
        }
        return;
    }
    const float t = aDeltaTime * myFadeSpeed;
    SetBoxAlpha(a + (target - a) * t);
}

void NpcBehaviour::Render()
{
    if (myIsDisabled || myIsInert || myHasNoAnimation)
    {
        return;
    }
    myAnimator.ApplyFrame();
    if (mySceneObject != nullptr)
    {
        TintByHeight(mySpriteInstance, mySceneObject->translation.y);
    }
    QueueWorldSprite(mySpriteSharedData, &mySpriteInstance);
}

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
    gActiveNpcIndex = -1;
    gForcedLineIndex = 0;
    gForcedDialogueActive = true;
    gDialogueVisible = true;
}
