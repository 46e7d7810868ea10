// The program folder's data files: each one present, with the size and frame layout the
// windows draw it with. How the pictures look is not tested here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The data folder is the path given by the HANGARNET_DATA_DIR macro.
fs::path dataDir() {
    return HANGARNET_DATA_DIR;
}

// A missing or unreadable file gives an empty vector, because the failed stream yields an empty
// range; callers turn that into a failure through their size checks.
std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read. b.at throws std::out_of_range past the end, so a short file fails the test
// instead of reading beyond it; bytes 0x36 0x00 give 54.
std::uint32_t le16(const std::vector<std::uint8_t>& b, size_t at) {
    return b.at(at) | (b.at(at + 1) << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, size_t at) {
    return (b.at(at) << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) | b.at(at + 3);
}

// Returns an empty string when the range runs past the end, so a short file simply fails the
// comparison.
std::string text(const std::vector<std::uint8_t>& b, size_t at, size_t n) {
    return at + n <= b.size() ? std::string(b.begin() + long(at), b.begin() + long(at + n)) : "";
}

// Folder names are matched without regard to case, as the program does: "Log/images" is
// the same folder as "Log/Images".
std::optional<fs::path> findIgnoringCase(const fs::path& base, const fs::path& relative) {
    // Walks the path one part at a time, taking in each folder the entry whose name equals the
    // part once both are lower-cased; if several entries match, the last one listed wins.
    fs::path at = base;
    for (const fs::path& part : relative) {
        std::optional<fs::path> match;
        std::error_code ec;
        // With the error-code form, a missing or unreadable folder lists nothing, so the lookup
        // ends in nullopt instead of throwing.
        for (const auto& entry : fs::directory_iterator(at, ec)) {
            const std::string a = entry.path().filename().string(), b = part.string();
            if (a.size() == b.size() &&
                std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                    return std::tolower(static_cast<unsigned char>(x)) ==
                           std::tolower(static_cast<unsigned char>(y));
                }))
                match = entry.path();
        }
        if (!match) return std::nullopt;
        at = *match;
    }
    return at;
}

// The expected pixel size, and how many frames of equal width lie side by side.
struct Bmp {
    std::string file;
    int width, height, frames;
};

// gtest prints a parameter with this, so failures name the file.
void PrintTo(const Bmp& b, std::ostream* os) {
    *os << b.file;
}

class SkinBitmap : public testing::TestWithParam<Bmp> {};

TEST_P(SkinBitmap, IsUncompressed24BitWithWholeFrames) {
    const Bmp& want = GetParam();
    const auto b = readAll(dataDir() / "skin" / want.file);
    // 54 bytes is the 14-byte file header plus the 40-byte info header that the checks below read.
    ASSERT_GE(b.size(), 54u) << want.file << " missing or truncated";
    EXPECT_EQ(text(b, 0, 2), "BM");
    EXPECT_EQ(le32(b, 2), b.size()) << "size field";
    EXPECT_EQ(le32(b, 14), 40u) << "info header";
    EXPECT_EQ(le16(b, 26), 1u) << "planes";
    EXPECT_EQ(le16(b, 28), 24u) << "bits per pixel";
    EXPECT_EQ(le32(b, 30), 0u) << "compression";
    EXPECT_EQ(int(le32(b, 18)), want.width);
    EXPECT_EQ(int(le32(b, 22)), want.height);  // positive: rows stored bottom-up
    // Rows are padded to a multiple of 4 bytes: a width of 85 gives 255 bytes, rounded up to 256.
    const std::uint32_t stride = (want.width * 3 + 3) & ~3u;
    // Offset 10 holds where the pixels start; the file must end right after the last row, with
    // nothing trailing.
    EXPECT_EQ(b.size(), le32(b, 10) + stride * want.height) << "pixel data";
    EXPECT_EQ(want.width % want.frames, 0) << "frames of equal width";
}

