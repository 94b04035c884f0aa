// The string registry: a set of views into zero-filled 1 MiB pages, filled by a bump allocator.
#include "vesk/stringRegistry/StringRegistry.h"

#include "vesk/core/Assert.h"

namespace Orv
{
StringId StringRegistry::RegisterOrGetString(std::string_view aString)
{
    // Never destroyed: the scene preload thread is detached and may still intern while the process exits, and
    // every StringId must keep its text until the very end.
    static StringRegistry* const registry = new StringRegistry;
    return registry->Intern(aString);
}

StringId StringRegistry::Intern(std::string_view aString)
{
    if (!ORV_ASSERT(aString.size() + 1 <= STRING_REGISTRY_SIZE_LIMIT))
    {
        return {};
    }
    if (aString.empty())
    {
        return {};
    }

    std::lock_guard lock(myMutex);
    if (const auto found = myTexts.find(aString); found != myTexts.end())
    {
        return StringId(found->data());
    }

    const int32_t needed = static_cast<int32_t>(aString.size()) + 1;
    if (myFreeBytes < needed)
    {
        // The rest of the previous page is abandoned; the zero fill supplies every terminator.
        myPages.push_back(std::unique_ptr<char[]>(new char[STRING_REGISTRY_PAGE_SIZE]()));
        myFreeBytes = STRING_REGISTRY_PAGE_SIZE;
    }
    char* const stored = myPages.back().get() + (STRING_REGISTRY_PAGE_SIZE - myFreeBytes);
    myFreeBytes -= needed;
    std::memcpy(stored, aString.data(), aString.size());
    // The view keeps the given length, so a text with an embedded NUL still finds its one copy again.
    myTexts.insert(std::string_view(stored, aString.size()));
    return StringId(stored);
}

int32_t StringRegistry::GetFreeBytes() const
{
    std::lock_guard lock(myMutex);
    return myFreeBytes;
}

size_t StringRegistry::GetPageCount() const
{
    std::lock_guard lock(myMutex);
    return myPages.size();
}

size_t StringRegistry::GetStoredCount() const
{
    std::lock_guard lock(myMutex);
    return myTexts.size();
}
} // namespace Orv
