// A talking character: a sprite-sheet animated sprite that types its lines from "NPCS.json" into the one
// dialogue canvas all NPCs share, with a blip per character, a pause after each line and an arrow pointing at
// the speaker. Story events and the player drive NPCs through the static operations below.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Canvas;
class Player;

enum class DialogueState : int
{
    Typing = 0,
    Pausing = 1,
    Ended = 2,
};

class NpcBehaviour : public BehaviourBase
{
public:
    // Reads "NPCS.json" (written with its example entry when missing or empty); its JSON errors propagate.
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;
    ~NpcBehaviour() override;

    // The first registered NPC of exactly that id; null when there is none.
    static NpcBehaviour* FindNpc(std::string aId);
    // Silences the NPC at that index for good (it never starts again by proximity). An index that names no NPC,
    // or an NPC already stopped, is left alone.
    static void StopTalking(int aIndex);
    // The NPC at that index says these lines at its next update wherever the player is, taking the dialogue box
    // from whoever holds it. An index that names no NPC changes nothing.
    static void ForceDialogue(std::vector<std::string> aLines, int aIndex);

    int GetIndex() const { return myIndex; }
    // Callers add clips and play them; with the scripted flag set the dialogue leaves the clip alone.
    Animator* GetAnimator() { return &myAnimator; }
    // Callers move the NPC by writing its translation; the dialogue follows the moved sprite.
    Orv::Sprite3DInstanceData* GetSpriteInstance() { return &mySpriteInstance; }
    void SetScriptedAnimation(bool aIsScripted) { myHasScriptedAnimation = aIsScripted; }
    void SetDisabled(const bool& aIsDisabled) { myIsDisabled = aIsDisabled; }

    // Read by tests and debug views.
    const std::string& GetId() const { return myId; }
    int GetLineIndex() const { return myLineIndex; }
    DialogueState GetDialogueState() const { return myDialogueState; }
    const std::string& GetShownText() const { return myShownText; }
    const std::vector<std::string>& GetDialogues() const { return myDialogues; }
    bool HasNoAnimation() const { return myHasNoAnimation; }
    bool IsDisabled() const { return myIsDisabled; }
    bool HasScriptedAnimation() const { return myHasScriptedAnimation; }
    bool IsStopped() const { return myIsStopped; }
    // The "HardcoreCheckpoint" outside a hardcore run from the start: never registered, updated or drawn.
    bool IsInert() const { return myIsInert; }

    // Test seam: where the player stands, in place of Player::GetPosition, for stand-in players that have no
    // movement of their own.
    static std::function<Orv::Vector2<float>(const Player&)> ourPlayerPositionForTesting;

private:
    // Switches the clip unless the NPC has none or another behaviour animates it.
    void SwitchClip(const char* aClipName);
    float GetDistanceToPlayer() const;
    void StartDialogue();
    void PointArrow();
    void ShowText(const std::vector<std::string>& aLines, int aLineIndex);
    // False when the frame ends without the fade.
    bool StepTyping(const std::vector<std::string>& aLines, int& aLineIndex);
    void StepPausing(const std::vector<std::string>& aLines, const int& aLineIndex);
    void EndDialogue();
    void Fade(float aDeltaTime);

    float myInteractionRadius = 0.0f;
    Orv::Sprite3DInstanceData mySpriteInstance;
    Orv::SpriteSharedData mySpriteSharedData;
    Animator myAnimator;
    std::string myId;
    std::vector<int> myIdleFrames;
    bool myIdleLoop = false;
    std::vector<int> myTalkFrames;
    bool myTalkLoop = false;
    std::vector<std::string> myDialogues;
    float myTextCharTime = 0.0f;
    float myDialoguePauseTime = 0.0f;
    bool myRandomizeDialogueOrder = false;
    int myLineIndex = 0;
    DialogueState myDialogueState = DialogueState::Ended;
    float myTimer = 0.0f;
    std::string myShownText;
    float myFadeSpeed = 3.0f;
    Player* myPlayer = nullptr;
    int myIndex = 0;
    bool myHasNoAnimation = false;
    bool myHardcoreLevelSelected = false;
    bool myIsDisabled = false;
    bool myHasScriptedAnimation = false;
    bool myIsStopped = false;
    // Decided once in Init, so Update and Render never reach the registry code for an unregistered NPC.
    bool myIsInert = false;
    bool myIsRegistered = false;
};

// State shared by every NPC of the scene (main thread only). A slot of the registry is null once its NPC is
// gone before the others (a failed start); indices of the rest stay valid.
extern std::vector<NpcBehaviour*> gNpcRegistry;
extern int gNpcCount;
extern std::unique_ptr<Canvas> gDialogueCanvas;
extern bool gDialogueCanvasCreated;
extern int gActiveNpcIndex;
extern bool gDialogueVisible;
extern bool gForcedDialogueActive;
extern std::vector<std::string> gForcedDialogueLines;
extern int gForcedLineIndex;
extern int gForcedNpcIndex;
