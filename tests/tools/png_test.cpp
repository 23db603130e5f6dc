// egntool convert --to png and thumbnail end to end: every kind of picture gives a PNG file that
// pngcheck passes and ImageMagick reads as exactly the pixels of the BMP file convert writes,
// but 16-bit pictures in the colours shown (the BMP file keeps the save's table); thumbnails are
// area averages that fit the size and are never enlarged.
#include <fcntl.h>
#include <stdint.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"

namespace {

struct Pixels {
  uint32_t width, height;
  std::vector<unsigned char> rgb;  // top row first
};

// The pixels of a BMP file as the writer makes them: bottom-up rows, no compression.
Pixels BmpPixels(const std::vector<unsigned char>& bmp) {
  Pixels pixels = {ReadLE32(&bmp[18]), ReadLE32(&bmp[22]), {}};
  unsigned bits = ReadLE16(&bmp[28]);
  size_t stride = (pixels.width * bits + 31) / 32 * 4;
  const unsigned char* first = &bmp[ReadLE32(&bmp[10])];
  for (uint32_t y = pixels.height; y-- > 0;) {
    const unsigned char* row = first + y * stride;
    for (uint32_t x = 0; x < pixels.width; x++) {
      const unsigned char* bgr = row + x * bits / 8;
      if (bits <= 8) {
        unsigned shift = 8 - bits - x * bits % 8;
        bgr = &bmp[54 + 4 * ((row[x * bits / 8] >> shift) & ((1u << bits) - 1))];
      }
      pixels.rgb.insert(pixels.rgb.end(), {bgr[2], bgr[1], bgr[0]});
    }
  }
  return pixels;
}

// The pixels of a picture file as ImageMagick reads it.
Pixels MagickPixels(const std::string& path) {
  ToolRun size = RunProgram("identify", {"-format", "%w %h", path}, "");
  Pixels pixels = {0, 0, {}};
  EXPECT_EQ(sscanf(size.out.c_str(), "%u %u", &pixels.width, &pixels.height), 2) << size.err;
  std::string rgb = RunProgram("convert", {path, "-depth", "8", "rgb:-"}, "").out;
  pixels.rgb.assign(rgb.begin(), rgb.end());
  return pixels;
}

void ExpectSamePixels(const Pixels& actual, const Pixels& expected) {
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.height, expected.height);
  EXPECT_TRUE(actual.rgb == expected.rgb);
}

// How the PNG's colours stand to the BMP file's: the same, or 16-bit channels widened by bit
// replication where the save's table leaves their low bits 0.
enum Widening { SAME, WIDEN_555, WIDEN_565 };

struct PngKindCase {
  const char* name;
  std::vector<std::string> magick;  // ImageMagick's arguments before the output; empty: BMP_KINDS
  int bitDepth, colourType;         // expected in the PNG header (3 palette, 2 RGB)
  Widening widening;
};

const PngKindCase PNG_KINDS[] = {
    {"rose8", {"rose:", "-type", "palette", "-compress", "none", "BMP3:"}, 8, 3, SAME},
    {"logo4",
     {"logo:", "-resize", "41x23", "-colors", "16", "-type", "palette", "BMP3:"},
     4,
     3,
     SAME},
    {"rose24", {"rose:", "BMP3:"}, 8, 2, SAME},
    {"rose565", {"rose:", "-define", "bmp:subtype=RGB565", "BMP:"}, 8, 2, WIDEN_565},
    {"rose32", {"rose:", "-alpha", "set", "-define", "bmp:subtype=ARGB8888", "BMP:"}, 8, 2, SAME},
    {"rose4444", {"rose:", "-alpha", "set", "-define", "bmp:subtype=ARGB4444", "BMP:"}, 8, 2, SAME},
    {"bits2_w5", {}, 2, 3, SAME},
    {"bits4_w1", {}, 4, 3, SAME},
    {"bits8_v4_topdown", {}, 8, 3, SAME},
    {"bits16_rgb_w5", {}, 8, 2, WIDEN_555},
    {"bits16_555_v4_topdown", {}, 8, 2, WIDEN_555},
    {"bits24_w1_topdown", {}, 8, 2, SAME},
    {"bits32_fields", {}, 8, 2, SAME},
};

