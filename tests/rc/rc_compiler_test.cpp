// The layer's resource compiler: what it reads from .rc files, what it refuses, and the icon
// decoding, on small files written for each case.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/wm/resource_table.h"
#include "tests/support/scratch_folder.h"
#include "tools/rc/ico_decode.h"
#include "tools/rc/rc_parse.h"

// Feeds small inputs to the resource parser and the icon decoder and compares the parsed result or
// the error text. The RcCompilerTest cases write .rc sources into the fixture's scratch folder and
// parse them from there; each test gets a fixture of its own, so no files carry over. The
// IcoDecode cases build icon bytes in memory with Le and Icon and pass them straight to the
// decoder. One test instead parses the viewer's real resource file and needs the build's resource
// folder to be filled first.
class RcCompilerTest : public ::testing::Test {
 protected:
  std::string Write(const char* name, const std::string& bytes) {
    return folder.WriteText(name, bytes);
  }
  ScratchFolder folder;
};

TEST_F(RcCompilerTest, ReadsTheMenuSubset) {
  // One source mixes the accepted spellings: both comment styles, braces beside BEGIN and END,
  // hexadecimal and decimal numbers, and a number with an L suffix.
  std::string path = Write("menu.rc",
                           "#pragma code_page(65001)\n"
                           "LANGUAGE 0x11, 1\n"
                           "/* block\n comment */\n"
                           "#define IDM_X 0x2A\n"
                           "7 MENU\n{\n"
                           "  POPUP \" 表示(&V)\"\n  BEGIN\n"
                           "    MENUITEM \"A\", IDM_X, CHECKED\n"
                           "    MENUITEM SEPARATOR\n"
                           "  END\n"
                           "  MENUITEM \"B \"\"q\"\"\", 300L  // bar command\n"
                           "}\n");
  RcResources resources;
  std::string error;
  ASSERT_TRUE(RcParseFile(path, {}, &resources, &error)) << error;
  ASSERT_EQ(resources.menus.size(), 1u);
  const RcMenuResource& menu = resources.menus[0];
  // A resource named by a number is stored as "#" and its decimal digits.
  EXPECT_EQ(menu.name, "#7");
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].text, " 表示(&V)");
  // The flags are compared whole, so an extra flag set by mistake fails too.
  EXPECT_EQ(menu.items[0].flags, static_cast<unsigned>(RC_ITEM_POPUP));
  ASSERT_EQ(menu.items[0].items.size(), 2u);
  // IDM_X goes through the #define: 0x2A is 42.
  EXPECT_EQ(menu.items[0].items[0].id, 42u);
  EXPECT_EQ(menu.items[0].items[0].flags, static_cast<unsigned>(RC_ITEM_CHECKED));
  EXPECT_EQ(menu.items[0].items[1].flags, static_cast<unsigned>(RC_ITEM_SEPARATOR));
  // A doubled quote inside a string stands for one quote character.
  EXPECT_EQ(menu.items[1].text, "B \"q\"");
  EXPECT_EQ(menu.items[1].id, 300u);
  EXPECT_EQ(resources.inputs, std::vector<std::string>{path});
}

// Command numbers shared with C++ code come from a header of #define lines, read once however
// often it is included, and named as an input so the build follows its changes.
TEST_F(RcCompilerTest, IncludesHeadersOfDefines) {
  std::string header = Write("commands.h", "// numbers\n#pragma once\n#define IDM_A 104\n");
  std::string path = Write("menu.rc",
                           "#include \"commands.h\"\n#include \"commands.h\"\n"
                           "M MENU\nBEGIN\n  MENUITEM \"A\", IDM_A\nEND\n");
  RcResources resources;
  std::string error;
  // The folder list is empty, so the header must be found beside the .rc file that includes it.
  ASSERT_TRUE(RcParseFile(path, {}, &resources, &error)) << error;
  ASSERT_EQ(resources.menus.size(), 1u);
  EXPECT_EQ(resources.menus[0].items[0].id, 104u);
  EXPECT_EQ(resources.inputs, (std::vector<std::string>{path, header}));
}

