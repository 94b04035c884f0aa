// Buffers written again after a draw read them: every draw sees the contents it was issued with, also once the
// stand-in has to wait for old GL versions of the buffer, and a partial update keeps the rest of the buffer. A
// mapped dynamic vertex buffer is uploaded by the draws that read it, each the records it reads.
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

TEST_F(D3D11BufferVersionTest, DrawsUploadTheRecordsTheyReadOfAMappedBufferAndSeeWhatItHeld)
{
    constexpr UINT RECORDS = 64;
    constexpr int ROUNDS = 30;
    const Instance red = {{255, 0, 0, 255}, {0, 0}};
    const Instance green = {{0, 255, 0, 255}, {1, 0}};
    const Instance blue = {{0, 0, 255, 255}, {0, 0}};
    const Instance yellow = {{255, 255, 0, 255}, {0, 0}};
    const Instance white = {{255, 255, 255, 255}, {1, 0}};
    const std::array<int, 4> redPixel = {255, 0, 0, 255}, greenPixel = {0, 255, 0, 255}, bluePixel = {0, 0, 255, 255},
                             yellowPixel = {255, 255, 0, 255}, whitePixel = {255, 255, 255, 255};
    std::vector<uint8_t> frames[2];
    uint64_t uploaded[2] = {};
    for (const bool drawUploads : {true, false})
    {
        D3D11Test::SetDrawUploads(drawUploads);
        ID3D11Buffer* instances = MakeInstanceBuffer(D3D11_USAGE_DYNAMIC, RECORDS * sizeof(Instance), nullptr);
        ASSERT_NE(instances, nullptr);
        BindInstancedQuads(instances, sizeof(Instance));
        const auto write = [&](std::initializer_list<std::pair<UINT, Instance>> aRecords) {
            D3D11_MAPPED_SUBRESOURCE mapped = {};
            ASSERT_EQ(myContext->Map(instances, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
            for (const auto& [at, record] : aRecords)
            {
                std::memcpy(static_cast<Instance*>(mapped.pData) + at, &record, sizeof(record));
            }
            myContext->Unmap(instances, 0);
        };
        const uint64_t before = D3D11Test::GetUploadedBufferBytes();
        // More rounds than the buffer keeps GL versions, so later rounds draw from reused ones that hold older
        // records.
        for (int round = 0; round < ROUNDS; ++round)
        {
            // Record 0 is drawn, then record 1 of the same map: the second draw needs what the first did not upload.
            write({{0, red}, {1, green}});
            myContext->DrawInstanced(6, 1, 0, 0);
            EXPECT_EQ(Pixel(16, 24), redPixel) << drawUploads;
            myContext->DrawInstanced(6, 1, 0, 1);
            EXPECT_EQ(Pixel(48, 24), greenPixel) << drawUploads;
            // A map no draw reads, then one drawn from the start after draws read the buffer.
            write({{0, white}});
            write({{0, blue}});
            myContext->DrawInstanced(6, 1, 0, 0);
            EXPECT_EQ(Pixel(16, 24), bluePixel) << drawUploads;
            EXPECT_EQ(Pixel(48, 24), greenPixel) << drawUploads;
            // The last two records of the buffer.
            write({{RECORDS - 2, yellow}, {RECORDS - 1, white}});
            myContext->DrawInstanced(6, 2, 0, RECORDS - 2);
            EXPECT_EQ(Pixel(16, 24), yellowPixel) << drawUploads;
            EXPECT_EQ(Pixel(48, 24), whitePixel) << drawUploads;
        }
        frames[drawUploads] = D3D11Test::ReadBackBuffer(mySwapChain);
        uploaded[drawUploads] = D3D11Test::GetUploadedBufferBytes() - before;
    }
    D3D11Test::SetDrawUploads(true);
    EXPECT_EQ(frames[0], frames[1]);
    // Uploaded at each draw of a round: record 0; records 0 and 1 into another version, as the first draw read the
    // buffer; record 0; all 64. At each unmap otherwise: the whole buffer four times.
    EXPECT_EQ(uploaded[true], ROUNDS * (1 + 2 + 1 + RECORDS) * sizeof(Instance));
    EXPECT_EQ(uploaded[false], ROUNDS * 4 * RECORDS * sizeof(Instance));
}
} // namespace
