// The FBX interface our importer programs against: the object model, scenes and value types of the FBX SDK's
// names, on our own reader of binary and ASCII FBX 7.x files.
#pragma once

#include "FBX/FbxMath.h"
#include "FBX/FbxObjects.h"
#include "FBX/FbxScene.h"
