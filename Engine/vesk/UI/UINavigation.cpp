// The navigation keys of a button, toggle or slider "data" object.
#include "vesk/UI/UINavigation.h"

#include "vesk/UI/UIJsonReaders.h"

namespace Orv
{
// Absent keys leave their fields as they were, so a new struct keeps its defaults.
void UINavigation::FromJson(const nlohmann::json& aData, UINavigation& aNavigation)
{
    if (aData.contains("navigation"))
    {
        // The order is up, down, left, right: [3, -1, 2, 5] links up to element 3 and down to
        // none. A short array throws after the earlier links are written.
        const nlohmann::json& links = aData.at("navigation");
        aNavigation.myUp = JsonRead::Int(links.at(0));
        aNavigation.myDown = JsonRead::Int(links.at(1));
        aNavigation.myLeft = JsonRead::Int(links.at(2));
        aNavigation.myRight = JsonRead::Int(links.at(3));
    }
    UIJson::Read(aData, "customMouseSelectionBounds", aNavigation.myCustomMouseSelectionBounds);
    UIJson::ReadFloatPair(aData, "mouseSelectionBounds", aNavigation.myMouseSelectionBounds);
}
} // namespace Orv
