// The one way behaviours load the particle emitters they own (landing dust, checkpoint shards, platform dust and
// rocks, scene particles, rain).
#pragma once

#include "vesk/particles/ParticleEmitter.h"

#include <string>

// The emitter of the ".kvp" file at aPath (relative to the game assets folder). A file that is missing or broken
// is reported in one line, and the placeholder emitter, which never plays, takes its place: a missing effect
// never stops a behaviour from starting.
Orv::ParticleEmitter LoadEmitter(const std::string& aPath);
