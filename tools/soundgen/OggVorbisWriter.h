// A minimal Ogg Vorbis writer, for test and fuzz inputs: mono, short blocks of 256 samples only, one floor of
// two points and one residue whose vector codebook holds -1, 0 and +1. Each block puts a single spectral line at
// a chosen bin, so the file decodes to a quiet tone. Nothing here is tuned for sound quality or size; what
// matters is that every header field and packet is what a conforming decoder expects.
// Header-only, so the audio tests and the fuzz seed generator share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen
{
class VorbisBits
{
public:
    // Vorbis packs values least significant bit first.
    void Put(uint32_t aValue, int aBits)
    {
        for (int i = 0; i < aBits; ++i)
        {
            PutBit((aValue >> i) & 1u);
        }
    }
    // A Huffman codeword goes out in reading order, its first bit first.
    void PutCodeword(uint32_t aCode, int aLength)
    {
        for (int i = aLength - 1; i >= 0; --i)
        {
            PutBit((aCode >> i) & 1u);
        }
    }
    void PutBytes(const std::string& aText)
    {
        for (const char c : aText)
        {
            Put(static_cast<uint8_t>(c), 8);
        }
    }
    const std::vector<uint8_t>& Bytes() const { return myBytes; }

private:
    void PutBit(uint32_t aBit)
    {
        if (myUsed == 0)
        {
            myBytes.push_back(0);
        }
        myBytes.back() = static_cast<uint8_t>(myBytes.back() | (aBit << myUsed));
        myUsed = (myUsed + 1) % 8;
    }

    std::vector<uint8_t> myBytes;
    int myUsed = 0;
};

struct OggVorbisOptions
{
    uint32_t mySampleRate = 48000;
    int myBlocks = 40;       // audio packets; each adds 128 samples after the first
    int myToneBin = 8;       // the spectral line, 0 to 127
    std::string myVendor = "vesk soundgen";
    std::vector<std::string> myComments = {"TITLE=tone"};
};

namespace OggVorbisDetail
{
inline constexpr int BLOCK = 256;
inline constexpr int HALF = BLOCK / 2;
inline constexpr int PARTITION = 16;

// The Vorbis float format: a 21-bit mantissa, a 10-bit exponent biased by 788, and a sign bit.
inline uint32_t PackFloat(int aInteger)
{
    const uint32_t sign = aInteger < 0 ? 0x80000000u : 0u;
    const uint32_t mantissa = static_cast<uint32_t>(aInteger < 0 ? -aInteger : aInteger);
    return sign | (788u << 21) | mantissa;
}

inline void PutLe32(std::vector<uint8_t>& aOut, uint32_t aValue)
{
    for (int i = 0; i < 4; ++i)
    {
        aOut.push_back(static_cast<uint8_t>(aValue >> (8 * i)));
    }
}

inline std::vector<uint8_t> IdentificationHeader(const OggVorbisOptions& aOptions)
{
    VorbisBits bits;
    bits.Put(1, 8);
    bits.PutBytes("vorbis");
    bits.Put(0, 32);                   // version
    bits.Put(1, 8);                    // channels
    bits.Put(aOptions.mySampleRate, 32);
    bits.Put(0, 32);                   // maximum, nominal and minimum bit rates: unset
    bits.Put(0, 32);
    bits.Put(0, 32);
    bits.Put(8, 4);                    // both block sizes 2^8
    bits.Put(8, 4);
    bits.Put(1, 1);                    // framing
    return bits.Bytes();
}

inline std::vector<uint8_t> CommentHeader(const OggVorbisOptions& aOptions)
{
    std::vector<uint8_t> out = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    PutLe32(out, static_cast<uint32_t>(aOptions.myVendor.size()));
    out.insert(out.end(), aOptions.myVendor.begin(), aOptions.myVendor.end());
    PutLe32(out, static_cast<uint32_t>(aOptions.myComments.size()));
    for (const std::string& comment : aOptions.myComments)
    {
        PutLe32(out, static_cast<uint32_t>(comment.size()));
        out.insert(out.end(), comment.begin(), comment.end());
    }
    out.push_back(1); // framing
    return out;
}

inline void PutCodebookHeader(VorbisBits& aBits, const std::vector<int>& aLengths)
{
    aBits.Put(0x564342, 24); // "BCV"
    aBits.Put(1, 16);        // dimensions
    aBits.Put(static_cast<uint32_t>(aLengths.size()), 24);
    aBits.Put(0, 1); // not ordered
    aBits.Put(0, 1); // not sparse
    for (const int length : aLengths)
    {
        aBits.Put(static_cast<uint32_t>(length - 1), 5);
    }
}

inline std::vector<uint8_t> SetupHeader()
{
    VorbisBits bits;
    bits.Put(5, 8);
    bits.PutBytes("vorbis");
    bits.Put(1, 8); // two codebooks
    // Book 0, the residue classes: two entries of one bit, no vectors.
    PutCodebookHeader(bits, {1, 1});
    bits.Put(0, 4);
    // Book 1, the residue values: entry 0 is 0, entry 1 is -1, entry 2 is +1 (codewords 0, 10 and 11).
    PutCodebookHeader(bits, {1, 2, 2});
    bits.Put(1, 4);              // lookup type 1
    bits.Put(PackFloat(-1), 32); // minimum value
    bits.Put(PackFloat(1), 32);  // delta
    bits.Put(1, 4);              // two bits per multiplicand
    bits.Put(0, 1);              // not cumulative
    bits.Put(1, 2);              // multiplicands 1, 0, 2 give 0, -1, +1
    bits.Put(0, 2);
    bits.Put(2, 2);
    // One time-domain transform, which must be 0.
    bits.Put(0, 6);
    bits.Put(0, 16);
    // One floor of type 1: no partitions, so only the two end points at x = 0 and x = 128.
    bits.Put(0, 6);
    bits.Put(1, 16);
    bits.Put(0, 5);
    bits.Put(1, 2); // multiplier 2: points of 7 bits
    bits.Put(7, 4); // range bits: x runs to 128
    // One residue of type 1 over the whole half block, in partitions of 16, one class using book 1.
    bits.Put(0, 6);
    bits.Put(1, 16);
    bits.Put(0, 24);
    bits.Put(HALF, 24);
    bits.Put(PARTITION - 1, 24);
    bits.Put(0, 6); // one classification
    bits.Put(0, 8); // class book 0
    bits.Put(1, 3); // class 0 has a book in pass 0 only
    bits.Put(0, 1);
    bits.Put(1, 8);
    // One mapping: one submap, no coupling.
    bits.Put(0, 6);
    bits.Put(0, 16);
    bits.Put(0, 1);
    bits.Put(0, 1);
    bits.Put(0, 2);
    bits.Put(0, 8); // unused time configuration
    bits.Put(0, 8); // floor 0
    bits.Put(0, 8); // residue 0
    // One mode: short blocks, mapping 0.
    bits.Put(0, 6);
    bits.Put(0, 1);
    bits.Put(0, 16);
    bits.Put(0, 16);
    bits.Put(0, 8);
    bits.Put(1, 1); // framing
    return bits.Bytes();
}

inline std::vector<uint8_t> AudioPacket(int aBlock, int aToneBin)
{
    VorbisBits bits;
    bits.Put(0, 1); // audio
    // Floor: used, flat near full scale.
    bits.Put(1, 1);
    bits.Put(120, 7);
    bits.Put(120, 7);
    // Residue, pass 0: for each partition its class (always 0), then its 16 values.
    for (int partition = 0; partition < HALF / PARTITION; ++partition)
    {
        bits.PutCodeword(0, 1);
        for (int i = 0; i < PARTITION; ++i)
        {
            const int bin = partition * PARTITION + i;
            if (bin == aToneBin)
            {
                bits.PutCodeword(aBlock % 2 == 0 ? 0b11 : 0b10, 2); // the line, alternating +1 and -1
            }
            else
            {
                bits.PutCodeword(0, 1);
            }
        }
    }
    return bits.Bytes();
}

inline uint32_t OggCrc(const std::vector<uint8_t>& aPage)
{
    uint32_t crc = 0;
    for (const uint8_t byte : aPage)
    {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int k = 0; k < 8; ++k)
        {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
    }
    return crc;
}

// One page holding whole packets (each under 255 x 255 bytes).
inline void AppendPage(std::vector<uint8_t>& aOut, const std::vector<std::vector<uint8_t>>& aPackets,
                       uint8_t aFlags, uint64_t aGranule, uint32_t aSequence)
{
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, aFlags};
    for (int i = 0; i < 8; ++i)
    {
        page.push_back(static_cast<uint8_t>(aGranule >> (8 * i)));
    }
    PutLe32(page, 0x76657368); // stream serial number
    PutLe32(page, aSequence);
    PutLe32(page, 0); // CRC, filled in below
    std::vector<uint8_t> lacing;
    for (const std::vector<uint8_t>& packet : aPackets)
    {
        size_t left = packet.size();
        while (left >= 255)
        {
            lacing.push_back(255);
            left -= 255;
        }
        lacing.push_back(static_cast<uint8_t>(left));
    }
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    for (const std::vector<uint8_t>& packet : aPackets)
    {
        page.insert(page.end(), packet.begin(), packet.end());
    }
    const uint32_t crc = OggCrc(page);
    for (int i = 0; i < 4; ++i)
    {
        page[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    }
    aOut.insert(aOut.end(), page.begin(), page.end());
}
} // namespace OggVorbisDetail

// The whole file. Decoders give 128 samples for every block after the first.
inline std::vector<uint8_t> WriteOggVorbis(const OggVorbisOptions& aOptions = {})
{
    using namespace OggVorbisDetail;
    std::vector<uint8_t> out;
    AppendPage(out, {IdentificationHeader(aOptions)}, 0x02, 0, 0);
    AppendPage(out, {CommentHeader(aOptions), SetupHeader()}, 0x00, 0, 1);
    // Audio in pages of up to 16 packets; a page's granule position counts the samples complete at its end.
    uint32_t sequence = 2;
    for (int first = 0; first < aOptions.myBlocks; first += 16)
    {
        std::vector<std::vector<uint8_t>> packets;
        const int last = first + 16 < aOptions.myBlocks ? first + 16 : aOptions.myBlocks;
        for (int block = first; block < last; ++block)
        {
            packets.push_back(AudioPacket(block, aOptions.myToneBin));
        }
        const uint8_t flags = last == aOptions.myBlocks ? 0x04 : 0x00;
        AppendPage(out, packets, flags, static_cast<uint64_t>(last - 1) * HALF, sequence++);
    }
    return out;
}
} // namespace SoundGen