// Image buttons are five frames wide; the image lists hold their pictures side by side.
INSTANTIATE_TEST_SUITE_P(
    Skin, SkinBitmap,
    testing::Values(Bmp{"bg.bmp", 800, 600, 1}, Bmp{"green.bmp", 85, 17, 5},
                    Bmp{"connect.bmp", 105, 21, 5}, Bmp{"disco.bmp", 105, 21, 5},
                    Bmp{"up.bmp", 200, 17, 5}, Bmp{"down.bmp", 190, 19, 5},
                    Bmp{"all.bmp", 110, 16, 5}, Bmp{"OKL.bmp", 115, 16, 5},
                    Bmp{"VVS.bmp", 115, 16, 5}, Bmp{"close.bmp", 55, 11, 5},
                    Bmp{"minimiz.bmp", 40, 8, 5}, Bmp{"progbar.bmp", 100, 3, 1},
                    Bmp{"slotrows.bmp", 4 * 157, 16, 4}, Bmp{"ranks.bmp", 18 * 33, 13, 18},
                    Bmp{"userrow.bmp", 132, 14, 1}, Bmp{"quick.bmp", 7 * 16, 15, 7}),
    [](const auto& info) {
        // Test names are the file stem, so OKL.bmp runs under the name OKL.
        std::string name = info.param.file.substr(0, info.param.file.find('.'));
        return name;
    });

TEST(SkinBitmap, EveryRankBadgeHasTheTransparentColourInItsCorner) {
    const auto b = readAll(dataDir() / "skin" / "ranks.bmp");
    ASSERT_GE(b.size(), 54u);
    // 18 badges of 33 pixels give rows of 1782 bytes, padded to 1784.
    const std::uint32_t stride = (18 * 33 * 3 + 3) & ~3u;
    // Row 12 of 13 in storage order is the top row on screen, so each px below is a badge's
    // top-left pixel.
    const size_t topRow = le32(b, 10) + size_t(12) * stride;  // bottom-up: the last row stored
    for (int badge = 0; badge < 18; ++badge) {
        const size_t px = topRow + size_t(badge) * 33 * 3;
        EXPECT_EQ(b.at(px), 0xff) << "badge " << badge;      // blue
        EXPECT_EQ(b.at(px + 1), 0x00) << "badge " << badge;  // green
        EXPECT_EQ(b.at(px + 2), 0xff) << "badge " << badge;  // red: clFuchsia
    }
}

struct Gif {
    std::string file;
    int width, height;
};

// Walks the GIF's blocks to the trailer: logical screen size and the number of frames.
struct GifInfo {
    int width = 0, height = 0, frames = 0;
    bool complete = false;
};

// Returns what it has read so far, with complete still false, when the header is neither GIF87a
// nor GIF89a, a block kind is unknown, a frame lies outside the logical screen or the data runs
// out before the trailer.
GifInfo parseGif(const std::vector<std::uint8_t>& b) {
    GifInfo info;
    if (b.size() < 13 || (text(b, 0, 6) != "GIF89a" && text(b, 0, 6) != "GIF87a")) return info;
    info.width = int(le16(b, 6));
    info.height = int(le16(b, 8));
    size_t at = 13;
    // Bit 0x80 of the packed byte at offset 10 marks a global colour table of 3 * 2^(n+1) bytes, n
    // being the low three bits: n = 7 skips 768 bytes.
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    // Each data sub-block is a length byte followed by that many bytes, and the run ends at a zero
    // length, which the final increment steps past. Running off the end leaves at beyond the size,
    // which ends the outer loop.
    auto skipSubBlocks = [&] {
        while (at < b.size() && b[at] != 0)
            at += b[at] + 1u;
        ++at;
    };
    while (at < b.size()) {
        const std::uint8_t kind = b[at];
        if (kind == 0x3b) {
            info.complete = true;
            break;
        }
        if (kind == 0x21) {
            at += 2;
            skipSubBlocks();
        } else if (kind == 0x2c) {
            // The image descriptor is 10 bytes: the 0x2c byte, then left, top, width, height and a
            // flags byte.
            if (at + 10 > b.size()) break;
            const int x = int(le16(b, at + 1)), y = int(le16(b, at + 3));
            const int w = int(le16(b, at + 5)), h = int(le16(b, at + 7));
            // A frame that sticks out of the logical screen counts as a broken file.
            if (x + w > info.width || y + h > info.height) break;
            const std::uint8_t flags = b[at + 9];
            at += 10;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at;  // LZW minimum code size
            skipSubBlocks();
            ++info.frames;
        } else {
            break;
        }
    }
    return info;
}

