// Game canvases: the live list, lookups, per-frame navigation and drawing.
#include "Canvas.h"

#include "AudioManager.h"
#include "GameCursor.h"
#include "GameServices.h"
#include "SceneHandler.h"

#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/input/InputManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <variant>

// Registers each canvas in a global list, which UpdateAll and RenderAll walk from front to back.
// An update scales the selected element, moves the selection by keys, pad or pointer, and then
// applies a confirm or click to whatever is selected afterwards. Elements belong to the loaded UI
// canvas and are only pointed at here, so sizes, hidden flags and values are written straight into
// them. The selected element's unscaled size is held in myBaseSize and put back when the selection
// moves on. Lookups find nothing until Load has filled the entries.
std::vector<Canvas*>& gCanvases = *new std::vector<Canvas*>();
std::unique_ptr<Orv::Camera> gUICamera;

namespace
{
constexpr int LEFT_MOUSE_BUTTON = 1;
constexpr int KEY_D = 0x44;
constexpr int KEY_A = 0x41;
constexpr int KEY_RIGHT = 0x27;
constexpr int KEY_LEFT = 0x25;

float Lerp(float aFrom, float aTo, float aT)
{
    return aFrom + aT * (aTo - aFrom);
}

void SetCursorVisible(bool aVisible)
{
    if (GameServices::myCursor != nullptr)
    {
        GameServices::myCursor->SetVisible(aVisible);
    }
}

Orv::GraphicsStateStack* FindStateStack()
{
    // RenderAll takes null as a sign to draw without saving and restoring the graphics state.
    Orv::Engine* engine = Orv::Engine::GetInstance();
    if (engine == nullptr || engine->GetGraphicsEngine() == nullptr)
    {
        return nullptr;
    }
    return engine->GetGraphicsEngine()->FindGraphicsStateStack();
}
} // namespace

Canvas::Canvas()
{
    gCanvases.push_back(this);
    if (gUICamera == nullptr)
    {
        gUICamera = std::make_unique<Orv::Camera>();
    }
}

// Delegating puts the copy in the live list before its contents arrive. Once the delegated
// constructor has finished, an exception from the assignment runs the destructor, which takes the
// copy out of the list again.
Canvas::Canvas(const Canvas& aOther) : Canvas()
{
    *this = aOther;
}

Canvas& Canvas::operator=(const Canvas& aOther)
{
    // Entries are copied as pointers, so both canvases act on the same elements: a toggle switched
    // through one reads as switched through the other.
    myEntries = aOther.myEntries;
    myDrawOrder = aOther.myDrawOrder;
    myCanvas = aOther.myCanvas;
    myIsHidden = aOther.myIsHidden;
    mySliderKeySpeed = aOther.mySliderKeySpeed;
    mySliderMouseSpeed = aOther.mySliderMouseSpeed;
    myNavigationRepeatDelay = aOther.myNavigationRepeatDelay;
    myNavigationRepeatTimer = aOther.myNavigationRepeatTimer;
    mySelected = aOther.mySelected;
    myIsSliderEdit = aOther.myIsSliderEdit;
    myMousePosition = aOther.myMousePosition;
    myBaseSize = aOther.myBaseSize;
    myHoverSizeFactor = aOther.myHoverSizeFactor;
    mySliderEditSizeFactor = aOther.mySliderEditSizeFactor;
    myCurrentSizeFactor = aOther.myCurrentSizeFactor;
    mySizeLerpRate = aOther.mySizeLerpRate;
    return *this;
}

Canvas::~Canvas()
{
    // At exit the registry that owns the elements may already be gone.
    if (!GameServices::myShouldQuit)
    {
        // The element is not owned by this canvas, so its scaled size has to be undone here, or a
        // later canvas selecting it would take that size as the base.
        if (Orv::UIElement* selected = GetSelectedElement())
        {
            selected->myCommon.mySize = myBaseSize;
        }
    }
    const auto found = std::find(gCanvases.begin(), gCanvases.end(), this);
    if (found != gCanvases.end())
    {
        // Erasing in place keeps the others in order, which is also their update and draw order.
        gCanvases.erase(found);
    }
}

