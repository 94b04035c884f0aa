// What the game's code reads from its data, written down by hand from the behaviours' Init code and the
// canvas look-ups, independently of the content it checks: property names and the types the code reads them
// as, canvas and element names with the kinds the code asks for, the files opened by name, and the cells the
// animators play on each sheet.
#pragma once

#include <string>
#include <vector>

namespace ContentCheck
{
struct PropertyRead
{
    const char* myDefinition;
    const char* myProperty;
    const char* myType; // a property type's display name
};

inline const std::vector<PropertyRead> PROPERTY_READS = {
    {"DebugObject", "Speed", "Float"},
    {"DebugObject", "Model", "Model"},
    {"AnimationTestObject", "AtlasPath", "StringId"},
    {"AnimationTestObject", "ModelPath", "StringId"},
    {"AnimationTestObject", "AnimationClip", "Animation Clip"},
    {"SpriteCollider", "Sprite", "Sprite"},
    {"Player", "sizeSpriteX", "Float"},
    {"Player", "sizeSpriteY", "Float"},
    {"Player", "moveSpeed", "Float"},
    {"Player", "minMaxJumpAngle", "Float2"},
    {"Player", "minMaxJumpForce", "Float2"},
    {"Player", "maxJumpHoldTime", "Float"},
    {"Player", "bounceFrictionVelocityMultiplier", "Float"},
    {"Player", "cellingBounceMultiplier", "Float"},
    {"Player", "jumpDiagonalForceMultiplier", "Float"},
    {"Player", "canJump", "Bool"},
    {"Player", "gravityForce", "Float"},
    {"Player", "maxGravityForce", "Float"},
    {"Player", "deathDistance", "Float"},
    {"Player", "sprite", "Sprite"},
    {"Player", "spriteScriptedEventsOne", "Sprite"},
    {"Player", "sprite2", "Sprite"},
    {"Player", "sprite3", "Sprite"},
    {"Player", "sprite4", "Sprite"},
    {"Flyer", "FlySpeed", "Float"},
    {"Flyer", "Range", "Float"},
    {"Flyer", "Right Direction", "Bool"},
    {"Flyer", "IsStatic", "Bool"},
    {"Flyer", "sprite", "Sprite"},
    {"Spitter", "SpitterSprite", "Sprite"},
    {"Spitter", "ProjectileSprite", "Sprite"},
    {"Spitter", "ProjectileSpeed", "Float"},
    {"Spitter", "IsRight", "Bool"},
    {"Spitter", "VicinityPosition", "Float3"},
    {"Spitter", "VicinitySize", "Float2"},
    {"PauseMenu", "CanvasName", "StringId"},
    {"ScriptedEvents", "SpriteScriptedEvents", "Sprite"},
    {"Checkpoint", "HardcoreCheckpoint", "Bool"},
    {"Checkpoint", "Sprite", "Sprite"},
    {"Checkpoint", "LevelPosition", "Int"},
    {"UpgradeSpikeBoots", "Sprite", "Sprite"},
    {"UpgradeJumpAbility", "Sprite", "Sprite"},
    {"Sprite", "sprite", "Sprite"},
    {"TitleScreenLoader", "CanvasName", "StringId"},
    {"SplashScreenLoader", "CanvasName", "StringId"},
    {"Knight1ScriptedEvent", "SpriteWithSword", "Sprite"},
    {"Knight1ScriptedEvent", "SpriteWithoutSword", "Sprite"},
    {"Knight2ScriptedEvent", "SpriteKnight", "Sprite"},
    {"Spikes", "SpikeSprite", "Sprite"},
    {"NPCLoader", "id", "StringId"},
    {"NPCLoader", "interactionRadius", "Float"},
    {"NPCLoader", "sprite", "Sprite"},
    {"NPCLoader", "size", "Int"},
    {"NPCLoader", "fps", "Int"},
    {"NPCLoader", "disabled", "Bool"},
    {"Borders", "Sprite", "Sprite"},
    {"Borders", "Depth", "Float"},
    {"Borders", "Margin", "Float"},
    {"IntroLoader", "CanvasName", "StringId"},
    {"Grumm", "SpriteGrumm", "Sprite"},
    {"Grumm", "Sprite2Grumm", "Sprite"},
    {"ScriptedEvents3", "SpriteScriptedEvents3", "Sprite"},
    {"Gate", "SpriteGate", "Sprite"},
    {"Gate", "SpriteGate2", "Sprite"},
    {"ScrollingSprite", "sprite", "Sprite"},
    {"ScrollingSprite", "ScrollSpeed", "Float"},
    {"CreditsPlayer", "sprite", "Sprite"},
    {"CreditsPlayer", "MoveSpeed", "Float"},
    {"ScrollingCredits", "Speed", "Float"},
    {"SceneloadingCollider", "Size", "Float2"},
    {"AnimatedSprite", "SpriteSheet", "Sprite"},
    {"AnimatedSprite", "FPS", "Int"},
    {"AnimatedSprite", "CellSize", "Float2"},
    {"AnimatedSprite", "FrameCount", "Int"},
    {"Sky", "Day1Sprite", "Sprite"},
    {"Sky", "Day2Sprite", "Sprite"},
    {"Sky", "NightSprite", "Sprite"},
    {"Sky", "Z", "Float"},
    {"Sky", "Width", "Float"},
    {"Sky", "NightTransitionY", "Float"},
    {"Sky", "Day2TransitionY", "Float"},
    {"ColliderObjectGateAndPrince", "SpriteObject", "Sprite"},
    {"tempObjectPrince", "SpritePrince", "Sprite"},
    {"Particle", "ParticleName", "StringId"},
    {"Particle", "isRainParticle", "Bool"},
    {"OldPlatformJuice", "RockSpawnYOffset", "Float3"},
    {"OldPlatformJuice", "TriggerSize", "Float2"},
    {"RainForeground", "FPS", "Int"},
    {"RainForeground", "CellSize", "Float2"},
    {"RainForeground", "FrameCount", "Int"},
    {"RainForeground", "Tint", "Color"},
    {"RainForeground", "GridSize", "Float2"},
    {"RainForeground", "SpriteSheet", "Sprite"},
    {"RainForeground", "SpriteTint", "Sprite"},
    {"RainForeground", "RainFullscreenTint", "Color"},
};

// Definitions whose behaviours read no property at all.
inline const std::vector<const char*> DEFINITIONS_WITHOUT_PROPERTIES = {"BordersLoader", "HardcoreOverlay", "Knight3"};

// The property that names a canvas, and the canvas its default must name.
struct CanvasNameRead
{
    const char* myDefinition;
    const char* myCanvas;
};
inline const std::vector<CanvasNameRead> CANVAS_NAME_READS = {
    {"PauseMenu", "PauseMenuCanvas"},
    {"TitleScreenLoader", "TitleCanvas"},
    {"SplashScreenLoader", "SplashCanvas"},
    {"IntroLoader", "IntroCanvas"},
};

// "Any" where the code only finds the element, hides it or moves it.
struct ElementRead
{
    const char* myCanvas;
    const char* myElement;
    const char* myKind;
};
inline const std::vector<ElementRead> ELEMENT_READS = {
    {"SceneTransitionCanvas", "SceneTransitionImage", "Image"},
    {"CursorCanvas", "CursorImage", "Image"},
    {"SplashCanvas", "OrvLogo", "Image"},
    {"SplashCanvas", "QuillhornLogo", "Image"},
    {"SplashCanvas", "FMODLogo", "Image"},
    {"DeathLineCanvas", "DeathlineLeft", "Any"},
    {"DeathLineCanvas", "DeathlineRight", "Any"},
    {"DialogueCanvas", "Text", "Text"},
    {"DialogueCanvas", "TextBackground", "Image"},
    {"DialogueCanvas", "TextArrow", "Image"},
    {"ScriptedEventSkipPrompt", "SkipPromptText", "Text"},
    {"HardcoreOverlayCanvas", "DeathCounterText", "Text"},
    {"HardcoreOverlayCanvas", "TimeText", "Text"},
    {"IntroCanvas", "Frame0", "Image"},
    {"IntroCanvas", "Frame1", "Image"},
    {"IntroCanvas", "Frame2", "Image"},
    {"IntroCanvas", "Frame3", "Image"},
    {"IntroCanvas", "Frame4", "Image"},
    {"IntroCanvas", "SkipPromptText", "Text"},
    {"CreditsCanvas", "Credits1", "Any"},
    {"CreditsCanvas", "Credits2", "Any"},
    {"CreditsCanvas", "SkipPromptText", "Text"},
    {"TitleCanvas", "MainMenu", "Any"},
    {"TitleCanvas", "PlaymodeMenu", "Any"},
    {"TitleCanvas", "SettingsMenu", "Any"},
    {"TitleCanvas", "LevelSelectMenu", "Any"},
    {"TitleCanvas", "CreditsMenu", "Any"},
    {"TitleCanvas", "PlayButton", "Button"},
    {"TitleCanvas", "LevelSelectButton", "Button"},
    {"TitleCanvas", "SettingsButton", "Button"},
    {"TitleCanvas", "CreditsButton", "Button"},
    {"TitleCanvas", "QuitButton", "Button"},
    {"TitleCanvas", "EasyButton", "Button"},
    {"TitleCanvas", "HardcoreButton", "Button"},
    {"TitleCanvas", "BackButtonSettings", "Button"},
    {"TitleCanvas", "BackButtonLevelSelect", "Button"},
    {"TitleCanvas", "BackButtonCredits", "Button"},
    {"TitleCanvas", "Level1Button", "Button"},
    {"TitleCanvas", "Level2Button", "Button"},
    {"TitleCanvas", "Level3Button", "Button"},
    {"TitleCanvas", "FullscreenToggle", "Toggle"},
    {"TitleCanvas", "MasterVolumeSlider", "Slider"},
    {"TitleCanvas", "MusicVolumeSlider", "Slider"},
    {"TitleCanvas", "SfxVolumeSlider", "Slider"},
    {"PauseMenuCanvas", "MainMenu", "Any"},
    {"PauseMenuCanvas", "SettingsMenu", "Any"},
    {"PauseMenuCanvas", "LevelSelectMenu", "Any"},
    {"PauseMenuCanvas", "ResumeButton", "Button"},
    {"PauseMenuCanvas", "SettingsButton", "Button"},
    {"PauseMenuCanvas", "LevelSelectButton", "Button"},
    {"PauseMenuCanvas", "TitlescreenButton", "Button"},
    {"PauseMenuCanvas", "QuitButton", "Button"},
    {"PauseMenuCanvas", "BackButtonSettings", "Button"},
    {"PauseMenuCanvas", "BackButtonLevelSelect", "Button"},
    {"PauseMenuCanvas", "Level1Button", "Button"},
    {"PauseMenuCanvas", "Level2Button", "Button"},
    {"PauseMenuCanvas", "Level3Button", "Button"},
    {"PauseMenuCanvas", "FullscreenToggle", "Toggle"},
    {"PauseMenuCanvas", "MasterVolumeSlider", "Slider"},
    {"PauseMenuCanvas", "MusicVolumeSlider", "Slider"},
    {"PauseMenuCanvas", "SfxVolumeSlider", "Slider"},
    {"PauseMenuCanvas", "LevelSelectedIndicator", "Any"},
    {"PauseMenuCanvas", "CurrentLevelText", "Text"},
    {"PauseMenuCanvas", "LevelselectDisabledText", "Text"},
};

// Canvases loaded by a fixed name whose elements the code never looks at.
inline const std::vector<const char*> CANVASES_WITHOUT_ELEMENT_READS = {"MiniSkirtUnlockedScreen",
                                                                        "SpikeBootsUnlockedScreen"};

// A sub-menu: the element whose hide flag opens and closes it, the element the menu selects on entering it,
// the elements that must sit in it (a pressable element outside it could be pressed while it is closed), and
// whether it must be authored hidden (the menu's Init does not hide it) or shown.
struct SubMenu
{
    const char* myCanvas;
    const char* myGroup;
    const char* myEntry;
    std::vector<const char*> myMembers;
    enum class Authored { Hidden, Shown, Either } myAuthored;
};
inline const std::vector<SubMenu> SUB_MENUS = {
    {"TitleCanvas", "MainMenu", "PlayButton",
     {"PlayButton", "LevelSelectButton", "SettingsButton", "CreditsButton", "QuitButton"}, SubMenu::Authored::Shown},
    {"TitleCanvas", "PlaymodeMenu", "EasyButton", {"EasyButton", "HardcoreButton"}, SubMenu::Authored::Either},
    {"TitleCanvas", "SettingsMenu", "BackButtonSettings",
     {"FullscreenToggle", "MasterVolumeSlider", "MusicVolumeSlider", "SfxVolumeSlider", "BackButtonSettings"},
     SubMenu::Authored::Hidden},
    {"TitleCanvas", "LevelSelectMenu", "BackButtonLevelSelect",
     {"Level1Button", "Level2Button", "Level3Button", "BackButtonLevelSelect"}, SubMenu::Authored::Either},
    {"TitleCanvas", "CreditsMenu", "BackButtonCredits", {"BackButtonCredits"}, SubMenu::Authored::Hidden},
    {"PauseMenuCanvas", "MainMenu", "ResumeButton",
     {"ResumeButton", "SettingsButton", "LevelSelectButton", "TitlescreenButton", "QuitButton"},
     SubMenu::Authored::Either},
    {"PauseMenuCanvas", "SettingsMenu", "BackButtonSettings",
     {"FullscreenToggle", "MasterVolumeSlider", "MusicVolumeSlider", "SfxVolumeSlider", "BackButtonSettings"},
     SubMenu::Authored::Hidden},
    {"PauseMenuCanvas", "LevelSelectMenu", "BackButtonLevelSelect",
     {"Level1Button", "Level2Button", "Level3Button", "BackButtonLevelSelect", "LevelSelectedIndicator"},
     SubMenu::Authored::Either},
};

// Sort bands of the two canvases drawn over everything: every other canvas stays below the fade.
inline constexpr int TRANSITION_ORDER = 1000;
inline constexpr int CURSOR_ORDER = 2000;
// A text's glyphs sort after its element's order, one step each.
inline constexpr int MAX_GLYPHS = 127;

// Files the code opens by name below the game folder.
inline const std::vector<const char*> SCENES_LOADED_BY_NAME = {"SplashScene.kvs", "TitleScene.kvs", "IntroScene.kvs",
                                                               "MainGame.kvs", "CreditsScene.kvs"};
inline const std::vector<const char*> EMITTERS_LOADED_BY_NAME = {"LandParticle.kvp", "CheckpointBreak.kvp",
                                                                 "PlatformDust.kvp", "PlatformRockParticle.kvp"};
// NPC ids the story and the player address by name.
inline const std::vector<const char*> NPC_IDS_ADDRESSED = {"NpcKnight", "NpcShitKnight", "HardcoreCheckpoint"};

// The cells an animator plays on the sheet of a sprite property, and the cell size it cuts the sheet into.
struct SheetUse
{
    const char* myDefinition;
    const char* myProperty;
    int myCellWidth;
    int myCellHeight;
    std::vector<int> myCells; // 1-based
};

std::vector<int> CellRange(int aFirst, int aLast);
std::vector<int> JoinCells(std::initializer_list<std::vector<int>> aParts);

// Every clip of the player plays on whichever of its five sheets is current.
inline std::vector<int> PlayerCells()
{
    return JoinCells({CellRange(1, 14), CellRange(17, 37), CellRange(41, 47)});
}

inline const std::vector<SheetUse> SHEET_USES = {
    {"Player", "sprite", 128, 128, PlayerCells()},
    {"Player", "spriteScriptedEventsOne", 128, 128, PlayerCells()},
    {"Player", "sprite2", 128, 128, PlayerCells()},
    {"Player", "sprite3", 128, 128, PlayerCells()},
    {"Player", "sprite4", 128, 128, PlayerCells()},
    {"CreditsPlayer", "sprite", 128, 128, CellRange(9, 14)},
    {"Flyer", "sprite", 256, 128, JoinCells({CellRange(1, 7), CellRange(9, 15)})},
    {"Spitter", "SpitterSprite", 128, 256, CellRange(1, 23)},
    {"Spitter", "ProjectileSprite", 128, 128, CellRange(1, 4)},
    {"Checkpoint", "Sprite", 128, 128, JoinCells({CellRange(1, 5), CellRange(9, 16), CellRange(17, 24)})},
    {"tempObjectPrince", "SpritePrince", 256, 256, JoinCells({CellRange(1, 3), CellRange(5, 7), CellRange(9, 14)})},
};
// The splash's animated logo: two square frames of 512 pixels.
inline constexpr const char* ANIMATED_LOGO_CANVAS = "SplashCanvas";
inline constexpr const char* ANIMATED_LOGO = "QuillhornLogo";
inline constexpr int ANIMATED_LOGO_CELL = 512;
// Clips the story adds to two NPCs' animators on top of their NPCS.json clips.
inline const std::vector<std::pair<const char*, std::vector<int>>> NPC_STORY_CELLS = {
    {"NpcKnight", CellRange(5, 8)},
    {"NpcShitKnight", CellRange(9, 14)},
};

// The main level's heights the level colours must span: from above the start floor to below the last one.
inline constexpr float MAIN_LEVEL_TOP = 37000.0f;
inline constexpr float MAIN_LEVEL_BOTTOM = -23400.0f;
} // namespace ContentCheck
