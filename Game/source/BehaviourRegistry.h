// The behaviour registry: scene type names to factories of game behaviours. A fixed table of rows gives every
// type name the game knows and the order they register in; each behaviour fills its own row from its .cpp with
// REGISTER_BEHAVIOUR_ROW, so adding a behaviour touches no central list.
#pragma once

#include "vesk/core/Hash.h"

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

class BehaviourBase;

using BehaviourFactory = std::function<std::unique_ptr<BehaviourBase>()>;

class BehaviourRegistry
{
public:
    struct TypeNameHash
    {
        size_t operator()(const std::string& aName) const { return static_cast<size_t>(Orv::Fnv1a64(aName)); }
    };
    using Map = std::unordered_map<std::string, BehaviourFactory, TypeNameHash>;

    // Created on first use and kept until the process ends; never shrinks.
    static Map& GetInstance();
    // Inserts or replaces the factory under the name.
    static void Register(const std::string& aTypeName, BehaviourFactory aFactory);
    // A new behaviour, or null when the name has no factory (silently: data-only definitions are common).
    static std::unique_ptr<BehaviourBase> Create(const std::string& aTypeName);
};

struct RegisterBehaviourHelper
{
    // Prints "REGISTER: <name>" and registers a factory making a value-initialised T.
    template <class T> static void RegisterBehaviour(const std::string& aTypeName)
    {
        std::cout << "REGISTER: " << aTypeName << std::endl;
        BehaviourRegistry::Register(aTypeName, [] { return std::unique_ptr<BehaviourBase>(new T()); });
    }
};

struct BehaviourRow
{
    int myRow;
    const char* myTypeName;
    const char* myClassName;
};

inline constexpr int BEHAVIOUR_ROW_COUNT = 37;

// Every type name in registration order, with the class that is made for it. Type names are case-sensitive.
inline constexpr BehaviourRow BEHAVIOUR_ROWS[BEHAVIOUR_ROW_COUNT] = {
    {1, "DebugObject", "DebugBehaviour"},
    {2, "AnimationTestObject", "AnimationBehaviourTest"},
    {3, "SpriteCollider", "SpriteWithColliderBehaviour"},
    {4, "Player", "Player"},
    {5, "Flyer", "FlyingEnemy"},
    {6, "Spitter", "SpittingEnemy"},
    {7, "PauseMenu", "PauseMenuBehaviour"},
    {8, "ScriptedEvents", "ObjectScriptedEvents"},
    {9, "Checkpoint", "Checkpoint"},
    {10, "UpgradeSpikeBoots", "UpgradeSpikeBoots"},
    {11, "UpgradeJumpAbility", "UpgradeJumpAbility"},
    {12, "Sprite", "SpriteBehaviour"},
    {13, "TitleScreenLoader", "TitleScreenBehaviour"},
    {14, "SplashScreenLoader", "SplashScreenBehaviour"},
    {15, "BordersLoader", "BordersLoaderBehaviour"},
    {16, "Knight1ScriptedEvent", "Knight"},
    {17, "Knight2ScriptedEvent", "Knight2"},
    {18, "Spikes", "Spikes"},
    {19, "NPCLoader", "NpcBehaviour"},
    {20, "Borders", "BordersBehaviour"},
    {21, "IntroLoader", "IntroBehaviour"},
    {22, "Grumm", "Grumm"},
    {23, "ScriptedEvents3", "ObjectScriptedEvent3"},
    {24, "Gate", "Gate"},
    {25, "ScrollingSprite", "ScrollingSprite"},
    {26, "CreditsPlayer", "CreditsPlayer"},
    {27, "ScrollingCredits", "ScrollingCredits"},
    {28, "SceneloadingCollider", "SceneloadingCollider"},
    {29, "HardcoreOverlay", "HardcoreOverlay"},
    {30, "AnimatedSprite", "AnimatedSpriteBehaviour"},
    {31, "Sky", "SkyBehaviour"},
    {32, "ColliderObjectGateAndPrince", "ColliderObjectGateAndPrince"},
    {33, "tempObjectPrince", "tempPrince"},
    {34, "Particle", "ParticleLoader"},
    {35, "OldPlatformJuice", "OldPlatformJuice"},
    {36, "RainForeground", "RainForeground"},
    {37, "Knight3", "Knight3"},
};

// The registrars the behaviours have put in their rows. Filled during static initialisation; the table itself
// is a function-local static, so the order in which translation units initialise does not matter.
class BehaviourRowTable
{
public:
    using Registrar = void (*)(const std::string& aTypeName);

    // Fills row aRow (1-based). A row outside the table or filled twice is reported and left as it was.
    static bool Add(int aRow, Registrar aRegistrar, const std::type_info& aType);
    // Null for a row that no behaviour filled (or outside the table).
    static Registrar GetRegistrar(int aRow);
    static const std::type_info* GetType(int aRow);
    static int GetFilledCount();
};

// Calls each filled row's registrar with its type name, in row order; rows without a behaviour print nothing.
void RegisterAllBehaviours();

// In a behaviour's .cpp, at namespace scope: REGISTER_BEHAVIOUR_ROW(4, Player);
#define REGISTER_BEHAVIOUR_ROW(aRow, aClass)                                                                           \
    [[maybe_unused]] static const bool ourBehaviourRowRegistered##aRow =                                               \
        BehaviourRowTable::Add(aRow, &RegisterBehaviourHelper::RegisterBehaviour<aClass>, typeid(aClass))