void Canvas::Load(Orv::StringId aName, Orv::CanvasRegistry& aRegistry)
{
    myCanvas = aRegistry.GetCanvas(aName);
    // After a failed load myCanvas is null, and UpdateOne and RenderAll then pass this canvas
    // over.
    if (myCanvas == nullptr)
    {
        std::printf("Failed to load canvas: %s\n", aName.GetString());
        return;
    }
    myEntries.clear();
    for (Orv::UIElement& element : myCanvas->myElements)
    {
        // An entry's index equals its element's position in the UI canvas. The draw order and the
        // navigation links are indices of that kind, so entries must not be filtered or reordered
        // here.
        myEntries.push_back({&element});
    }
    myDrawOrder = myCanvas->myRenderOrder;
    // An index that still fits is kept: selection 4 survives a load of five elements but is
    // cleared by a load of four.
    if (mySelected >= static_cast<int32_t>(myEntries.size()))
    {
        mySelected = -1;
    }
}

// A linear search in which the first of several equal names wins. The returned pointer goes into
// myEntries, so it must not be held across a Load.
Canvas::Entry* Canvas::FindElement(const std::string& aName)
{
    for (Entry& entry : myEntries)
    {
        if (aName == entry.myElement->myCommon.myName)
        {
            return &entry;
        }
    }
    return nullptr;
}

namespace
{
template <class T> T* GetKind(Canvas::Entry* aEntry)
{
    // A missing entry and an element of another kind both give null, so the typed getters can pass
    // on whatever FindElement returns.
    return aEntry != nullptr ? std::get_if<T>(&aEntry->myElement->myKind) : nullptr;
}
} // namespace

Orv::UIImage* Canvas::GetImage(const std::string& aName)
{
    return GetKind<Orv::UIImage>(FindElement(aName));
}

Orv::UIText* Canvas::GetText(const std::string& aName)
{
    return GetKind<Orv::UIText>(FindElement(aName));
}

Orv::UIToggle* Canvas::GetToggle(const std::string& aName)
{
    return GetKind<Orv::UIToggle>(FindElement(aName));
}

Orv::UISlider* Canvas::GetSlider(const std::string& aName)
{
    return GetKind<Orv::UISlider>(FindElement(aName));
}

bool Canvas::GetToggleValue(const std::string& aName)
{
    Entry* entry = FindElement(aName);
    Orv::UIToggle* toggle = GetKind<Orv::UIToggle>(entry);
    // Both the held kind and the declared type have to say toggle. A missing or different element
    // therefore reads the same as a toggle that is off.
    return toggle != nullptr && entry->myElement->myType == UIElementType::Toggle && toggle->myIsOn;
}

float Canvas::GetSliderValue(const std::string& aName)
{
    Entry* entry = FindElement(aName);
    Orv::UISlider* slider = GetKind<Orv::UISlider>(entry);
    // Zero also stands for a missing slider, even where zero lies outside the range of the slider
    // the caller meant.
    return slider != nullptr && entry->myElement->myType == UIElementType::Slider ? slider->myValue : 0.0f;
}

bool Canvas::IsElementHidden(const std::string& aName)
{
    Entry* entry = FindElement(aName);
    return entry != nullptr && entry->myElement->myCommon.myHide;
}

void Canvas::SetElementHidden(const std::string& aName, bool aHidden)
{
    if (Entry* entry = FindElement(aName))
    {
        entry->myElement->myCommon.myHide = aHidden;
    }
}

std::string Canvas::GetSelectedElementName() const
{
    const Orv::UIElement* selected = GetSelectedElement();
    return selected != nullptr ? selected->myCommon.myName : "";
}

void Canvas::SelectElement(const std::string& aName)
{
    // The old size goes back before the index changes, since myBaseSize has room for one element
    // only. This also lets the current element be selected again: with base 100 grown to 120, it
    // is back at 100 before 100 is read as the base.
    if (Orv::UIElement* selected = GetSelectedElement())
    {
        selected->myCommon.mySize = myBaseSize;
    }
    mySelected = IndexOf(FindElement(aName));
    if (Orv::UIElement* selected = GetSelectedElement())
    {
        myBaseSize = selected->myCommon.mySize;
    }
}

