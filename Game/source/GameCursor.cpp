// The drawn mouse cursor: loading, visibility and following the mouse.
#include "GameCursor.h"

#include "GameServices.h"

#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"
#include "vesk/input/InputManager.h"

#include "Win32/Win32Window.h"

#include <iostream>

GameCursor::GameCursor()
{
    // The game's services, and with them the cursor, are made on the window's first message: hiding the system
    // pointer here keeps it off the screen from the first frame, through the loading before the first scene.
    ShowCursor(FALSE);
}

void GameCursor::Init()
{
    if (GameServices::myCanvasRegistry != nullptr)
    {
        myCanvas.Load(Orv::StringRegistry::RegisterOrGetString("CursorCanvas"), *GameServices::myCanvasRegistry);
    }
    myImage = myCanvas.GetImage("CursorImage");
    Canvas::Entry* entry = myCanvas.FindElement("CursorImage");
    myElement = entry != nullptr ? entry->myElement : nullptr;
    // Every scene starts without the drawn cursor; a menu brings it back when the mouse moves over it, so the
    // screens without menus (the splash, the intro, the credits) never show one.
    SetVisible(false);
}

void GameCursor::SetVisible(bool aVisible)
{
    if (myElement != nullptr)
    {
        myElement->myCommon.myHide = !aVisible;
    }
}

bool GameCursor::IsVisible() const
{
    return myElement != nullptr && !myElement->myCommon.myHide;
}

void GameCursor::Update()
{
    if (myElement == nullptr || myElement->myCommon.myHide || myCanvas.GetUICanvas() == nullptr)
    {
        return;
    }
    const Orv::Vector2<float> resolution = GameServices::GetResolution();
    std::cout << "RES: "
              << "{ X: " << resolution.x << " Y: " << resolution.y << " }" << std::endl;
    const Orv::Vector2<float> mouse = GameServices::myInputManager->GetMousePosition();
    const Orv::Vector2<float> point{mouse.x, resolution.y - mouse.y};
    myElement->myCommon.myPosition = Orv::ScreenToCanvasPosition(point, myElement->myCommon, *myCanvas.GetUICanvas(),
                                                                 GameServices::GetIntResolution());
}
