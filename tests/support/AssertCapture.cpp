/*
 * Redirects assertion reports into a list while a capture lives, then puts the earlier handler
 * back. Record is static, so the object travels as the user-data pointer, and myMutex guards the
 * list across threads. Nested captures must end in reverse order, since each restores what it
 * replaced.
 */
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace Orv::Test
{
ScopedAssertCapture::ScopedAssertCapture()
{
    myPrevious = SetAssertHandler(&ScopedAssertCapture::Record, this);
}

ScopedAssertCapture::~ScopedAssertCapture()
{
    SetAssertHandler(myPrevious.myHandler, myPrevious.myUserData);
}

void ScopedAssertCapture::Record(const char* aCondition, const char* aFile, int aLine, void* aUserData)
{
    auto* self = static_cast<ScopedAssertCapture*>(aUserData);
    std::lock_guard lock(self->myMutex);
    self->myReports.push_back({aCondition, aFile, aLine});
}

std::vector<AssertReport> ScopedAssertCapture::Reports() const
{
    std::lock_guard lock(myMutex);
    // Copied under the lock, so callers can iterate while other threads still record.
    return myReports;
}

size_t ScopedAssertCapture::Count() const
{
    std::lock_guard lock(myMutex);
    return myReports.size();
}

bool ScopedAssertCapture::Contains(std::string_view aCondition) const
{
    std::lock_guard lock(myMutex);
    for (const AssertReport& report : myReports)
    {
        if (report.myCondition == aCondition)
        {
            return true;
        }
    }
    return false;
}

void ScopedAssertCapture::Clear()
{
    std::lock_guard lock(myMutex);
    myReports.clear();
}

namespace
{
void FailOnAssertion(const char* aCondition, const char* aFile, int aLine, void*)
{
    PrintAssertion(aCondition, aFile, aLine, nullptr);
    // Non-fatal: the test runs on and can collect further failures.
    ADD_FAILURE() << "Unexpected assertion report: " << aCondition << " (" << aFile << ":" << aLine << ")";
}
} // namespace

void InstallFailingAssertHandler()
{
    SetAssertHandler(&FailOnAssertion, nullptr);
}
} // namespace Orv::Test