// The smileys, at the sizes of the picker's picture controls; the chat shows the same files.
const Gif kSmileys[] = {
    {"beer.gif", 57, 16},  {"biggrin.gif", 15, 15},  {"boks.gif", 62, 28},
    {"bye.gif", 15, 15},   {"cheek_ki.gif", 34, 15}, {"confused.gif", 15, 22},
    {"eyes.gif", 35, 38},  {"friday.gif", 57, 28},   {"frown.gif", 15, 15},
    {"idea.gif", 15, 32},  {"lamer.gif", 15, 20},    {"love.gif", 19, 27},
    {"mad.gif", 15, 15},   {"pofig.gif", 18, 61},    {"protest.gif", 26, 22},
    {"puke.gif", 64, 32},  {"rolleyes.gif", 15, 15}, {"shuffle.gif", 15, 20},
    {"smile.gif", 15, 15}, {"super.gif", 26, 28},    {"tongue.gif", 15, 15},
    {"wedge.gif", 19, 20}, {"wink.gif", 15, 15},
};

void PrintTo(const Gif& g, std::ostream* os) {
    *os << g.file;
}

class SmileyPicture : public testing::TestWithParam<Gif> {};

TEST_P(SmileyPicture, ChatAndPickerCopiesAreWholeAnimations) {
    const Gif& want = GetParam();
    // The chat's folder and the picker's folder must each hold a complete copy at the listed size
    // with at least two frames.
    for (const fs::path& folder : {dataDir() / "Log" / "Images", dataDir() / "skin" / "picker"}) {
        SCOPED_TRACE(folder.string());
        const GifInfo info = parseGif(readAll(folder / want.file));
        EXPECT_TRUE(info.complete) << want.file << " missing or cut short";
        EXPECT_EQ(info.width, want.width);
        EXPECT_EQ(info.height, want.height);
        EXPECT_GE(info.frames, 2) << "animated";
    }
}

INSTANTIATE_TEST_SUITE_P(Smileys, SmileyPicture, testing::ValuesIn(kSmileys), [](const auto& info) {
    return info.param.file.substr(0, info.param.file.find('.'));
});

// Counts the entries of Log that a case-blind lookup of images resolves to; that is one when such
// a folder exists and none otherwise.
TEST(PictureFolder, IsOneFolderFoundUnderEitherSpelling) {
    int matches = 0;
    for (const auto& entry : fs::directory_iterator(dataDir() / "Log"))
        if (findIgnoringCase(dataDir() / "Log", "images") == entry.path()) ++matches;
    EXPECT_EQ(matches, 1);
    EXPECT_TRUE(findIgnoringCase(dataDir(), "Log/Images/smile.gif"));

    // The logo is looked up under the other spelling of the same folder, and it must start with
    // the JPEG start marker and end with the end marker.
    const auto logo = findIgnoringCase(dataDir(), "Log/images/logo.jpg");
    ASSERT_TRUE(logo);
    const auto b = readAll(*logo);
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(b[0], 0xff);
    EXPECT_EQ(b[1], 0xd8);  // start of image
    EXPECT_EQ(b[b.size() - 2], 0xff);
    EXPECT_EQ(b[b.size() - 1], 0xd9);  // end of image
}

