/*
 * Checks the bundled alert clip byte by byte: every 72-byte frame must carry the same header and
 * point back only to audio inside the clip, and no tag or encoder header may appear. Each test
 * checks the file size before indexing by frame, so no index runs past the end.
 */
#include <gtest/gtest.h>

#include "resource_bytes.h"

namespace zorvane {
namespace {

constexpr std::size_t kClipSize = 12168;
constexpr std::size_t kFrameSize = 72;
constexpr std::size_t kFrames = 169;
constexpr std::size_t kMainDataPerFrame = kFrameSize - 4 - 9;  // after header and side info

TEST(AlertClipTest, IsExactly169FramesOfMpeg2Layer3At16kHzMono16kbit) {
    const Bytes clip = ReadResource("alert.mp3");
    ASSERT_EQ(clip.size(), kClipSize);
    // In MPEG-2 Layer III a frame holds 72 * bitrate / sample rate bytes, so 72 * 16000 / 16000 =
    // 72, and 169 frames of 72 bytes make the 12168 bytes checked above.
    ASSERT_EQ(kFrames * kFrameSize, kClipSize);
    for (std::size_t k = 0; k < kFrames; ++k) {
        const std::size_t at = k * kFrameSize;
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(clip[at], 0xFF) << "sync";
        EXPECT_EQ(clip[at + 1] & 0xE0, 0xE0) << "sync";
        EXPECT_EQ(clip[at + 1] >> 3 & 3, 2) << "MPEG-2";
        EXPECT_EQ(clip[at + 1] >> 1 & 3, 1) << "Layer III";
        EXPECT_EQ(clip[at + 1] & 1, 1) << "no CRC: side info sits right after the header";
        EXPECT_EQ(clip[at + 2] >> 4, 2) << "16 kbit/s";
        EXPECT_EQ(clip[at + 2] >> 2 & 3, 2) << "16 kHz";
        EXPECT_EQ(clip[at + 2] >> 1 & 1, 0) << "no padding byte";
        EXPECT_EQ(clip[at + 3] >> 6, 3) << "mono";
    }
}

// A clip cut out of a longer stream could refer back into audio it no longer holds.
TEST(AlertClipTest, EveryFrameFindsItsMainDataInsideTheClip) {
    const Bytes clip = ReadResource("alert.mp3");
    ASSERT_EQ(clip.size(), kClipSize);
    for (std::size_t k = 0; k < kFrames; ++k) {
        // For MPEG-2 the first side-info byte holds main_data_begin, the number of bytes to reach
        // back for this frame's audio; frame k can only reach the 59 main-data bytes of each of
        // its k predecessors, so frame 0 must read 0 and frame 2 at most 118.
        const unsigned mainDataBegin = clip[k * kFrameSize + 4];
        EXPECT_LE(mainDataBegin, k * kMainDataPerFrame) << "frame " << k;
    }
}

TEST(AlertClipTest, CarriesNoTags) {
    const Bytes clip = ReadResource("alert.mp3");
    ASSERT_EQ(clip.size(), kClipSize);
    EXPECT_FALSE(HoldsMarker(clip, "ID3", 0, 3));
    // An ID3v1 tag would begin with TAG exactly 128 bytes before the end.
    EXPECT_FALSE(HoldsMarker(clip, "TAG", clip.size() - 128, clip.size() - 125));
    EXPECT_FALSE(HoldsMarker(clip, "APETAGEX"));
    EXPECT_FALSE(HoldsMarker(clip, "Xing"));
    EXPECT_FALSE(HoldsMarker(clip, "Info"));
    EXPECT_FALSE(HoldsMarker(clip, "LAME"));
}

}  // namespace
}  // namespace zorvane