// The BMP file's pixels as the PNG file holds them.
Pixels Widened(Pixels pixels, Widening widening) {
  if (widening == SAME) return pixels;
  for (size_t i = 0; i < pixels.rgb.size(); i++) {
    int bits = widening == WIDEN_565 && i % 3 == 1 ? 6 : 5;
    pixels.rgb[i] = static_cast<unsigned char>(pixels.rgb[i] | pixels.rgb[i] >> bits);
  }
  return pixels;
}

std::vector<unsigned char> KindBmp(const PngKindCase& kind, const ScratchFolder& folder) {
  if (!kind.magick.empty()) {
    std::vector<std::string> arguments = kind.magick;
    std::string path = folder.Path(std::string(kind.name) + ".source.bmp");
    arguments.back() += path;
    EXPECT_EQ(RunProgram("convert", arguments, "").status, 0) << kind.name;
    return ReadFileBytes(path);
  }
  for (const BmpCase& c : BMP_KINDS) {
    if (std::string(c.name) == kind.name) return BuildBmp(c.layout).bytes;
  }
  ADD_FAILURE() << kind.name;
  return {};
}

TEST(ConvertPng, EveryKindHoldsThePixelsOfTheBmpOutput) {
  ScratchFolder folder;
  std::vector<std::string> egnFiles;
  std::vector<const PngKindCase*> kinds;
  for (const PngKindCase& kind : PNG_KINDS) {
    if (kind.bitDepth == 2 && NotOnWindows(kind.name, WINDOWS_NO_TWO_BITS)) continue;
    kinds.push_back(&kind);
    egnFiles.push_back(
        folder.Write(std::string(kind.name) + ".egn", PackedEgn(KindBmp(kind, folder), 0, 0)));
  }
  for (const char* to : {"bmp", "png"}) {
    std::vector<std::string> arguments = {"convert", "-q", "--to", to};
    arguments.insert(arguments.end(), egnFiles.begin(), egnFiles.end());
    ToolRun run = RunEgntool(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  for (const PngKindCase* shown : kinds) {
    const PngKindCase& kind = *shown;
    SCOPED_TRACE(kind.name);
    std::string png = folder.Path(std::string(kind.name) + ".png");
    ToolRun check = RunProgram("pngcheck", {"-q", png}, "");
    EXPECT_EQ(check.status, 0) << check.out;
    std::vector<unsigned char> bytes = ReadFileBytes(png);
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], kind.bitDepth);
    EXPECT_EQ(bytes[25], kind.colourType);
    ExpectSamePixels(MagickPixels(png),
                     Widened(BmpPixels(ReadFileBytes(folder.Path(std::string(kind.name) + ".BMP"))),
                             kind.widening));
  }
}

