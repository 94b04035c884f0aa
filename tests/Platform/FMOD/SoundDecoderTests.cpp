// Sound decoding: Ogg Vorbis files decode to the mixer format, and damaged files are refused before the
// system's decoders see what they cannot survive.
#include "FMOD/SoundDecoder.h"
#include "FMOD/TestSeams.h"
#include "soundgen/OggVorbisWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
std::string FromHex(std::string_view aHex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < aHex.size(); i += 2)
    {
        bytes.push_back(static_cast<char>(std::stoi(std::string(aHex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string ToString(const std::vector<uint8_t>& aBytes)
{
    return {aBytes.begin(), aBytes.end()};
}

// A fuzzed file of 336 bytes: its comment header claims comments far longer than the file, on which the
// system's stb_vorbis 1.22 spins, then frees pointers it never set.
const char* const COMMENT_HEADER_CRASH =
    "4f67675300020000000000000000e468626e0000000026408e1b011e01766f726269730000000003401f000000000000800601000000"
    "000099014f67675300000000000000000000e468626e01000000a75dd75f0b60ffffffffffffffffffb503766f726269733400000058"
    "6970682e4f7267206c6962566f72626973204920323032303037303420285265647563696e6720394621641053884919a57b4f2a9558"
    "4ac811525829451d534c534995529629451d631453482153d63165a173146720a766256414ffffff11627c303a95a24228bec7de52e9"
    "2d858a5b8abdd71a53eb2d84184b69c1086173edb5d5dc4a6ac5185dd7638c31c6c5e2532882d09055005f0001000040040142435601"
    "000a0000c2500c455180d090550040060b00800014457114c7711c479224cb024243560100400000020000288ee12892234992655979"
    "6496a6965996a8b9aa2ffbae";

// The comment packet of a written file starts on the second page, after its 28 header and lacing bytes.
size_t CommentPacketOffset(const std::vector<uint8_t>& aFile)
{
    const size_t secondPage = 28 + 30;
    return secondPage + 27 + aFile[secondPage + 26];
}
} // namespace

TEST(SoundDecoder, DecodesOggVorbisToTheMixFormat)
{
    Orv::Test::TempFolder folder;
    SoundGen::OggVorbisOptions options;
    options.mySampleRate = FMOD::Test::SAMPLE_RATE;
    options.myBlocks = 40;
    const auto path = folder.Write("tone.OGG", ToString(SoundGen::WriteOggVorbis(options)));
    FMOD::Sound::SampleData data;
    ASSERT_TRUE(FMOD::Sound::DecodeFile(path, data));
    EXPECT_EQ(data.channels, 1);
    EXPECT_EQ(data.FrameCount(), 39 * 128); // 128 samples for each block after the first
    float peak = 0.0f;
    for (const float sample : data.samples)
    {
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
}

TEST(SoundDecoder, RefusesOggHeadersThatDoNotFitTheirPackets)
{
    const std::vector<uint8_t> good = SoundGen::WriteOggVorbis();
    const size_t comments = CommentPacketOffset(good);
    auto patched = [&](size_t aOffset, std::vector<uint8_t> aBytes) {
        std::vector<uint8_t> file = good;
        std::copy(aBytes.begin(), aBytes.end(), file.begin() + static_cast<std::ptrdiff_t>(aOffset));
        return ToString(file);
    };
    const size_t vendorLength = comments + 7;
    const size_t commentCount = vendorLength + 4 + SoundGen::OggVorbisOptions{}.myVendor.size();
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"fuzzed comment header", FromHex(COMMENT_HEADER_CRASH)},
        {"vendor text past the packet", patched(vendorLength, {0xff, 0xff, 0xff, 0x7f})},
        {"comment count past the packet", patched(commentCount, {0x00, 0x00, 0x00, 0x40})},
        {"comment length past the packet", patched(commentCount + 4, {0xf0, 0xff, 0xff, 0xff})},
        {"setup header cut short", ToString(good).substr(0, comments + 60)},
        {"identification header only", ToString(good).substr(0, 58)},
        {"no pages", "OggS"},
        {"empty", ""},
    };
    Orv::Test::TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FMOD::Sound::SampleData data;
        data.samples.assign(4, 1.0f);
        EXPECT_FALSE(FMOD::Sound::DecodeFile(folder.Write("bad.ogg", c.bytes), data));
        EXPECT_TRUE(data.samples.empty());
    }
}

// A vendor text a little longer than its packet: stb_vorbis reads the missing bytes as end-of-packet markers, which
// also pass as a negative comment count and a set framing bit, fits it in the decoder's arena and decodes the
// sound. Only the comment header check refuses it.
TEST(SoundDecoder, TheCommentCheckRefusesAVendorTextThatRunsPastItsPacket)
{
    std::vector<uint8_t> file = SoundGen::WriteOggVorbis();
    const size_t vendorLength = CommentPacketOffset(file) + 7;
    const uint32_t claimed = static_cast<uint32_t>(SoundGen::OggVorbisOptions{}.myVendor.size()) + 64;
    for (int i = 0; i < 4; ++i)
    {
        file[vendorLength + static_cast<size_t>(i)] = static_cast<uint8_t>(claimed >> (8 * i));
    }
    Orv::Test::TempFolder folder;
    FMOD::Sound::SampleData data;
    EXPECT_FALSE(FMOD::Sound::DecodeFile(folder.Write("long_vendor.ogg", ToString(file)), data));
    EXPECT_TRUE(data.samples.empty());
}

// SDL decodes this IMA ADPCM file, whose data chunk runs past the end, to no samples at all.
TEST(SoundDecoder, AWavOfNoSamplesDecodesToAnEmptySound)
{
    Orv::Test::TempFolder folder;
    const auto path = folder.Write(
        "empty.wav", FromHex("57415645666d74201400000011000100112b0000d515000000010400020000006461746188888888"));
    FMOD::Sound::SampleData data;
    FMOD::Sound::DecodeFile(path, data);
    EXPECT_EQ(data.FrameCount(), 0);
}

// Sounds are kept whole at the mixer rate: more than ten minutes of stereo (twenty of mono) is refused, also when
// a small file gets there by claiming a very low rate.
TEST(SoundDecoder, SoundsLongerThanTenMinutesOfStereoAreRefused)
{
    Orv::Test::TempFolder folder;
    FMOD::Sound::SampleData data;
    // 14000 mono frames at 10 Hz: 1400 seconds from 28 kB of file, 67 million mixer frames.
    std::string wav = "RIFF";
    auto put = [&](uint32_t aValue, int aBytes) {
        for (int i = 0; i < aBytes; ++i)
        {
            wav.push_back(static_cast<char>(aValue >> (8 * i)));
        }
    };
    put(36 + 28000, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(10, 4);
    put(20, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(28000, 4);
    wav += std::string(28000, '\x10');
    EXPECT_FALSE(FMOD::Sound::DecodeFile(folder.Write("long.wav", wav), data));

    // 76 blocks of 128 mono samples at 8 Hz: 1216 seconds.
    SoundGen::OggVorbisOptions options;
    options.mySampleRate = 8;
    options.myBlocks = 77;
    EXPECT_FALSE(FMOD::Sound::DecodeFile(folder.Write("long.ogg", ToString(SoundGen::WriteOggVorbis(options))), data));
}
