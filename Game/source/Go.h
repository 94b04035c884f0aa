// The game's entry routine: starts the engine with the game's window hook, runs the frame loop and shuts down.
#pragma once

// aArgv as main received it (null-terminated); aArgv[1], when present, names the first scene. False when the
// game did not start (the reason is on standard output) or an error ended it.
bool Go(char** aArgv);