// Answers for the current selection only. Confirm counts wherever the pointer is, while a left
// click has to fall inside the selected element. The kind of the element is not looked at, and
// each call that answers true plays the press sound.
bool Canvas::IsButtonPressed(const std::string& aName)
{
    Entry* entry = FindElement(aName);
    Orv::UIElement* selected = GetSelectedElement();
    if (entry == nullptr || selected == nullptr)
    {
        return false;
    }
    const Orv::InputManager& input = *GameServices::myInputManager;
    const bool pressed =
        input.IsConfirmPressed() || (input.IsKeyPressed(LEFT_MOUSE_BUTTON) && IsMouseInside(*selected));
    if (pressed && entry->myElement == selected)
    {
        AudioManager::GetInstance()->PlayOneShot(SOUND_BUTTON_PRESS);
        return true;
    }
    return false;
}

const Orv::UINavigation* Canvas::GetNavigation(const Orv::UIElement& aElement)
{
    if (const auto* button = std::get_if<Orv::UIButton>(&aElement.myKind))
    {
        return &button->myNavigation;
    }
    if (const auto* toggle = std::get_if<Orv::UIToggle>(&aElement.myKind))
    {
        return &toggle->myNavigation;
    }
    if (const auto* slider = std::get_if<Orv::UISlider>(&aElement.myKind))
    {
        return &slider->myNavigation;
    }
    // Null marks an element that cannot be navigated: the pointer search passes over it and it has
    // no links to follow.
    return nullptr;
}

Orv::UIElement* Canvas::GetSelectedElement() const
{
    if (mySelected < 0 || mySelected >= static_cast<int32_t>(myEntries.size()))
    {
        return nullptr;
    }
    return myEntries[static_cast<size_t>(mySelected)].myElement;
}

Canvas::Entry* Canvas::GetEntry(int32_t aIndex)
{
    if (aIndex < 0 || aIndex >= static_cast<int32_t>(myEntries.size()))
    {
        return nullptr;
    }
    return &myEntries[static_cast<size_t>(aIndex)];
}

int32_t Canvas::IndexOf(const Entry* aEntry) const
{
    // The entry must lie inside myEntries, as its index is the distance from the first one. Null
    // becomes -1, which is how SelectElement clears the selection for an unknown name.
    return aEntry != nullptr ? static_cast<int32_t>(aEntry - myEntries.data()) : -1;
}

bool Canvas::IsMouseInside(const Orv::UIElement& aElement) const
{
    // Uses the position stored by UpdateNavigation. That is not refreshed while a slider is
    // edited, so a click during editing is judged by where the pointer was beforehand.
    return myCanvas != nullptr &&
           Orv::IsPointInsideUIElement(myMousePosition, aElement.myCommon, *myCanvas, GameServices::GetIntResolution(),
                                       GetNavigation(aElement));
}

