/*
 * Checks the PNG icons kept under the hicolor theme for each size listed, and reruns
 * tools/make_icons.py into a fresh temporary directory to confirm it writes the committed .ico and
 * PNG files byte for byte. The second test needs python3 on the path and the POSIX mkdtemp.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resource_bytes.h"

namespace zorvane {
namespace {

const int kThemeSizes[] = {16, 32, 48, 64, 128, 256};

std::string ThemeIcon(int size) {
    const std::string side = std::to_string(size);
    return "icons/hicolor/" + side + "x" + side + "/apps/io.github.zorvane.Zorvane.png";
}

// PNG stores integers big-endian, unlike the little-endian readers used for .ico.
std::uint32_t ReadBe32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The desktop looks icons up by the directory's size, so each file must be that size.
TEST(ThemeIconTest, EachIsAnRgbaPngOfItsDirectorysSize) {
    for (int size : kThemeSizes) {
        const Bytes png = ReadResource(ThemeIcon(size));
        // The IHDR chunk, with its 13 data bytes and 4-byte CRC, ends at byte 33, so a longer file
        // has every byte read below.
        ASSERT_GT(png.size(), 33u) << ThemeIcon(size);
        EXPECT_EQ(png[0], 0x89u) << size;
        // The range [1, 8) fits the seven remaining signature bytes exactly, so they must sit
        // directly after the 0x89 byte.
        EXPECT_TRUE(HoldsMarker(png, "PNG\r\n\x1a\n", 1, 8)) << size;
        // The chunk type follows the first chunk's 4-byte length, and width and height are the
        // first two fields of its data.
        EXPECT_TRUE(HoldsMarker(png, "IHDR", 12, 16)) << size;
        EXPECT_EQ(ReadBe32(png, 16), static_cast<std::uint32_t>(size));
        EXPECT_EQ(ReadBe32(png, 20), static_cast<std::uint32_t>(size));
        EXPECT_EQ(png[24], 8u) << "bit depth";
        EXPECT_EQ(png[25], 6u) << "colour type RGBA";
    }
}

// The committed pictures are what the generator draws today, so an edit of the drawing
// cannot leave stale files behind.
TEST(ThemeIconTest, GeneratorReproducesEveryCommittedIcon) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zorvane-icons-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the buffer must be writable and afterwards holds
    // the created directory's name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path out = pattern;
    // Both paths are wrapped in single quotes so the shell passes them as one argument each.
    const std::string command = "python3 '" + std::string(ZORVANE_SOURCE_DIR) +
                                "/tools/make_icons.py' '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<std::string> names = {"zorvane.ico", "tray.ico"};
    for (int size : kThemeSizes) {
        names.push_back(ThemeIcon(size));
    }
    for (const std::string& name : names) {
        // A file the generator did not write reads as empty and so fails the comparison.
        EXPECT_EQ(ReadFile(out / name), ReadResource(name)) << name;
    }
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace zorvane
