// The second knight's bounce pad; see Knight2.h.
#include "Knight2.h"

#include "Animator.h"
#include "BehaviourRegistry.h"
#include "NpcBehaviour.h"
#include "PlayerContact.h"

REGISTER_BEHAVIOUR_ROW(17, Knight2);

namespace
{
constexpr CollisionLayer KNIGHT_BOUNCE_LAYER = 14;
} // namespace

void Knight2::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                   std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitTrigger(aProperties, std::move(aSceneObject), "SpriteKnight", KNIGHT_BOUNCE_LAYER, 0.5f);
}

void Knight2::Update()
{
    CheckCollisionWithPlayer();
}

void Knight2::CheckCollisionWithPlayer()
{
    if (!TouchesPlayer(myCollider))
    {
        return;
    }
    if (myNpc == nullptr)
    {
        myNpc = NpcBehaviour::FindNpc("NpcKnight");
    }
    if (myNpc == nullptr)
    {
        return;
    }
    // The line first, then the clip: the NPC's start leaves a scripted clip alone whichever updates first.
    NpcBehaviour::ForceDialogue({"AGH!"}, myNpc->GetIndex());
    myNpcAnimator = myNpc->GetAnimator();
    if (!myHasAddedHitClip)
    {
        // Bound to the NPC, which owns the clip: the end goes back to idle on the NPC itself.
        NpcBehaviour* npc = myNpc;
        myNpcAnimator->AddClip(AnimatorClip("Hit", {5, 6, 7, 8}, false, [npc] {
            npc->GetAnimator()->Play("Idle");
            npc->SetScriptedAnimation(false);
        }));
        myHasAddedHitClip = true;
    }
    myNpc->SetScriptedAnimation(true);
    myNpcAnimator->Play("Hit");
}
