// The game's top object: starts the game (canvases, audio, the first scene) and makes up one frame's update and
// render.
#pragma once

class GameWorld
{
public:
    // Loads the scene named by aArgv[1], or "SplashScene.kvs" when there is none.
    void Init(char** aArgv);
    void Update(float aDeltaTime);
    void Render();

    bool IsFirstFrame() const { return myIsFirstFrame; }

private:
    bool myIsFirstFrame = false;
};
