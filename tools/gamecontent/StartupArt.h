// The start-up pictures (transition fill, cursor, splash logos) and the window icon's picture.
#pragma once

#include "ArtSet.h"

namespace GameArt
{
void AddStartup(ArtSet& aSet);
Image IconImage();
} // namespace GameArt
