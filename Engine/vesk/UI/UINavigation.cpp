// The navigation keys of a button, toggle or slider "data" object.
#include "vesk/UI/UINavigation.h"

#include "vesk/UI/UIJsonReaders.h"

namespace Orv
{
void UINavigation::FromJson(const nlohmann::json& aData, UINavigation& aNavigation)
{
    if (aData.contains("navigation"))
    {
        const nlohmann::json& links = aData.at("navigation");
        aNavigation.myUp = links.at(0).get<int32_t>();
        aNavigation.myDown = links.at(1).get<int32_t>();
        aNavigation.myLeft = links.at(2).get<int32_t>();
        aNavigation.myRight = links.at(3).get<int32_t>();
    }
    UIJson::Read(aData, "customMouseSelectionBounds", aNavigation.myCustomMouseSelectionBounds);
    UIJson::ReadFloatPair(aData, "mouseSelectionBounds", aNavigation.myMouseSelectionBounds);
}
} // namespace Orv
