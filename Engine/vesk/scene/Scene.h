// A loaded scene: its objects by object id (from the GUID registry) and how often each object path is used.
#pragma once

#include "vesk/scene/SceneObject.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orv
{
class Scene
{
public:
    // The new path's count grows by one, then the old path's drops by one (removed at 0; an old path without
    // an entry changes nothing).
    void ChangeObjectPath(StringId aOldPath, StringId aNewPath);

    // Stores aObject under aId, replacing (and releasing) an object already stored there. The first storing of
    // an id fixes its place in the load order.
    void SetObject(int32_t aId, std::shared_ptr<SceneObject> aObject);

    // The objects in the order their ids were first stored: the order the folder was read, by file name.
    std::vector<std::shared_ptr<SceneObject>> GetObjectsInLoadOrder() const;

    // Empties both tables.
    void Clear();

    std::string path;
    std::string name = "untitled";
    std::unordered_map<int32_t, std::shared_ptr<SceneObject>> myObjects;
    std::map<StringId, int32_t, StringIdLess> myPathCounts;

private:
    void DropPathCount(StringId aPath);

    std::vector<int32_t> myLoadOrder;
};

// Fills aScene from the scene at aPath (relative to the game assets folder): the extension-less files of the
// ".leveldata" folder beside it, one object each, named by GUID. A missing folder gives an empty scene. Broken
// object files raise the JSON library's exceptions, with the objects read before them kept. Returns true.
bool LoadScene(const char* aPath, Scene& aScene);
} // namespace Orv