void Canvas::UpdateNavigation()
{
    const Orv::InputManager& input = *GameServices::myInputManager;
    const float unscaledDelta = GameServices::GetUnscaledDeltaTime();
    const Orv::Vector2<float> mouse = input.GetMousePosition();
    // Turns the vertical axis over to match the element test: with a height of 1080, a mouse y of
    // 100 becomes 980.
    const Orv::Vector2<float> m{mouse.x, GameServices::GetResolution().y - mouse.y};

    int dv = 0;
    // A fresh press steps at once, while a held stick waits until UpdateOne has counted the repeat
    // timer down, which with a delay of 0.2 s means about five steps a second.
    if (input.IsNavigateUpPressed() || (input.IsLeftStickUp() && myNavigationRepeatTimer <= 0.0f))
    {
        dv = 1;
    }
    else if (input.IsNavigateDownPressed() || (input.IsLeftStickDown() && myNavigationRepeatTimer <= 0.0f))
    {
        dv = -1;
    }
    // Both axes share the timer. Restarting it before the horizontal test means that a stick held
    // diagonally gives the vertical step alone in this update.
    if (dv != 0)
    {
        myNavigationRepeatTimer = myNavigationRepeatDelay;
    }
    int dh = 0;
    if (input.IsNavigateRightPressed() || (input.IsLeftStickRight() && myNavigationRepeatTimer <= 0.0f))
    {
        dh = 1;
    }
    else if (input.IsNavigateLeftPressed() || (input.IsLeftStickLeft() && myNavigationRepeatTimer <= 0.0f))
    {
        dh = -1;
    }
    if (dh != 0)
    {
        myNavigationRepeatTimer = myNavigationRepeatDelay;
    }

    const int32_t previous = mySelected;
    // Editing uses left and right for the value, and both ways out of this branch return early, so
    // the selection cannot move until editing ends.
    if (myIsSliderEdit)
    {
        // Takes effect in the next UpdateOne, which scales the element before it navigates.
        myCurrentSizeFactor = mySliderEditSizeFactor;
        Orv::UIElement* selected = GetSelectedElement();
        Orv::UISlider* slider = selected != nullptr ? std::get_if<Orv::UISlider>(&selected->myKind) : nullptr;
        if (slider == nullptr)
        {
            return;
        }
        float dir = 0.0f;
        float speed = mySliderKeySpeed;
        if (input.IsKeyHeld(KEY_D) || input.IsKeyHeld(KEY_RIGHT) || input.IsLeftStickRight())
        {
            dir = 1.0f;
        }
        else if (input.IsKeyHeld(KEY_A) || input.IsKeyHeld(KEY_LEFT) || input.IsLeftStickLeft())
        {
            dir = -1.0f;
        }
        if (dir == 0.0f)
        {
            // Without a key or stick the pointer's horizontal motion is the direction, and its
            // amount counts too: a delta of 10 at speed 0.15 over 0.016 s adds 0.024, where a held
            // key at speed 1 adds 0.016.
            dir = input.GetMouseDelta().x;
            speed = mySliderMouseSpeed;
            if (dir == 0.0f)
            {
                return;
            }
        }
        if (slider->myValue < slider->myMinValue)
        {
            slider->myValue = slider->myMinValue;
        }
        else if (slider->myValue > slider->myMaxValue)
        {
            slider->myValue = slider->myMaxValue;
        }
        else
        {
            slider->myValue += unscaledDelta * speed * dir;
        }
        return;
    }

    myCurrentSizeFactor = myHoverSizeFactor;
    if (dv == 0 && dh == 0)
    {
        // The pointer takes the selection only when it moves or clicks: resting where it was when a menu opened,
        // or while keys and the pad choose, it leaves their selection alone. Its position is kept every frame, so
        // a click is tested where the pointer is.
        myMousePosition = m;
        const bool clicked = input.IsKeyPressed(LEFT_MOUSE_BUTTON);
        if (input.HasMouseMoved() || clicked)
        {
            // Any motion brings the cursor back, leftwards and upwards too, and so does a click.
            const Orv::Vector2<float> delta = input.GetMouseDelta();
            if (delta.x != 0.0f || delta.y != 0.0f || clicked)
            {
                SetCursorVisible(true);
            }
            // The first match in entry order wins, whatever the draw order. A pointer over no
            // usable element leaves the selection as it was.
            for (size_t i = 0; i < myEntries.size() && myCanvas != nullptr; ++i)
            {
                const Orv::UIElement& element = *myEntries[i].myElement;
                const Orv::UINavigation* navigation = GetNavigation(element);
                if (navigation != nullptr && !element.myCommon.myHide && !Orv::IsHiddenByGroup(*myCanvas, element) &&
                    Orv::IsPointInsideUIElement(m, element.myCommon, *myCanvas, GameServices::GetIntResolution(),
                                                navigation))
                {
                    mySelected = static_cast<int32_t>(i);
                    break;
                }
            }
        }
    }
    else
    {
        SetCursorVisible(false);
        const Orv::UIElement* selected = GetSelectedElement();
        const Orv::UINavigation* navigation = selected != nullptr ? GetNavigation(*selected) : nullptr;
        if (navigation == nullptr)
        {
            return;
        }
        // Both steps read the links of the element selected at the start; a link outside the canvas is ignored.
        const auto follow = [this](int32_t aLink) {
            if (aLink != -1 && GetEntry(aLink) != nullptr)
            {
                mySelected = aLink;
            }
        };
        const Orv::UINavigation links = *navigation;
        if (dv == 1)
        {
            follow(links.myUp);
        }
        else if (dv == -1)
        {
            follow(links.myDown);
        }
        // The horizontal link is followed last, so with both axes pressed it wins if it is valid:
        // up to 3 and right to 5 ends on 5, but with right at -1 the selection ends on 3.
        if (dh == -1)
        {
            follow(links.myLeft);
        }
        else if (dh == 1)
        {
            follow(links.myRight);
        }
    }

    // The previous element must get its size back before myBaseSize is overwritten with that of
    // the new one. Comparing with the starting index keeps the sound quiet when the pointer finds
    // the element already selected.
    if (mySelected != previous)
    {
        AudioManager::GetInstance()->PlayOneShot(SOUND_BUTTON_SWITCH);
        if (Entry* previousEntry = GetEntry(previous))
        {
            previousEntry->myElement->myCommon.mySize = myBaseSize;
        }
        if (Orv::UIElement* selected = GetSelectedElement())
        {
            myBaseSize = selected->myCommon.mySize;
        }
    }
}