TEST_F(RcCompilerTest, RefusesWhatItDoesNotKnow) {
  struct Case {
    const char* source;
    const char* reason;  // the end of the message, after "file:line: "
  } cases[] = {
      {"M MENU\nBEGIN\n MENUITEM \"表示\", 1\nEND\n",
       "3: non-ASCII text needs #pragma code_page(65001)"},
      {"#pragma code_page(65001)\nM MENU\nBEGIN\n MENUITEM \"\xE8\xA1\", 1\nEND\n",
       "4: text is not valid UTF-8"},
      {"#pragma code_page(65001)\nM MENU\nBEGIN\n MENUITEM \"\xED\xA0\x80\", 1\nEND\n",
       "4: text is not valid UTF-8"},  // a surrogate
      {"#pragma code_page(65001)\nM MENU\nBEGIN\n MENUITEM \"\xE0\x81\x81\", 1\nEND\n",
       "4: text is not valid UTF-8"},  // an overlong form
      {"#pragma code_page(932)\n", "1: only code page 65001 (UTF-8) is supported"},
      {"#include \"missing.h\"\n", "1: cannot read"},
      {"#include <resource.h>\n", "1: directive #include is not supported"},
      {"M MENU\nBEGIN\n MENUITEM \"A\", 1, GRAYED\nEND\n",
       "3: menu item option GRAYED is not supported"},
      {"M MENUEX\nBEGIN\nEND\n", "1: resource type MENUEX is not supported"},
      {"M MENU\nBEGIN\n MENUITEM \"A\", NAME\nEND\n", "3: number expected"},
      {"M MENU\nBEGIN\n MENUITEM \"A, 1\nEND\n", "3: unterminated string"},
      {"M MENU\nBEGIN\n MENUITEM \"A\", 1\n", "4: MENUITEM, POPUP or END expected"},
      {"M MENU\nBEGIN\n MENUITEM \"A\", 70000\nEND\n", "3: bad number"},
      {"I ICON \"missing.ico\"\n", "1: cannot read"},
  };
  for (const Case& c : cases) {
    std::string path = Write("bad.rc", c.source);
    RcResources resources;
    std::string error;
    EXPECT_FALSE(RcParseFile(path, {}, &resources, &error)) << c.source;
    // The message must begin with the path, a colon and the reason, as in "bad.rc:3: number
    // expected" after the folder. Text after that is accepted, so "cannot read" may be followed by
    // details.
    EXPECT_EQ(error.find(path + ":" + c.reason), 0u) << error;
  }
}

// A little-endian .ico of one BMP image: header, one directory entry, the image.
static std::string Le(uint32_t value, int bytes) {
  // Shifting puts the low byte first whatever the host's byte order: Le(40, 4) gives 28 00 00 00.
  std::string out;
  for (int i = 0; i < bytes; i++) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

static std::string Icon(int width, int height, int bits, const std::string& palette,
                        const std::string& rows, const std::string& mask) {
  // The image header is 40 bytes, the last 24 of them zero. Its height counts the colour rows and
  // the mask rows together, so a 2 x 2 icon stores 4.
  std::string image =
      Le(40, 4) + Le(static_cast<uint32_t>(width), 4) + Le(static_cast<uint32_t>(height) * 2, 4) +
      Le(1, 2) + Le(static_cast<uint32_t>(bits), 2) + std::string(24, '\0') + palette + rows + mask;
  // The 6-byte header and one 16-byte entry put the image at offset 22. Width and height get one
  // byte each, so sizes passed here must stay below 256.
  return Le(0, 2) + Le(1, 2) + Le(1, 2) + static_cast<char>(width) + static_cast<char>(height) +
         std::string(2, '\0') + Le(1, 2) + Le(static_cast<uint32_t>(bits), 2) +
         Le(static_cast<uint32_t>(image.size()), 4) + Le(22, 4) + image;
}

TEST(IcoDecode, ImagesAndTheirMasks) {
  // 2 x 2, 1 bit: palette black, white; rows bottom-up (padded to 4 bytes); the mask makes the
  // top-right pixel transparent.
  std::string palette = std::string("\0\0\0\0", 4) + std::string("\xFF\xFF\xFF\0", 4);
  // The bottom row comes first: 0x40 is bits 01, black then white; 0x80 is bits 10, white then
  // black.
  std::string rows = std::string("\x40\0\0\0", 4) + std::string("\x80\0\0\0", 4);
  // The second row is again the top one, and its 0x40 marks the right pixel. That pixel is
  // expected as 0, without its colour.
  std::string mask = std::string("\0\0\0\0", 4) + std::string("\x40\0\0\0", 4);
  std::string file = Icon(2, 2, 1, palette, rows, mask);
  // A heap copy of exactly the file's size, so that a read past the end can be caught.
  std::vector<unsigned char> exact(file.begin(), file.end());
  RcIconResource icon;
  std::string error;
  ASSERT_TRUE(IcoDecode(exact.data(), exact.size(), &icon, &error)) << error;
  ASSERT_EQ(icon.width, 2);
  ASSERT_EQ(icon.height, 2);
  EXPECT_EQ(icon.pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0x00000000, 0xFF000000, 0xFFFFFFFF}));

  // 1 x 1, 32 bits: the alpha is the image's own.
  std::string argb = Icon(1, 1, 32, "", std::string("\x10\x20\x30\x80", 4), std::string(4, '\0'));
  std::vector<unsigned char> exact32(argb.begin(), argb.end());
  // The icon still holds the 2 x 2 result, so decoding must replace the old pixels, not add to
  // them.
  ASSERT_TRUE(IcoDecode(exact32.data(), exact32.size(), &icon, &error)) << error;
  // The bytes are stored blue, green, red, alpha: 10 20 30 80 becomes 0x80302010.
  EXPECT_EQ(icon.pixels, std::vector<uint32_t>{0x80302010});
}

