// Buffers written again after a draw read them: every draw sees the contents it was issued with, also once the
// stand-in has to wait for old GL versions of the buffer, and a partial update keeps the rest of the buffer.
#include "D3D11Fixture.h"

#include <cstring>

using namespace D3D11Testing;

namespace
{
struct Instance
{
    uint32_t myColor[4];
    float myOffset[2];
};

class D3D11BufferVersionTest : public D3D11Fixture
{
protected:
    ID3D11Buffer* MakeInstanceBuffer(D3D11_USAGE aUsage, UINT aBytes, const void* aData)
    {
        const D3D11_BUFFER_DESC desc = {
            aBytes, aUsage, D3D11_BIND_VERTEX_BUFFER, aUsage == D3D11_USAGE_DYNAMIC ? D3D11_CPU_ACCESS_WRITE : 0u,
            0,      0};
        const D3D11_SUBRESOURCE_DATA data = {aData, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        EXPECT_EQ(myDevice->CreateBuffer(&desc, aData ? &data : nullptr, &buffer), S_OK);
        return Keep(buffer);
    }
};

TEST_F(D3D11BufferVersionTest, EachDrawSeesWhatTheBufferHeldWhenItWasIssued)
{
    ID3D11Buffer* instances = MakeInstanceBuffer(D3D11_USAGE_DYNAMIC, sizeof(Instance), nullptr);
    ASSERT_NE(instances, nullptr);
    BindInstancedQuads(instances, sizeof(Instance));
    // More rounds than the buffer keeps GL versions, so later rounds wait for old ones and reuse them.
    constexpr uint32_t ROUNDS = 150;
    for (uint32_t round = 0; round < ROUNDS; ++round)
    {
        const Instance instance = {{round, 255 - round, round % 2 ? 200u : 50u, 255}, {float(round % 2), 0}};
        D3D11_MAPPED_SUBRESOURCE mapped = {};
        ASSERT_EQ(myContext->Map(instances, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        std::memcpy(mapped.pData, &instance, sizeof(instance));
        myContext->Unmap(instances, 0);
        myContext->DrawInstanced(6, 1, 0, 0);
    }
    const std::array<int, 4> left = Pixel(16, 24);
    const std::array<int, 4> right = Pixel(48, 24);
    EXPECT_EQ(left, (std::array<int, 4>{148, 107, 50, 255}));
    EXPECT_EQ(right, (std::array<int, 4>{149, 106, 200, 255}));
}

TEST_F(D3D11BufferVersionTest, PartialUpdatesAfterDrawsKeepTheRestOfTheBuffer)
{
    const Instance initial[] = {{{255, 0, 0, 255}, {0, 0}}, {{0, 255, 0, 255}, {1, 0}}};
    ID3D11Buffer* instances = MakeInstanceBuffer(D3D11_USAGE_DEFAULT, sizeof(initial), initial);
    ASSERT_NE(instances, nullptr);
    BindInstancedQuads(instances, sizeof(Instance));
    // Each round changes one instance's colour only, the two in turn; reused GL versions hold older contents.
    constexpr uint32_t ROUNDS = 150;
    for (uint32_t round = 0; round < ROUNDS; ++round)
    {
        const uint32_t color[4] = {round, 255 - round, 9, 255};
        const UINT at = (round % 2) * sizeof(Instance);
        const D3D11_BOX box = {at, 0, 0, at + static_cast<UINT>(sizeof(color)), 1, 1};
        myContext->UpdateSubresource(instances, 0, &box, color, 0, 0);
        myContext->DrawInstanced(6, 2, 0, 0);
    }
    EXPECT_EQ(Pixel(16, 24), (std::array<int, 4>{148, 107, 9, 255}));
    EXPECT_EQ(Pixel(48, 24), (std::array<int, 4>{149, 106, 9, 255}));
}
} // namespace
