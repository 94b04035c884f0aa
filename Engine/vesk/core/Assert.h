// The engine's assertion report: prints the condition, file and line, then lets execution continue so the
// caller's failure path runs. Used for programming and data errors throughout the engine and the game.
#pragma once

namespace Orv
{
using AssertHandler = void (*)(const char* aCondition, const char* aFile, int aLine, void* aUserData);

// Sends one report to the installed handler (the default prints it to standard output).
void ReportAssertion(const char* aCondition, const char* aFile, int aLine);

// Installs a handler for every later report, from any thread; null restores the default printer.
// Returns the handler that was installed before, so scoped captures can restore it.
struct AssertHandlerSlot
{
    AssertHandler myHandler = nullptr;
    void* myUserData = nullptr;
};
AssertHandlerSlot SetAssertHandler(AssertHandler aHandler, void* aUserData);

// The default handler: "Assertion failed: <condition>, file <file>, line <line>".
void PrintAssertion(const char* aCondition, const char* aFile, int aLine, void* aUserData);
} // namespace Orv

// An expression: true when the condition holds, false after reporting it, so callers write
//     if (!ORV_ASSERT(myInstanceCount < BATCH_SIZE)) return;
// The condition is evaluated exactly once and never compiled out. The text is stringised before any macro
// in it expands, so "fp != NULL" and "SUCCEEDED(result)" are reported as written.
#define ORV_ASSERT(...)                                                                                         \
    (static_cast<bool>(__VA_ARGS__) ? true : (::Orv::ReportAssertion(#__VA_ARGS__, __FILE__, __LINE__), false))
