// Reading a ".canvas" file and priming its textures and fonts.
#include "vesk/UI/UICanvas.h"

#include "vesk/UI/UIDraw.h"
#include "vesk/core/TextFile.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/scene/JsonRead.h"
#include "vesk/settings/Settings.h"

#include "WinFS/AssetPath.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace Orv
{
void UICanvas::Load(const char* aPath)
{
    Parse(aPath);
    Prime();
}

void UICanvas::Parse(const char* aPath)
{
    const std::filesystem::path file =
        WinFS::ResolveOnDisk(std::filesystem::path(GetGameAssetsPath()) / WinFS::ToGenericPath(aPath));
    // A missing file or a folder leaves the text empty, which the parser reports as a parse error.
    std::string text;
    TextFile::ReadTextFile(file, text);
    ParseDocument(aPath, nlohmann::json::parse(text));
}

void UICanvas::ParseDocument(const char* aPath, const nlohmann::json& aDocument)
{
    myPath = aPath;
    // Separators as Windows reads them, so "Menus\Pause.canvas" is named Pause here too.
    myName = StringRegistry::RegisterOrGetString(std::filesystem::path(WinFS::ToGenericPath(aPath)).stem().string());

    std::string parent;
    if (aDocument.is_object())
    {
        if (const auto it = aDocument.find("parent"); it != aDocument.end() && it->is_string())
        {
            parent = it->get<std::string>();
        }
    }
    myParent = StringRegistry::RegisterOrGetString(parent);

    // Raises the JSON library's type error for a document that is not an object.
    myShowBounds = aDocument.value("showBounds", true);

    if (const auto it = aDocument.find("referenceResolution");
        it != aDocument.end() && it->is_array() && it->size() == 2)
    {
        const Vector2<int> resolution(JsonRead::Int((*it)[0]), JsonRead::Int((*it)[1]));
        // A dimension of 0 or less would make every scale factor infinite.
        if (resolution.x > 0 && resolution.y > 0)
        {
            myReferenceResolution = resolution;
        }
    }

    myElements.clear();
    if (const auto it = aDocument.find("uiElements"); it != aDocument.end() && it->is_array())
    {
        myElements.reserve(it->size());
        for (const nlohmann::json& element : *it)
        {
            myElements.push_back(UIElement::FromJson(element));
        }
    }

    myRenderOrder.clear();
    if (const auto it = aDocument.find("renderOrder"); it != aDocument.end() && it->is_array())
    {
        for (const nlohmann::json& index : *it)
        {
            myRenderOrder.push_back(JsonRead::Int(index));
        }
    }
}

void UICanvas::Prime()
{
    SpriteDrawer* drawer = FindUISpriteDrawer();
    const size_t queued = drawer != nullptr ? drawer->my2DQueue.size() : 0;

    // Fixed numbers, not the reference resolution nor the render size.
    const UIDrawContext context{false, 1920, 1080};
    for (UIElement& element : myElements)
    {
        if (!element.myCommon.myHide && !IsHiddenByGroup(*this, element))
        {
            UIElementDrawVisitor{element, *this, context}.Visit();
        }
    }

    if (drawer != nullptr && drawer->my2DQueue.size() > queued)
    {
        drawer->my2DQueue.resize(queued);
    }
}
} // namespace Orv