// One row of 16-bit pixels, 5-5-5 (BI_RGB) or 5-6-5 (BI_BITFIELDS), as a BMP file image.
std::vector<unsigned char> Row16Bmp(const std::vector<uint16_t>& pixels, int is565) {
  BmpFixture fixture = BuildBmp(
      {40, static_cast<int32_t>(pixels.size()), 1, 16, is565 ? 3u : 0u, {0xF800, 0x07E0, 0x001F}});
  std::vector<unsigned char>& bmp = fixture.bytes;
  std::fill(bmp.begin() + static_cast<long>(fixture.pixelOffset), bmp.end(), 0);
  for (size_t i = 0; i < pixels.size(); i++) {
    bmp[fixture.pixelOffset + 2 * i] = static_cast<unsigned char>(pixels[i]);
    bmp[fixture.pixelOffset + 2 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
  }
  return bmp;
}

// 16-bit pixels: the BMP file keeps the save's table (low bits 0), the PNG file the colours shown
// (bit replication), the RGB of each as red, green, blue.
TEST(ConvertPng, SixteenBitPixelsSaveTheTableAndShowTheWidenedColours) {
  struct Case {
    uint16_t pixel;
    uint32_t bmp, png;
  };
  const struct {
    const char* name;
    int is565;
    std::vector<Case> cases;
  } tables[] = {
      {"555",
       0,
       {{0x0000, 0x000000, 0x000000},
        {0x7FFF, 0xF8F8F8, 0xFFFFFF},
        {0xFFFF, 0xF8F8F8, 0xFFFFFF},
        {0x4210, 0x808080, 0x848484},
        {0x7C00, 0xF80000, 0xFF0000},
        {0x03E0, 0x00F800, 0x00FF00},
        {0x001F, 0x0000F8, 0x0000FF}}},
      {"565",
       1,
       {{0x0000, 0x000000, 0x000000},
        {0x7FFF, 0x78FCF8, 0x7BFFFF},
        {0xFFFF, 0xF8FCF8, 0xFFFFFF},
        {0x4210, 0x404080, 0x424184},
        {0xF800, 0xF80000, 0xFF0000},
        {0x07E0, 0x00FC00, 0x00FF00},
        {0x001F, 0x0000F8, 0x0000FF}}},
  };
  ScratchFolder folder;
  for (const auto& table : tables) {
    SCOPED_TRACE(table.name);
    std::vector<uint16_t> pixels;
    for (const Case& c : table.cases) pixels.push_back(c.pixel);
    std::string egn = folder.Write(std::string("row") + table.name + ".egn",
                                   PackedEgn(Row16Bmp(pixels, table.is565), 0, 0));
    for (const char* to : {"bmp", "png"}) {
      ToolRun run = RunEgntool({"convert", "-q", "--to", to, egn});
      ASSERT_EQ(run.status, 0) << run.err;
    }
    std::vector<unsigned char> bmp =
        ReadFileBytes(folder.Path(std::string("row") + table.name + ".BMP"));
    ASSERT_EQ(bmp.size(), 54 + (pixels.size() * 3 + 3) / 4 * 4);
    EXPECT_EQ(ReadLE16(&bmp[28]), 24);
    Pixels png = MagickPixels(folder.Path(std::string("row") + table.name + ".png"));
    ASSERT_EQ(png.rgb.size(), pixels.size() * 3);
    for (size_t i = 0; i < table.cases.size(); i++) {
      const Case& c = table.cases[i];
      SCOPED_TRACE(c.pixel);
      const unsigned char* saved = &bmp[54 + 3 * i];
      EXPECT_EQ(static_cast<uint32_t>(saved[2] << 16 | saved[1] << 8 | saved[0]), c.bmp);
      const unsigned char* shown = &png.rgb[3 * i];
      EXPECT_EQ(static_cast<uint32_t>(shown[0] << 16 | shown[1] << 8 | shown[2]), c.png);
    }
  }
}

// Pictures over a million pixels wide or tall, past the limits PNG readers set by default, are
// written as the format allows: whole, as pngcheck reads them, with their own width and height.
TEST(ConvertPng, PicturesOverAMillionPixelsWideOrTall) {
  ScratchFolder folder;
  const BmpLayout layouts[] = {{40, 1000001, 1, 24, 0, {}}, {40, 1, 1000001, 8, 0, {}}};
  for (const BmpLayout& layout : layouts) {
    SCOPED_TRACE(layout.width);
    std::string egn = folder.Write("huge.egn", PackedEgn(BuildBmp(layout).bytes, 0, 0));
    ToolRun run = RunEgntool({"convert", "-q", "-f", "--to", "png", egn});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string png = folder.Path("huge.png");
    ToolRun check = RunProgram("pngcheck", {"-q", png}, "");
    EXPECT_EQ(check.status, 0) << check.out;
    std::vector<unsigned char> bytes = ReadFileBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    // The header chunk's width and height, big-endian.
    auto field = [&bytes](size_t at) {
      return static_cast<uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
                                   bytes[at + 3]);
    };
    EXPECT_EQ(field(16), static_cast<uint32_t>(layout.width));
    EXPECT_EQ(field(20), static_cast<uint32_t>(layout.height));
  }
}

TEST(ConvertPng, EveryLevelGivesTheSamePixels) {
  ScratchFolder folder;
  std::string source = folder.Path("plasma.bmp");
  ASSERT_EQ(RunProgram("convert", {"-seed", "3", "-size", "64x48", "plasma:", "BMP3:" + source}, "")
                .status,
            0);
  std::string egn = folder.Write("plasma.egn", PackedEgn(ReadFileBytes(source), 1, 0));
  Pixels expected = BmpPixels(ReadFileBytes(source));
  size_t storedSize = 0, bestSize = 0;
  for (const char* level : {"0", "1", "6", "9"}) {
    SCOPED_TRACE(level);
    ToolRun run =
        RunEgntool({"convert", "-q", "--force", "--to", "png", "--png-level", level, egn});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string png = folder.Path("plasma.png");
    EXPECT_EQ(RunProgram("pngcheck", {"-q", png}, "").status, 0);
    ExpectSamePixels(MagickPixels(png), expected);
    size_t size = ReadFileBytes(png).size();
    if (std::string(level) == "0") storedSize = size;
    bestSize = size;
  }
  // Level 0 stores the rows without compressing them.
  EXPECT_GT(storedSize, static_cast<size_t>(64 * 48 * 3));
  EXPECT_LT(bestSize, storedSize);
}

