// Assertion reports and the process-wide handler slot.
#include "vesk/core/Assert.h"

#include <cstdio>
#include <mutex>

namespace Orv
{
namespace
{
// constinit and trivially destructible: reports may come during static initialisation, at exit, and from the
// scene preload thread.
constinit std::mutex gHandlerMutex;
constinit AssertHandlerSlot gHandler{};
} // namespace

void PrintAssertion(const char* aCondition, const char* aFile, int aLine, void*)
{
    std::printf("Assertion failed: %s, file %s, line %d\n", aCondition, aFile, aLine);
    std::fflush(stdout);
}

AssertHandlerSlot SetAssertHandler(AssertHandler aHandler, void* aUserData)
{
    std::lock_guard lock(gHandlerMutex);
    const AssertHandlerSlot previous = gHandler;
    gHandler = {aHandler, aUserData};
    return previous;
}

void ReportAssertion(const char* aCondition, const char* aFile, int aLine)
{
    AssertHandlerSlot slot;
    {
        std::lock_guard lock(gHandlerMutex);
        slot = gHandler;
    }
    // The handler runs outside the lock so that it may itself install another handler.
    if (slot.myHandler != nullptr)
    {
        slot.myHandler(aCondition, aFile, aLine, slot.myUserData);
    }
    else
    {
        PrintAssertion(aCondition, aFile, aLine, nullptr);
    }
}
} // namespace Orv