void Canvas::UpdateOne()
{
    Orv::UIElement* selected = GetSelectedElement();
    // The first selection has to come from SelectElement. Without one this returns before
    // navigation runs, so keys and pointer alike have no effect here.
    if (myIsHidden || myCanvas == nullptr || selected == nullptr)
    {
        return;
    }
    if (GameServices::mySceneHandler != nullptr && GameServices::mySceneHandler->IsChangingScene())
    {
        return;
    }
    const float unscaledDelta = GameServices::GetUnscaledDeltaTime();
    // Past 1 the step overshoots the target: at ten frames a second the size would swing for ever, and below
    // that it would grow without end.
    const float t = std::min(unscaledDelta * mySizeLerpRate, 1.0f);
    Orv::Vector2<float>& size = selected->myCommon.mySize;
    // The target is built from the stored base, not from the current size, so the growth settles.
    // With base 100, factor 1.2 and t 0.32, a size of 100 becomes 106.4 on its way to 120.
    size = {Lerp(size.x, myCurrentSizeFactor * myBaseSize.x, t), Lerp(size.y, myCurrentSizeFactor * myBaseSize.y, t)};
    myNavigationRepeatTimer -= unscaledDelta;

    UpdateNavigation();

    // Fetched again because navigation may have moved the selection. A click on an unselected
    // toggle therefore selects it and flips it in the same update.
    selected = GetSelectedElement();
    if (selected == nullptr)
    {
        return;
    }
    const Orv::InputManager& input = *GameServices::myInputManager;
    if (input.IsConfirmPressed() || (input.IsKeyPressed(LEFT_MOUSE_BUTTON) && IsMouseInside(*selected)))
    {
        if (auto* toggle = std::get_if<Orv::UIToggle>(&selected->myKind))
        {
            toggle->myIsOn = !toggle->myIsOn;
        }
        else if (std::holds_alternative<Orv::UISlider>(selected->myKind))
        {
            // Confirm starts editing and a second confirm ends it. A mouse press starts it in the
            // same way.
            myIsSliderEdit = !myIsSliderEdit;
            SetCursorVisible(false);
        }
    }
    else if (input.IsKeyReleased(LEFT_MOUSE_BUTTON) && std::holds_alternative<Orv::UISlider>(selected->myKind))
    {
        // Letting go of the button ends editing, so with the mouse a slider is edited only while
        // the button is held.
        myIsSliderEdit = false;
        SetCursorVisible(true);
    }
}

void Canvas::UpdateAll()
{
    // By index: an update may not add canvases, but the list is only read here.
    for (size_t i = 0; i < gCanvases.size(); ++i)
    {
        // Each visible canvas with a selection answers the same input, so one lying under an open
        // menu has to be hidden to stay quiet.
        gCanvases[i]->UpdateOne();
    }
}

void Canvas::RenderAll()
{
    Orv::GraphicsStateStack* stack = FindStateStack();
    if (stack != nullptr)
    {
        // Saves the caller's graphics state; the Pop at the end must stay paired with this Push.
        stack->Push();
        stack->SetDefaultState(false);
    }
    const Orv::Vector2<int> resolution = GameServices::GetIntResolution();
    Orv::UIDrawContext context;
    context.mySkip = false;
    context.myWidth = resolution.x;
    context.myHeight = resolution.y;
    for (Canvas* canvas : gCanvases)
    {
        if (canvas->myCanvas == nullptr || canvas->myIsHidden)
        {
            continue;
        }
        for (int32_t index : canvas->myDrawOrder)
        {
            // Indices in the draw order that have no entry are passed over.
            if (Entry* entry = canvas->GetEntry(index))
            {
                Orv::DrawUIElement(*canvas->myCanvas, *entry->myElement, context);
            }
        }
    }
    if (stack != nullptr)
    {
        stack->Pop();
    }
}
