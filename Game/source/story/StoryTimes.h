// Times the story triggers share.
#pragma once

// Seconds of scaled total time since the engine started before the sword and gate triggers answer a touch, so
// a player placed inside one at the start does not set it off at once.
inline constexpr float TRIGGER_ARMING_TIME = 0.1f;
