// The game's handle on one loaded UI canvas: element lookups by name, per-frame hover growth and keyboard,
// gamepad and mouse navigation with toggles and slider editing, and drawing of every live canvas in its order.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orv
{
class Camera;
class CanvasRegistry;
class UICanvas;
struct UIElement;
struct UIImage;
struct UIText;
struct UIToggle;
struct UISlider;
struct UINavigation;
} // namespace Orv

class Canvas
{
public:
    struct Entry
    {
        Orv::UIElement* myElement = nullptr;
    };

    Canvas();
    // A copy is registered as a canvas of its own.
    Canvas(const Canvas& aOther);
    // Copies the contents; each canvas keeps its own place in the live list.
    Canvas& operator=(const Canvas& aOther);
    ~Canvas();

    void Load(Orv::StringId aName, Orv::CanvasRegistry& aRegistry);
    Orv::UICanvas* GetUICanvas() const { return myCanvas; }

    Entry* FindElement(const std::string& aName);
    Orv::UIImage* GetImage(const std::string& aName);
    Orv::UIText* GetText(const std::string& aName);
    Orv::UIToggle* GetToggle(const std::string& aName);
    Orv::UISlider* GetSlider(const std::string& aName);
    bool GetToggleValue(const std::string& aName);
    float GetSliderValue(const std::string& aName);

    // Unknown names answer false and change nothing.
    bool IsElementHidden(const std::string& aName);
    void SetElementHidden(const std::string& aName, bool aHidden);
    bool IsHidden() const { return myIsHidden; }
    void SetHidden(bool aHidden) { myIsHidden = aHidden; }

    // "" without a selection.
    std::string GetSelectedElementName() const;
    // An unknown name clears the selection.
    void SelectElement(const std::string& aName);
    void ClearSliderEdit() { myIsSliderEdit = false; }
    bool IsSliderEdit() const { return myIsSliderEdit; }
    bool IsButtonPressed(const std::string& aName);

    void UpdateNavigation();

    static void UpdateAll();
    static void RenderAll();

    // The navigation record of an element's kind: buttons, toggles and sliders have one.
    static const Orv::UINavigation* GetNavigation(const Orv::UIElement& aElement);

private:
    Orv::UIElement* GetSelectedElement() const;
    Entry* GetEntry(int32_t aIndex);
    int32_t IndexOf(const Entry* aEntry) const;
    bool IsMouseInside(const Orv::UIElement& aElement) const;
    void UpdateOne();

    std::vector<Entry> myEntries;
    std::vector<int32_t> myDrawOrder;
    Orv::UICanvas* myCanvas = nullptr;
    bool myIsHidden = false;
    float mySliderKeySpeed = 1.0f;
    float mySliderMouseSpeed = 0.15f;
    float myNavigationRepeatDelay = 0.2f;
    float myNavigationRepeatTimer = 0.2f;
    // An index into the entries rather than a pointer: a new Load rebuilds them.
    int32_t mySelected = -1;
    bool myIsSliderEdit = false;
    Orv::Vector2<float> myMousePosition{0.0f, 0.0f};
    Orv::Vector2<float> myBaseSize{0.0f, 0.0f};
    float myHoverSizeFactor = 1.2f;
    float mySliderEditSizeFactor = 1.3f;
    float myCurrentSizeFactor = 0.0f;
    float mySizeLerpRate = 20.0f;
};

// Every live canvas in construction order. Never destroyed, so canvases that die at process exit can still
// take themselves out.
extern std::vector<Canvas*>& gCanvases;
// Created by the first canvas.
extern std::unique_ptr<Orv::Camera> gUICamera;
