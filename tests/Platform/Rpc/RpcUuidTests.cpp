// The UUID text parser: accepted forms, refused forms and the byte layout.
#include "Rpc/RpcUuid.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
// UuidFromStringA takes a pointer to non-const unsigned characters, so the cast strips const from
// string literals. This holds only as long as the parser merely reads its input.
RPC_STATUS Parse(const char* aText, UUID& aOut)
{
    return UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(aText)), &aOut);
}
} // namespace

TEST(UuidFromStringA, StoresFirstGroupsLittleEndianAndLastGroupsInTextOrder)
{
    UUID uuid{};
    ASSERT_EQ(Parse("00112233-4455-6677-8899-aabbccddeeff", uuid), RPC_S_OK);
    // The first three groups are numbers stored low byte first: 00112233 becomes 33 22 11 00, and
    // 4455 becomes 55 44. The last two groups are plain bytes, so 8899 stays 88 99.
    const unsigned char expected[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                        0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(std::memcmp(&uuid, expected, 16), 0);

    UUID upper{};
    ASSERT_EQ(Parse("00112233-4455-6677-8899-AABBCCDDEEFF", upper), RPC_S_OK);
    EXPECT_EQ(std::memcmp(&uuid, &upper, 16), 0);
}

TEST(UuidFromStringA, NullTextGivesNil)
{
    UUID uuid;
    // Filled with a non-zero pattern, so that a nil result can only come from the call having
    // written it.
    std::memset(&uuid, 0xab, sizeof(uuid));
    ASSERT_EQ(UuidFromStringA(nullptr, &uuid), RPC_S_OK);
    const UUID nil{};
    EXPECT_EQ(std::memcmp(&uuid, &nil, 16), 0);
}

TEST(UuidFromStringA, RefusesEverythingButTheHyphenatedForm)
{
    const char* refused[] = {
        "",
        "not a guid",
        "{00112233-4455-6677-8899-aabbccddeeff}",
        "00112233-4455-6677-8899-aabbccddeef",   // 35 characters
        "00112233-4455-6677-8899-aabbccddeeff0", // 37 characters
        "0011223g-4455-6677-8899-aabbccddeeff",  // not hex
        "00112233-4455-6677-8899-aabbccddee-f",  // hyphen inside the last group
        "00112233_4455-6677-8899-aabbccddeeff",
        "001122334-455-6677-8899-aabbccddeeff", // hyphen misplaced
        "+0112233-4455-6677-8899-aabbccddeeff",
    };
    for (const char* text : refused)
    {
        UUID uuid;
        // The pattern reveals a parser that stores the groups it could read before it refuses the
        // text.
        std::memset(&uuid, 0x5a, sizeof(uuid));
        UUID before = uuid;
        EXPECT_EQ(Parse(text, uuid), RPC_S_INVALID_STRING_UUID) << text;
        EXPECT_EQ(std::memcmp(&uuid, &before, 16), 0) << text;
    }
}
