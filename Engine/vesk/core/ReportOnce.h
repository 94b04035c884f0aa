// One line on standard output for a data problem that the code meets again and again (a texture drawn every
// frame, a file that every NPC reads, a scene loaded anew): the first time the exact line comes up it is
// printed, later times it is not. A line names the file and the key at fault, so "once per line" is "once per
// file and key".
#pragma once

#include <string>

namespace Orv
{
// Prints aLine and a line end the first time this process sees that text; true when it printed. Safe to call
// from several threads.
bool ReportOnce(const std::string& aLine);

namespace ReportOnceTest
{
// Forgets every line printed so far (tests that load the same data twice start from nothing).
void Forget();
} // namespace ReportOnceTest
} // namespace Orv