// A picture of width x height whose pixel (x, y) has the grey value grey(x, y), as an EGN file.
std::string GreyPicture(const ScratchFolder& folder, const std::string& name, uint32_t width,
                        uint32_t height, int (*grey)(uint32_t x, uint32_t y)) {
  std::string text = "P2\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x++) text += std::to_string(grey(x, y)) + " ";
    text += "\n";
  }
  std::string pgm = folder.WriteText(name + ".pgm", text);
  std::string bmp = folder.Path(name + ".bmp");
  EXPECT_EQ(RunProgram("convert", {pgm, "-type", "TrueColor", "BMP3:" + bmp}, "").status, 0);
  return folder.Write(name + ".egn", PackedEgn(ReadFileBytes(bmp), 0, 0));
}

struct ThumbnailCase {
  const char* name;
  uint32_t width, height;
  int (*grey)(uint32_t x, uint32_t y);
  const char* size;
  uint32_t outWidth, outHeight;
  std::vector<unsigned char> greys;  // the expected values, top row first; empty: not checked
};

int Ramp(uint32_t x, uint32_t) { return static_cast<int>(x) * 90; }
int Blocks(uint32_t x, uint32_t y) { return (x / 2 + y / 2) % 2 ? 200 : 40; }
int Rows(uint32_t, uint32_t y) { return static_cast<int>(y % 3) * 120; }

const ThumbnailCase THUMBNAILS[] = {
    // Output pixel 0 covers source pixels 0 and half of 1: (0 + 45) / 1.5 = 30; pixel 1 the
    // other half and pixel 2: (45 + 180) / 1.5 = 150.
    {"thirds", 3, 1, Ramp, "2", 2, 1, {30, 150}},
    {"blocks", 4, 4, Blocks, "2", 2, 2, {40, 200, 200, 40}},
    {"wide", 100, 50, Blocks, "32", 32, 16, {}},
    {"tall", 30, 90, Rows, "9", 3, 9, {}},
    {"rows_to_one", 1, 3, Rows, "1", 1, 1, {120}},
    {"fits", 20, 10, Blocks, "32", 20, 10, {}},
};

TEST(Thumbnail, AreaAveragesThatFitAndNeverEnlarge) {
  ScratchFolder folder;
  for (const ThumbnailCase& c : THUMBNAILS) {
    SCOPED_TRACE(c.name);
    std::string egn = GreyPicture(folder, c.name, c.width, c.height, c.grey);
    std::string png = folder.Path(std::string(c.name) + ".thumb.png");
    ToolRun run = RunEgntool({"thumbnail", "-s", c.size, egn, png});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunProgram("pngcheck", {"-q", png}, "").status, 0);
    Pixels pixels = MagickPixels(png);
    EXPECT_EQ(pixels.width, c.outWidth);
    EXPECT_EQ(pixels.height, c.outHeight);
    for (size_t i = 0; i < c.greys.size() && i * 3 + 2 < pixels.rgb.size(); i++) {
      EXPECT_EQ(pixels.rgb[i * 3], c.greys[i]) << i;
      EXPECT_EQ(pixels.rgb[i * 3 + 1], c.greys[i]) << i;
    }
  }
  // A picture that fits is the PNG file convert writes.
  ASSERT_EQ(RunEgntool({"convert", "-q", "--to", "png", folder.Path("fits.egn")}).status, 0);
  EXPECT_EQ(ReadFileBytes(folder.Path("fits.thumb.png")), ReadFileBytes(folder.Path("fits.png")));
}

