// Interned texts: every distinct text is stored once for the life of the process and named by a StringId, the
// address of that stored copy, so comparing two names is one pointer comparison.
#pragma once

#include "vesk/core/Hash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace Orv
{
inline constexpr int32_t STRING_REGISTRY_PAGE_SIZE = 1048576;
// The largest stored text counting its terminating NUL: texts of at most 1023 bytes are interned.
inline constexpr size_t STRING_REGISTRY_SIZE_LIMIT = 1024;

// One pointer to a NUL-terminated text owned by the registry; null stands for the empty text.
class StringId
{
public:
    constexpr StringId() = default;

    // The text; null reads as "".
    const char* GetString() const { return myString != nullptr ? myString : ""; }
    const char* c_str() const { return GetString(); }
    std::string_view GetView() const { return GetString(); }
    // The stored pointer itself, null for the empty text.
    const char* GetPointer() const { return myString; }
    bool IsEmpty() const { return myString == nullptr; }

    // Equal texts always share one pointer, so equality is by pointer.
    friend constexpr bool operator==(StringId aLeft, StringId aRight) { return aLeft.myString == aRight.myString; }

private:
    friend class StringRegistry;
    explicit constexpr StringId(const char* aString) : myString(aString) {}

    const char* myString = nullptr;
};

static_assert(sizeof(StringId) == 8 && std::is_trivially_copyable_v<StringId>);

// Hash for StringId-keyed tables: FNV-1a over the text (null hashes as ""); keys compare by pointer.
struct StringIdHash
{
    size_t operator()(StringId aId) const { return static_cast<size_t>(Fnv1a64(aId.GetView())); }
};

// Order by text (strcmp, null reading as ""), for sorted StringId tables.
struct StringIdLess
{
    bool operator()(StringId aLeft, StringId aRight) const
    {
        return std::strcmp(aLeft.GetString(), aRight.GetString()) < 0;
    }
};

class StringRegistry
{
public:
    // The process-wide registry; safe to call from any thread, during static initialisation and at exit.
    static StringId RegisterOrGetString(std::string_view aString);

    // A registry of its own, for tests of the page rules; the engine uses only the process-wide one.
    StringRegistry() = default;
    StringRegistry(const StringRegistry&) = delete;
    StringRegistry& operator=(const StringRegistry&) = delete;

    // What RegisterOrGetString does, on this registry.
    StringId Intern(std::string_view aString);

    // Test readers.
    int32_t GetFreeBytes() const;
    size_t GetPageCount() const;
    size_t GetStoredCount() const;

private:
    struct ViewHash
    {
        size_t operator()(std::string_view aText) const { return static_cast<size_t>(Fnv1a64(aText)); }
    };

    mutable std::mutex myMutex;
    std::unordered_set<std::string_view, ViewHash> myTexts;
    std::vector<std::unique_ptr<char[]>> myPages;
    int32_t myFreeBytes = 0;
};
} // namespace Orv

template <> struct std::hash<Orv::StringId> : Orv::StringIdHash
{
};
