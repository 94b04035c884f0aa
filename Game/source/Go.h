// The game's entry routine: starts the engine with the game's window hook, runs the frame loop and shuts down.
#pragma once

// aArgv as main received it (null-terminated); aArgv[1], when present, names the first scene.
void Go(char** aArgv);