// "-" writes standard output, the bytes the file would hold; never a terminal, and a full device
// is a failure with the system's reason.
TEST(Thumbnail, DashWritesStandardOutputButNeverATerminal) {
  ScratchFolder folder;
  std::string egn = GreyPicture(folder, "pic", 40, 20, Blocks);
  ASSERT_EQ(RunEgntool({"thumbnail", "-s", "8", egn, folder.Path("pic.png")}).status, 0);
  std::vector<unsigned char> file = ReadFileBytes(folder.Path("pic.png"));
  ToolRun run = RunEgntoolForBytes({"thumbnail", "-s", "8", egn, "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::vector<unsigned char>(run.out.begin(), run.out.end()), file);
  EXPECT_EQ(run.err, "");

  std::string command = " thumbnail -s 8 '" + egn + "' -";
  ToolRun terminal = RunProgram(
      "script", {"-qec", "stty cols 300; " + EgntoolShellWords() + command, "/dev/null"}, "");
  terminal.out = TerminalText(terminal.out);
  EXPECT_EQ(terminal.status, 1);
  EXPECT_NE(terminal.out.find("egntool: " + egn +
                              ": refusing to write to a terminal; redirect standard output"),
            std::string::npos)
      << terminal.out;
  EXPECT_EQ(terminal.out.find("PNG"), std::string::npos);

  ToolRun full = RunEgntoolShell("egntool" + command + " >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "egntool: " + egn + ": cannot write standard output: " +
                          SystemWords("No space left on device", ERROR_DISK_FULL) + "\n");
}

TEST(Thumbnail, FailuresNameTheFileAndWriteNothing) {
  ScratchFolder folder;
  std::string egn = GreyPicture(folder, "pic", 4, 4, Blocks);
  std::vector<unsigned char> egnBytes = ReadFileBytes(egn);
  std::string missing = folder.Path("missing.egn");
  struct Case {
    std::string source, output, message;
  };
  const Case cases[] = {
      {missing, folder.Path("a.png"),
       "egntool: " + missing + ": File Not Found : at open " + missing + " : " +
           SystemWords("No such file or directory", ERROR_FILE_NOT_FOUND)},
      {egn, egn, "egntool: " + egn + ": " + egn + " is the picture itself; left alone"},
      {egn, folder.Path("pic.egn/a.png"),
       "egntool: " + egn + ": File Not Found : at open write file [" +
           folder.Path("pic.egn/a.png") +
           "] : " + SystemWords("Not a directory", ERROR_PATH_NOT_FOUND)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ToolRun run = RunEgntool({"thumbnail", "-s", "8", c.source, c.output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message + "\n");
  }
  EXPECT_EQ(ReadFileBytes(egn), egnBytes);
  EXPECT_FALSE(FileExists(folder.Path("a.png")));
}

// Thumbnail services make OUT themselves, hold it open and read the result through their own
// descriptor: an OUT that exists is written into, through a link to it as well, and keeps its
// inode and permissions; its old bytes are gone, however many there were.
TEST(Thumbnail, AnOutputThatExistsIsWrittenInPlace) {
  ScratchFolder folder;
  std::string egn = GreyPicture(folder, "pic", 40, 20, Blocks);
  std::string fresh = folder.Path("fresh.png");
  ASSERT_EQ(RunEgntool({"thumbnail", "-s", "16", egn, fresh}).status, 0);
  std::vector<unsigned char> expected = ReadFileBytes(fresh);
  ASSERT_FALSE(expected.empty());

  std::string held = folder.Write("held.png", std::vector<unsigned char>(100000, 'x'));
  std::string target = folder.Write("target.png", std::vector<unsigned char>(10, 'y'));
  std::string link = folder.Path("link.png");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(chmod(held.c_str(), 0640), 0);
  struct stat before;
  ASSERT_EQ(stat(held.c_str(), &before), 0);
  int fd = open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);

  for (const std::string& output : {held, link}) {
    ToolRun run = RunEgntool({"thumbnail", "-s", "16", egn, output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  std::vector<unsigned char> read(expected.size() + 1);
  ssize_t got = pread(fd, read.data(), read.size(), 0);
  close(fd);
  read.resize(got > 0 ? static_cast<size_t>(got) : 0);
  EXPECT_EQ(read, expected);
  struct stat after;
  ASSERT_EQ(stat(held.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  struct stat linkStatus;
  ASSERT_EQ(lstat(link.c_str(), &linkStatus), 0);
  EXPECT_TRUE(S_ISLNK(linkStatus.st_mode));
  EXPECT_EQ(ReadFileBytes(target), expected);
}

}  // namespace