// An icon for today's Windows: its 256 x 256 image stored as PNG, listed first, and BMP images
// beside it: the BMP image nearest 32 x 32 is taken.
TEST(IcoDecode, PngImagesArePassedOver) {
  std::string bmp = Icon(1, 1, 24, "", std::string("\1\2\3\0", 4), std::string(4, '\0'));
  // Drops the header and directory entry, 6 + 16 bytes, to leave the bare image.
  std::string bmpImage = bmp.substr(22);
  std::string pngImage = "\x89PNG\r\n\x1A\n" + std::string(32, '\0');
  std::string file = Le(0, 2) + Le(1, 2) + Le(2, 2);
  // A size byte of 0 means 256. With two entries the images start at 6 + 2 * 16 = 38.
  file += std::string("\0\0\0\0", 4) + Le(1, 2) + Le(32, 2) +
          Le(static_cast<uint32_t>(pngImage.size()), 4) + Le(38, 4);
  file += std::string("\1\1\0\0", 4) + Le(1, 2) + Le(24, 2) +
          Le(static_cast<uint32_t>(bmpImage.size()), 4) +
          Le(static_cast<uint32_t>(38 + pngImage.size()), 4);
  file += pngImage + bmpImage;
  std::vector<unsigned char> exact(file.begin(), file.end());
  RcIconResource icon;
  std::string error;
  ASSERT_TRUE(IcoDecode(exact.data(), exact.size(), &icon, &error)) << error;
  EXPECT_EQ(icon.width, 1);
  EXPECT_EQ(icon.pixels, std::vector<uint32_t>{0xFF030201});
}

// The viewer's icon as the build makes it, found in the build's resource folder: its 32 x 32
// image is the drawn one, pixel for pixel.
TEST(RcParseFile, TheViewersIconInFiveSizes) {
  RcResources resources;
  std::string error;
  ASSERT_TRUE(RcParseFile(MORVANE_SOURCE_DIR "/ui/morvane.rc", {MORVANE_RESOURCE_FOLDER},
                          &resources, &error))
      << error;
  ASSERT_EQ(resources.icons.size(), 1u);
  std::vector<unsigned char> drawn = ReadFileBytes(MORVANE_SOURCE_DIR "/ui/FirstIco.ico");
  RcIconResource original;
  ASSERT_TRUE(IcoDecode(drawn.data(), drawn.size(), &original, &error)) << error;
  EXPECT_EQ(resources.icons[0].width, 32);
  EXPECT_EQ(resources.icons[0].pixels, original.pixels);
  std::vector<unsigned char> made = ReadFileBytes(MORVANE_RESOURCE_FOLDER "/morvane-load.ico");
  // The header and five entries take 86 bytes; the assertion stops the test before the loop could
  // read beyond a shorter file.
  ASSERT_GE(made.size(), 6u + 5 * 16);
  EXPECT_EQ(made[4], 5);
  for (size_t entry = 0; entry < 5; entry++) {
    const unsigned char* at = made.data() + 6 + entry * 16;
    // The entry's first byte is the width, and the final 0 stands for 256.
    EXPECT_EQ(at[0], (std::vector<unsigned char>{16, 24, 32, 48, 0}[entry]));
    EXPECT_EQ(at[6], 32) << "bits of entry " << entry;
  }
}

TEST(IcoDecode, RefusesBrokenFiles) {
  std::string good = Icon(1, 1, 24, "", std::string("\1\2\3\0", 4), std::string(4, '\0'));
  std::string png = good;
  // Overwrites the start of the image header at offset 22 with the first four bytes of the PNG
  // signature.
  png.replace(22, 4, "\x89PNG");
  std::string deep = good;
  // Offset 14 of the image header is the low byte of its bit count. The directory entry still says
  // 24, so the refusal has to come from the image's own header.
  deep[22 + 14] = 16;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"one byte short", good.substr(0, good.size() - 1)},
      {"directory only", good.substr(0, 22)},
      {"not an icon", std::string(40, 'x')},
      {"png image", png},
      {"16 bits", deep},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    // Exactly the file's size on the heap, so that an overread is caught.
    unsigned char* bytes = static_cast<unsigned char*>(malloc(c.bytes.size()));
    // For the empty case malloc(0) may return null, which memcpy must not be given even for zero
    // bytes.
    if (!c.bytes.empty()) memcpy(bytes, c.bytes.data(), c.bytes.size());
    RcIconResource icon;
    std::string error;
    EXPECT_FALSE(IcoDecode(bytes, c.bytes.size(), &icon, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    free(bytes);
  }
}
