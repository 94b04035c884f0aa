// What the level shows around its route: the flying enemies placed clear of every planned move, the
// height zones (their floor styles, props, backgrounds and particles), the sky, borders, rain and clouds.
#pragma once

#include "LevelLayout.h"

#include <string>

namespace LevelGen
{
// The zone of a height: the platform style and the props and particles that belong there.
struct Zone
{
    const char* name;
    float bottom; // the zone reaches from here up to the next zone's bottom
    const char* platformStyle;
    const char* background; // background style, or null for none
};
const Zone& ZoneAt(float aY);

// Places each requested flyer beside its move, with its whole patrol clear of every planned move, floor and wall;
// false with the reason when one finds no room.
bool PlaceFlyers(Layout& aLayout, std::string& aError);

// Adds the scenery objects: persistent ones (sky, borders, rain, pause menu, overlay), zone props on the floors,
// backgrounds, torches, waterfalls, clouds and particle emitters. Deterministic for one layout.
void AddScenery(Layout& aLayout);
} // namespace LevelGen
