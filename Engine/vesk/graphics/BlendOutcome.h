// What a blend description makes of the target for the two source alphas the sprite drawer can be sure of: a
// source alpha of 0 (an instance whose colour alpha is 0) and of 1 (an opaque texture at colour alpha 1). Only
// render target 0 is looked at: the engine draws into one target at a time.
#pragma once

#include "D3D11/Direct3D11.h"

namespace Orv
{
// True when a fragment of source alpha 0 (and finite colour) leaves every channel of the target as it was:
// colour factors (source SRC_ALPHA or ZERO, destination INV_SRC_ALPHA or ONE) under ADD, REV_SUBTRACT or MAX,
// and an alpha equation that gives back the target's alpha for a source alpha of 0. Never with blending off.
bool KeepsTargetAtZeroAlpha(const D3D11_BLEND_DESC& aDesc);

// True when a fragment of source alpha 1 writes its own colour and alpha whatever the target held: blending off,
// or factors that weigh the source by 1 and the target by 0 at that alpha (or MAX, for the alpha); all channels
// written.
bool ReplacesTargetAtFullAlpha(const D3D11_BLEND_DESC& aDesc);
} // namespace Orv
