/*
 * Checks the two bundled .ico files, each given by name, side and expected file size: the headers
 * must describe one uncompressed 32-bit image at a fixed offset, and the one-bit mask after the
 * pixels must agree with the alpha channel. The fixed offsets hold because the first test confirms
 * there is exactly one directory entry.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "resource_bytes.h"

namespace zorvane {
namespace {

struct IconCase {
    std::string name;
    std::uint32_t side;
    std::size_t fileSize;
};

// Lets gtest print a case by its file name rather than as raw bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class IconTest : public testing::TestWithParam<IconCase> {};

// The file header is 6 bytes, the single directory entry 16, so the image starts at 22 and its
// pixels follow a 40-byte bitmap header at 62.
constexpr std::size_t kDirEntry = 6;
constexpr std::size_t kImage = 22;
constexpr std::size_t kPixels = kImage + 40;

TEST_P(IconTest, IsOneUncompressed32BitImageOfTheRightSize) {
    const IconCase& c = GetParam();
    const Bytes ico = ReadResource(c.name);
    ASSERT_EQ(ico.size(), c.fileSize);

    // File header: reserved, type 1 (icon), one image.
    EXPECT_EQ(ReadLe16(ico, 0), 0u);
    EXPECT_EQ(ReadLe16(ico, 2), 1u);
    EXPECT_EQ(ReadLe16(ico, 4), 1u);

    // Directory entry.
    EXPECT_EQ(ico[kDirEntry], c.side);
    EXPECT_EQ(ico[kDirEntry + 1], c.side);
    EXPECT_EQ(ico[kDirEntry + 2], 0u) << "no palette";
    EXPECT_EQ(ReadLe16(ico, kDirEntry + 4), 1u) << "planes";
    EXPECT_EQ(ReadLe16(ico, kDirEntry + 6), 32u) << "bit count";
    // Everything after the header and directory entry is the image, e.g. 4286 - 22 = 4264 bytes
    // for the 32-pixel icon.
    EXPECT_EQ(ReadLe32(ico, kDirEntry + 8), c.fileSize - kImage) << "image bytes";
    EXPECT_EQ(ReadLe32(ico, kDirEntry + 12), kImage) << "image offset";

    // Bitmap header: the height counts the colour rows and the mask rows.
    EXPECT_EQ(ReadLe32(ico, kImage), 40u);
    EXPECT_EQ(ReadLe32(ico, kImage + 4), c.side);
    EXPECT_EQ(ReadLe32(ico, kImage + 8), 2 * c.side);
    EXPECT_EQ(ReadLe16(ico, kImage + 12), 1u);
    EXPECT_EQ(ReadLe16(ico, kImage + 14), 32u);
    EXPECT_EQ(ReadLe32(ico, kImage + 16), 0u) << "uncompressed";
}

// Readers that ignore alpha fall back on the mask, so it must match the alpha channel; and
// the picture must show something.
TEST_P(IconTest, MaskMatchesAlphaAndPictureIsNotBlank) {
    const IconCase& c = GetParam();
    const Bytes ico = ReadResource(c.name);
    ASSERT_EQ(ico.size(), c.fileSize);
    // Colour rows are 4 bytes per pixel, so the mask starts at 62 + 32 * 32 * 4 = 4158 for the
    // large icon and 62 + 16 * 16 * 4 = 1086 for the tray icon.
    const std::size_t maskStart = kPixels + c.side * c.side * 4;
    // Mask rows are padded to whole 32-bit words: for side 16, (16 + 31) / 32 * 4 = 4 bytes,
    // though only 2 carry bits.
    const std::size_t maskStride = (c.side + 31) / 32 * 4;
    // Worked through: 4158 + 32 * 4 = 4286 and 1086 + 16 * 4 = 1150, the listed file sizes.
    ASSERT_EQ(maskStart + c.side * maskStride, ico.size());

    int opaque = 0;
    int clear = 0;
    for (std::size_t y = 0; y < c.side; ++y) {
        for (std::size_t x = 0; x < c.side; ++x) {
            const unsigned alpha = ico[kPixels + (y * c.side + x) * 4 + 3];
            // Bits run from the most significant bit for the leftmost pixel; a set bit marks a
            // transparent pixel. Both arrays are indexed in the same row order, so the bottom-up
            // order of bitmap rows does not affect the comparison.
            const bool masked = ico[maskStart + y * maskStride + x / 8] & (0x80 >> (x % 8));
            EXPECT_EQ(masked, alpha == 0) << "pixel " << x << "," << y;
            opaque += alpha == 255;
            clear += alpha == 0;
        }
    }
    // More than half the pixels must be fully opaque, e.g. over 512 of 1024 for the large icon.
    EXPECT_GT(opaque, static_cast<int>(c.side * c.side / 2));
    EXPECT_GT(clear, 0) << "rounded corners are transparent";
}

// Test names end in the side, 32 or 16, via the name generator below.
INSTANTIATE_TEST_SUITE_P(Resources, IconTest,
                         testing::Values(IconCase{"zorvane.ico", 32, 4286},
                                         IconCase{"tray.ico", 16, 1150}),
                         [](const auto& info) { return std::to_string(info.param.side); });

}  // namespace
}  // namespace zorvane
