// The fuzz targets that draw: one offscreen engine for the whole run, on the generated engine and game assets, so
// what an input makes is laid out, queued, sorted and drawn as in the game.
#pragma once

#include <functional>

namespace Orv::Fuzz
{
// Starts the engine with a render target of aWidth x aHeight; ends the process when it cannot (no input is at
// fault then). Called once, from LLVMFuzzerInitialize.
void StartEngine(unsigned int aWidth, unsigned int aHeight);

// The frame start: the back buffer cleared, the state stack reset and both sprite queues emptied, so no entry of
// an earlier input (pointing into what that input made) is ever drawn.
void BeginFrame();

// Draws the queues as the game's render pass does: the 3D queue under a perspective camera, then the 2D queue
// under the UI camera, with alpha blending; both queues are empty afterwards. aDrawFirst, when given, draws on the
// same target and state before the queues.
void DrawQueues(const std::function<void()>& aDrawFirst = {});
} // namespace Orv::Fuzz
