// Captures assertion reports inside a test. Reports outside a capture fail the running test.
#pragma once

#include "vesk/core/Assert.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Orv::Test
{
struct AssertReport
{
    std::string myCondition;
    std::string myFile;
    int myLine = 0;
};

// While alive, every report (from any thread) is recorded here instead of failing the test.
class ScopedAssertCapture
{
public:
    ScopedAssertCapture();
    ~ScopedAssertCapture();
    ScopedAssertCapture(const ScopedAssertCapture&) = delete;
    ScopedAssertCapture& operator=(const ScopedAssertCapture&) = delete;

    std::vector<AssertReport> Reports() const;
    size_t Count() const;
    // True when a report's condition text equals aCondition exactly.
    bool Contains(std::string_view aCondition) const;
    void Clear();

private:
    static void Record(const char* aCondition, const char* aFile, int aLine, void* aUserData);

    mutable std::mutex myMutex;
    std::vector<AssertReport> myReports;
    AssertHandlerSlot myPrevious;
};

// Installed by the test main: an uncaptured report is a test failure.
void InstallFailingAssertHandler();
} // namespace Orv::Test