// Only the opening body tag and the closing html tag are looked for, not the page's content.
TEST(StartPage, IsAnHtmlPage) {
    const auto b = readAll(dataDir() / "Log" / "Lobby.htm");
    const std::string page(b.begin(), b.end());
    EXPECT_NE(page.find("<body"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

class Sound : public testing::TestWithParam<std::string> {};

// Reads the fixed 44-byte header of a plain PCM file, with the fmt chunk at 12 and the data chunk
// header at 36, so any extra chunk makes the size checks fail.
TEST_P(Sound, IsShortPcm) {
    const auto b = readAll(dataDir() / "sounds" / GetParam());
    ASSERT_GE(b.size(), 44u) << GetParam() << " missing or truncated";
    EXPECT_EQ(text(b, 0, 4), "RIFF");
    EXPECT_EQ(le32(b, 4) + 8, b.size());
    EXPECT_EQ(text(b, 8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(b, 20), 1u) << "PCM";
    const std::uint32_t channels = le16(b, 22), rate = le32(b, 24), bits = le16(b, 34);
    EXPECT_EQ(bits, 16u);
    EXPECT_EQ(le32(b, 28), rate * channels * bits / 8) << "byte rate";
    EXPECT_EQ(text(b, 36, 4), "data");
    const std::uint32_t dataBytes = le32(b, 40);
    EXPECT_EQ(44 + dataBytes, b.size());
    // Guards the division below against a zero rate or channel count.
    ASSERT_GT(rate * channels, 0u);
    // The duration comes from the byte rate: 22050 Hz mono 16-bit plays 44100 bytes a second, so
    // 22050 data bytes last half a second.
    const double seconds = double(dataBytes) / (rate * channels * bits / 8);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Sound,
                         testing::Values("connect.wav", "disconnect.wav", "enterslot.wav",
                                         "pager.wav", "rungame.wav"),
                         [](const auto& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

// A PNG's width and height from its header; nullopt when the file is no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const fs::path& path) {
    const auto png = readAll(path);
    if (png.size() < 24 || text(png, 1, 3) != "PNG" || text(png, 12, 4) != "IHDR")
        return std::nullopt;
    return std::pair{be32(png, 16), be32(png, 20)};
}

TEST(Icon, WindowIconAndEveryThemeSizeHaveTheirSize) {
    using Size = std::pair<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(pngSize(dataDir() / "hangarnet.png"), Size(128, 128));
    // A desktop ignores a theme icon whose pixels do not match its folder's size.
    for (std::uint32_t n : {16u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        EXPECT_EQ(pngSize(dataDir() / "icons/hicolor" / size / "apps/hangarnet.png"), Size(n, n))
            << size;
    }
}

TEST(DesktopEntry, StartsTheInstalledProgramByNameWithTheThemeIcon) {
    const auto entry = readAll(dataDir() / "hangarnet.desktop");
    const std::string desktop(entry.begin(), entry.end());
    // rfind from position 0 can only match at the start, so the group header must be the very
    // first line.
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u);
    for (const char* line : {"\nExec=hangarnet\n", "\nIcon=hangarnet\n", "\nName=Hangarnet\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    // The program finds its data itself; a working folder would tie the entry to one prefix.
    EXPECT_EQ(desktop.find("\nPath="), std::string::npos);

    // Menus file an entry under its main category; two of them put it in two menus.
    const auto from = desktop.find("\nCategories=");
    ASSERT_NE(from, std::string::npos);
    // 12 is the length of the Categories key with its leading line feed; the value runs to the end
    // of that line.
    const std::string categories =
        desktop.substr(from + 12, desktop.find('\n', from + 1) - from - 12);
    int main_categories = 0;
    for (const char* main :
         {"AudioVideo;", "Audio;", "Video;", "Development;", "Education;", "Game;", "Graphics;",
          "Network;", "Office;", "Science;", "Settings;", "System;", "Utility;"})
        main_categories += (";" + categories).find(std::string(";") + main) != std::string::npos;
    EXPECT_EQ(main_categories, 1) << categories;
}

}  // namespace
