// The common keys of an element object.
#include "vesk/UI/UIElementCommonData.h"

#include "vesk/UI/UIJsonReaders.h"

namespace Orv
{
void UIElementCommonData::FromJson(const nlohmann::json& aJson, UIElementCommonData& aData)
{
    // This order decides which of several broken keys is reported.
    UIJson::ReadFloatPair(aJson, "position", aData.myPosition);
    UIJson::ReadFloatPair(aJson, "size", aData.mySize);
    UIJson::ReadFloatPair(aJson, "anchor", aData.myAnchor);
    UIJson::ReadFloatPair(aJson, "pivot", aData.myPivot);
    UIJson::Read(aJson, "renderOrder", aData.myRenderOrder);
    UIJson::ReadText(aJson, "name", aData.myName);
    UIJson::Read(aJson, "hiercharyDisplayOrder", aData.myHiercharyDisplayOrder);
    UIJson::Read(aJson, "scaleUniformly", aData.myScaleUniformly);
    UIJson::Read(aJson, "groupIndex", aData.myGroupIndex);
    UIJson::Read(aJson, "hide", aData.myHide);
}
} // namespace Orv
