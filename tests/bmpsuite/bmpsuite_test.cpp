// The BMP suite (data/, copied from bmpsuite with its README): each picture packed into an EGN file
// with the project's encoder at test time and loaded as the viewer loads it. Every file is shown or
// refused as listed below; the good files with a reference PNG in html/ show exactly its pixels;
// the run-length and bit-field files show, and save, the reference of their picture on the pixels
// they define.
#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "egn/egn_load.h"
#include "surface/bmp_writer.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/image_magick.h"
#include "tests/support/message_capture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"

namespace {

const std::string SUITE = BMPSUITE_DIR;

const char NOT_SUPPORTED[] = "Not Support Type (in ZBmake2)";
const char HEADER_ERROR[] = "Headder Error (in ZBmake2)";
const char TOO_LARGE[] = "The picture is too large to be held (in ZBmake2)";

// Every file of the suite and its outcome: nullptr when it is shown, else the message it is refused
// with. The system takes 2, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, run-length coded
// (8 and 4 bits, bottom-up) or with bit fields (16 and 32 bits), after an information header of
// 40 bytes or more; 1-bit, OS/2, JPEG and PNG files are refused.
const std::map<std::string, const char*> OUTCOMES = {
    {"g/pal1.bmp", NOT_SUPPORTED},  // 1 bit per pixel
    {"g/pal1bg.bmp", NOT_SUPPORTED},
    {"g/pal1wb.bmp", NOT_SUPPORTED},
    {"g/pal4.bmp", nullptr},
    {"g/pal4rle.bmp", nullptr},
    {"g/pal8-0.bmp", nullptr},
    {"g/pal8.bmp", nullptr},
    {"g/pal8nonsquare.bmp", nullptr},
    {"g/pal8os2.bmp", HEADER_ERROR},  // OS/2 12-byte header
    {"g/pal8rle.bmp", nullptr},
    {"g/pal8topdown.bmp", nullptr},
    {"g/pal8v4.bmp", nullptr},
    {"g/pal8v5.bmp", nullptr},
    {"g/pal8w124.bmp", nullptr},
    {"g/pal8w125.bmp", nullptr},
    {"g/pal8w126.bmp", nullptr},
    {"g/rgb16-565.bmp", nullptr},
    {"g/rgb16-565pal.bmp", nullptr},
    {"g/rgb16.bmp", nullptr},
    {"g/rgb24.bmp", nullptr},
    {"g/rgb24pal.bmp", nullptr},
    {"g/rgb32.bmp", nullptr},
    {"g/rgb32bf.bmp", nullptr},
    {"q/pal1p1.bmp", NOT_SUPPORTED},  // 1 bit per pixel
    {"q/pal2.bmp", nullptr},
    {"q/pal4rletrns.bmp", nullptr},
    {"q/pal8offs.bmp", nullptr},
    {"q/pal8os2sp.bmp", HEADER_ERROR},  // OS/2 12-byte header
    {"q/pal8os2v2-16.bmp", nullptr},
    {"q/pal8os2v2.bmp", nullptr},
    {"q/pal8oversizepal.bmp", nullptr},
    {"q/pal8rletrns.bmp", nullptr},
    {"q/rgb16-231.bmp", nullptr},
    {"q/rgb24jpeg.bmp", NOT_SUPPORTED},  // JPEG
    {"q/rgb24largepal.bmp", nullptr},
    {"q/rgb24lprof.bmp", nullptr},
    {"q/rgb24png.bmp", NOT_SUPPORTED},  // PNG
    {"q/rgb24prof.bmp", nullptr},
    {"q/rgb32-111110.bmp", nullptr},
    {"q/rgb32bf-xbgr.bmp", nullptr},
    {"q/rgb32fakealpha.bmp", nullptr},
    {"q/rgb32h52.bmp", nullptr},
    {"q/rgba16-4444.bmp", nullptr},
    {"q/rgba32.bmp", nullptr},
    {"q/rgba32abf.bmp", nullptr},
    {"q/rgba32h56.bmp", nullptr},
    {"b/badbitcount.bmp", NOT_SUPPORTED},  // bit count 30000
    {"b/badbitssize.bmp", NOT_SUPPORTED},  // 1 bit per pixel, as are the next ones
    {"b/baddens1.bmp", NOT_SUPPORTED},
    {"b/baddens2.bmp", NOT_SUPPORTED},
    {"b/badfilesize.bmp", NOT_SUPPORTED},
    {"b/badheadersize.bmp", NOT_SUPPORTED},
    {"b/badpalettesize.bmp", nullptr},
    {"b/badplanes.bmp", NOT_SUPPORTED},
    {"b/badrle.bmp", nullptr},  // runs past the right edge: dropped
    {"b/badwidth.bmp", NOT_SUPPORTED},
    {"b/pal8badindex.bmp", nullptr},
    {"b/reallybig.bmp", TOO_LARGE},       // 3000000 × 2000000 pixels
    {"b/rletopdown.bmp", NOT_SUPPORTED},  // runs stored top-down
    {"b/shortfile.bmp", NOT_SUPPORTED},
};

// What egntool info says of each file's BMP image, before whether the viewer shows it.
const std::map<std::string, std::string> DESCRIPTIONS = {
    {"g/pal1.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"g/pal1bg.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"g/pal1wb.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"g/pal4.bmp", "127x64, 4 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal4rle.bmp", "127x64, 4 bits, RLE4, Windows header (40 bytes)"},
    {"g/pal8-0.bmp", "127x64, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal8.bmp", "127x64, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal8nonsquare.bmp", "127x32, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal8os2.bmp", "127x64, 8 bits, uncompressed, OS/2 1.x header (12 bytes)"},
    {"g/pal8rle.bmp", "127x64, 8 bits, RLE8, Windows header (40 bytes)"},
    {"g/pal8topdown.bmp", "127x64 top-down, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal8v4.bmp", "127x64, 8 bits, uncompressed, Windows V4 header (108 bytes)"},
    {"g/pal8v5.bmp", "127x64, 8 bits, uncompressed, Windows V5 header (124 bytes)"},
    {"g/pal8w124.bmp", "124x61, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal8w125.bmp", "125x62, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/pal8w126.bmp", "126x63, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"g/rgb16-565.bmp", "127x64, 16 bits, bit fields, Windows header (40 bytes)"},
    {"g/rgb16-565pal.bmp", "127x64, 16 bits, bit fields, Windows header (40 bytes)"},
    {"g/rgb16.bmp", "127x64, 16 bits, uncompressed, Windows header (40 bytes)"},
    {"g/rgb24.bmp", "127x64, 24 bits, uncompressed, Windows header (40 bytes)"},
    {"g/rgb24pal.bmp", "127x64, 24 bits, uncompressed, Windows header (40 bytes)"},
    {"g/rgb32.bmp", "127x64, 32 bits, uncompressed, Windows header (40 bytes)"},
    {"g/rgb32bf.bmp", "127x64, 32 bits, bit fields, Windows header (40 bytes)"},
    {"q/pal1p1.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"q/pal2.bmp", "127x64, 2 bits, uncompressed, Windows header (40 bytes)"},
    {"q/pal4rletrns.bmp", "127x64, 4 bits, RLE4, Windows header (40 bytes)"},
    {"q/pal8offs.bmp", "127x64, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"q/pal8os2sp.bmp", "127x64, 8 bits, uncompressed, OS/2 1.x header (12 bytes)"},
    {"q/pal8os2v2-16.bmp", "127x64, 8 bits, uncompressed, OS/2 2.x header (16 bytes)"},
    {"q/pal8os2v2.bmp", "127x64, 8 bits, uncompressed, OS/2 2.x header (64 bytes)"},
    {"q/pal8oversizepal.bmp", "127x64, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"q/pal8rletrns.bmp", "127x64, 8 bits, RLE8, Windows header (40 bytes)"},
    {"q/rgb16-231.bmp", "127x64, 16 bits, bit fields, Windows header (40 bytes)"},
    {"q/rgb24jpeg.bmp", "127x64, JPEG, Windows V5 header (124 bytes)"},
    {"q/rgb24largepal.bmp", "127x64, 24 bits, uncompressed, Windows header (40 bytes)"},
    {"q/rgb24lprof.bmp", "127x64, 24 bits, uncompressed, Windows V5 header (124 bytes)"},
    {"q/rgb24png.bmp", "127x64, PNG, Windows V5 header (124 bytes)"},
    {"q/rgb24prof.bmp", "127x64, 24 bits, uncompressed, Windows V5 header (124 bytes)"},
    {"q/rgb32-111110.bmp", "127x64, 32 bits, bit fields, Windows header (40 bytes)"},
    {"q/rgb32bf-xbgr.bmp", "127x64, 32 bits, bit fields, Windows V5 header (124 bytes)"},
    {"q/rgb32fakealpha.bmp", "127x64, 32 bits, uncompressed, Windows header (40 bytes)"},
    {"q/rgb32h52.bmp", "127x64, 32 bits, bit fields, Windows V2 header (52 bytes)"},
    {"q/rgba16-4444.bmp", "127x64, 16 bits, bit fields, Windows V5 header (124 bytes)"},
    {"q/rgba32.bmp", "127x64, 32 bits, bit fields, Windows V5 header (124 bytes)"},
    {"q/rgba32abf.bmp", "127x64, 32 bits, alpha bit fields, Windows header (40 bytes)"},
    {"q/rgba32h56.bmp", "127x64, 32 bits, bit fields, Windows V3 header (56 bytes)"},
    {"b/badbitcount.bmp", "127x64, 30000 bits, uncompressed, Windows header (40 bytes)"},
    {"b/badbitssize.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"b/baddens1.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"b/baddens2.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"b/badfilesize.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"b/badheadersize.bmp", "127x64, 1 bit, uncompressed, unknown header (66 bytes)"},
    {"b/badpalettesize.bmp", "127x64, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"b/badplanes.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"b/badrle.bmp", "127x64, 8 bits, RLE8, Windows header (40 bytes)"},
    {"b/badwidth.bmp", "-127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
    {"b/pal8badindex.bmp", "127x64, 8 bits, uncompressed, Windows header (40 bytes)"},
    {"b/reallybig.bmp", "3000000x2000000, 24 bits, uncompressed, Windows header (40 bytes)"},
    {"b/rletopdown.bmp", "127x64 top-down, 8 bits, RLE8, Windows header (40 bytes)"},
    {"b/shortfile.bmp", "127x64, 1 bit, uncompressed, Windows header (40 bytes)"},
};

// Good files that show the picture of another file's reference.
const std::map<std::string, std::string> SHARED_REFERENCES = {
    {"pal4rle.bmp", "pal4"},           {"pal8rle.bmp", "pal8"},   {"pal8-0.bmp", "pal8"},
    {"pal8topdown.bmp", "pal8"},       {"pal8v4.bmp", "pal8"},    {"pal8v5.bmp", "pal8"},
    {"rgb16-565pal.bmp", "rgb16-565"}, {"rgb24pal.bmp", "rgb24"}, {"rgb32.bmp", "rgb24"},
    {"rgb32bf.bmp", "rgb24"},
};

struct Outcome {
  int loaded;
  std::vector<CapturedMessage> messages;
};

// Packs the suite's file into an EGN file, loads it into image and, when it loaded, saves it.
Outcome LoadPacked(const std::string& path, ZBimage* image, const ScratchFolder& folder) {
  std::string egn = folder.Write("picture.egn", PackedEgn(ReadFileBytes(path), 0, 0));
  memset(image, 0, sizeof *image);
  CaptureMessagesBegin();
  AllocResetCounts();
  Outcome outcome = {EGNload(nullptr, image, egn.c_str(), 1), {}};
  if (outcome.loaded) {
    EXPECT_EQ(ZBsave(nullptr, folder.Path("saved.bmp").c_str(), image), 1);
  }
  outcome.messages = CaptureMessagesTake();
  return outcome;
}

// The picture as 0x00RRGGBB, top row first, as GDI draws it from the record's DC.
std::vector<uint32_t> ShownPixels(const ZBimage& image) {
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  BitBlt(dc, 0, 0, image.width, image.height, image.memDC, 0, 0, SRCCOPY);
  const uint32_t* pixels = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> shown(
      pixels, pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  for (uint32_t& pixel : shown) pixel &= 0xFFFFFF;
  return shown;
}

// The suite's files in folder ("g", "q" or "b"); an empty or missing folder is a failure.
std::vector<std::string> SuiteFiles(const char* folder) {
  std::vector<std::string> files;
  for (const std::string& name : FolderNames(SUITE + "/" + folder)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) files.push_back(name);
  }
  if (files.empty()) ADD_FAILURE() << "no bmpsuite files in " << SUITE << "/" << folder;
  return files;
}

// 1 when the test file at path is there; a missing one fails the test with one line.
int SuiteHas(const std::string& path) {
  if (FileExists(path)) return 1;
  ADD_FAILURE() << "bmpsuite file missing from the repository: " << path;
  return 0;
}

class BmpSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override { gdiBefore = LiveGdiObjectCount(); }
  // After each file: nothing of it left alive.
  void Release(ZBimage* image) {
    ZBfree(nullptr, image);
    EXPECT_EQ(AllocLive(), 0);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  }
  ScratchFolder folder;
  int gdiBefore = 0;
};

TEST_F(BmpSuiteTest, EveryFileIsShownOrRefusedAsListed) {
  size_t seen = 0;
  for (const char* kind : {"g", "q", "b"}) {
    for (const std::string& name : SuiteFiles(kind)) {
      std::string file = std::string(kind) + "/" + name;
      SCOPED_TRACE(file);
      seen++;
      auto listed = OUTCOMES.find(file);
      ASSERT_NE(listed, OUTCOMES.end()) << "no outcome listed";
      ZBimage image;
      Outcome outcome = LoadPacked(SUITE + "/" + file, &image, folder);
      EXPECT_EQ(outcome.loaded, listed->second == nullptr);
      if (listed->second == nullptr) {
        EXPECT_TRUE(outcome.messages.empty());
      } else {
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text, listed->second);
      }
      Release(&image);
    }
  }
  EXPECT_EQ(seen, OUTCOMES.size()) << "listed files are missing from " << SUITE;
}

TEST_F(BmpSuiteTest, GoodFilesMatchTheirReferencePictures) {
  for (const std::string& name : SuiteFiles("g")) {
    SCOPED_TRACE("g/" + name);
    if (OUTCOMES.at("g/" + name) != nullptr) continue;
    ZBimage image;
    Outcome outcome = LoadPacked(SUITE + "/g/" + name, &image, folder);
    ASSERT_EQ(outcome.loaded, 1);
    auto shared = SHARED_REFERENCES.find(name);
    std::string stem =
        shared != SHARED_REFERENCES.end() ? shared->second : name.substr(0, name.size() - 4);
    std::string png = SUITE + "/html/" + stem + ".png";
    if (!FileExists(png)) {
      Release(&image);
      continue;
    }
    std::vector<uint32_t> reference = ImageMagickPixels(png);
    ASSERT_EQ(reference.size(),
              static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        << "cannot decode " << png;
    // 16-bit pixels hold 5 or 6 bits of each component; the reference fills the bits below them
    // where the system leaves them zero.
    uint32_t compared = 0xFFFFFF;
    if (image.bitCount == 16)
      compared = image.header.biCompression == BI_BITFIELDS ? 0xF8FCF8 : 0xF8F8F8;
    // The suite's references of its 8-bit pictures are rounded apart from the files' own colour
    // tables (42 where the table holds 43): those are compared within one step of each component.
    int tolerance = image.bitCount == 8 ? 1 : 0;
    std::vector<uint32_t> shown = ShownPixels(image);
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); i++) {
      for (int shift = 0; shift < 24; shift += 8) {
        int got = static_cast<int>((shown[i] & compared) >> shift & 0xFF);
        int want = static_cast<int>((reference[i] & compared) >> shift & 0xFF);
        if (got - want > tolerance || want - got > tolerance) {
          differing++;
          break;
        }
      }
    }
    EXPECT_EQ(differing, 0u);
    Release(&image);
  }
}

// A run-length or bit-field file and the reference of its picture. The suite's references for the
// questionable files are not in html/; those show the picture of rgb24.png, within the rounding
// of their channels.
struct ReferenceCase {
  const char* file;
  const char* reference;  // in html/
  int channelBits[3];     // red, green, blue: a channel of b bits is within 255 / (2^b - 1)
  size_t unsetPixels;     // pixels no run sets: they show colour entry 0
};

const ReferenceCase REFERENCE_CASES[] = {
    {"g/pal4rle.bmp", "pal4.png", {8, 8, 8}, 0},
    {"g/pal8rle.bmp", "pal8.png", {8, 8, 8}, 0},
    {"q/pal4rletrns.bmp", "pal4.png", {8, 8, 8}, 416},
    {"q/pal8rletrns.bmp", "pal8.png", {8, 8, 8}, 416},
    // Dithered to 2-3-1 bits: each pixel is within one step of each channel.
    {"q/rgb16-231.bmp", "rgb24.png", {2, 3, 1}, 0},
    {"q/rgba16-4444.bmp", "rgb24.png", {4, 4, 4}, 0},
    {"q/rgb32-111110.bmp", "rgb24.png", {11, 11, 10}, 0},
    {"q/rgb32bf-xbgr.bmp", "rgb24.png", {8, 8, 8}, 0},
    {"q/rgba32.bmp", "rgb24.png", {8, 8, 8}, 0},
    {"q/rgba32abf.bmp", "rgb24.png", {8, 8, 8}, 0},
    {"g/rgb32bf.bmp", "rgb24.png", {8, 8, 8}, 0},
};

// Which pixels, top row first, the file defines: those its alpha mask, if it has one (after
// three colour masks at 54), says are wholly opaque; the colours of the others are the picture's
// own and do not show the reference.
std::vector<int> DefinedPixels(const std::vector<unsigned char>& bmp, const ZBimage& image) {
  size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  uint32_t headerSize = ReadLE32(&bmp[14]);
  uint32_t compression = ReadLE32(&bmp[30]);
  uint32_t bitCount = ReadLE16(&bmp[28]);
  if (bitCount < 16 || (headerSize < 56 && compression != 6)) return std::vector<int>(count, 1);
  uint32_t alphaMask = ReadLE32(&bmp[66]);
  size_t stride = (static_cast<size_t>(image.width) * bitCount + 31) / 32 * 4;
  std::vector<int> defined(count);
  for (size_t i = 0; i < count; i++) {
    size_t row = static_cast<size_t>(image.height) - 1 - i / static_cast<size_t>(image.width);
    const unsigned char* at = &bmp[ReadLE32(&bmp[10]) + row * stride +
                                   i % static_cast<size_t>(image.width) * (bitCount / 8)];
    uint32_t pixel = bitCount == 16 ? ReadLE16(at) : ReadLE32(at);
    defined[i] = (pixel & alphaMask) == alphaMask;
  }
  return defined;
}

// Pixels of picture that differ from reference by more than the rounding of channelBits, among
// those defined; unset counts those of them that show colour.
size_t CountDiffering(const std::vector<uint32_t>& picture, const std::vector<uint32_t>& reference,
                      const std::vector<int>& defined, const int channelBits[3], uint32_t colour,
                      size_t* unset) {
  size_t differing = 0;
  *unset = 0;
  for (size_t i = 0; i < picture.size(); i++) {
    if (!defined[i]) continue;
    for (int channel = 0; channel < 3; channel++) {
      int shift = 16 - 8 * channel;
      int bits = channelBits[channel];
      int largest = (1 << bits) - 1;
      // One step of the file's levels, v * 255 / largest; and the GDI widens a channel of fewer
      // than 4 bits by repeating its top bits, which leaves its top level below 255 (240 for 2
      // bits, 252 for 3).
      int top = bits >= 8 ? 255 : (largest << (8 - bits) | largest << (8 - bits) >> bits) & 0xFF;
      int tolerance = (255 + largest - 1) / largest + 255 - top;
      int got = static_cast<int>(picture[i] >> shift & 0xFF);
      int want = static_cast<int>(reference[i] >> shift & 0xFF);
      if (got - want > tolerance || want - got > tolerance) {
        differing++;
        if (picture[i] == colour) ++*unset;
        break;
      }
    }
  }
  return differing;
}

TEST_F(BmpSuiteTest, RunLengthAndBitFieldFilesShowAndSaveTheirReferencePictures) {
  for (const ReferenceCase& c : REFERENCE_CASES) {
    SCOPED_TRACE(c.file);
    std::string path = SUITE + "/" + c.file;
    std::string png = SUITE + "/html/" + c.reference;
    if (!SuiteHas(path) || !SuiteHas(png)) continue;
    ZBimage image;
    Outcome outcome = LoadPacked(path, &image, folder);
    ASSERT_EQ(outcome.loaded, 1);
    std::vector<uint32_t> reference = ImageMagickPixels(png);
    ASSERT_EQ(reference.size(),
              static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        << "cannot decode " << png;
    std::vector<int> defined = DefinedPixels(ReadFileBytes(path), image);
    uint32_t entry0 = static_cast<uint32_t>(image.colors[0].rgbRed) << 16 |
                      static_cast<uint32_t>(image.colors[0].rgbGreen) << 8 |
                      image.colors[0].rgbBlue;
    uint32_t unsetColour = image.bitCount <= 8 ? entry0 : 0x1000000;
    size_t unset = 0;
    EXPECT_EQ(
        CountDiffering(ShownPixels(image), reference, defined, c.channelBits, unsetColour, &unset),
        c.unsetPixels)
        << "shown";
    EXPECT_EQ(unset, c.unsetPixels) << "shown";
    // The saved file as another reader sees it: 24 or 32 bits, BI_RGB.
    std::vector<uint32_t> saved = ImageMagickPixels(folder.Path("saved.bmp"));
    ASSERT_EQ(saved.size(), reference.size());
    EXPECT_EQ(CountDiffering(saved, reference, defined, c.channelBits, unsetColour, &unset),
              c.unsetPixels)
        << "saved";
    EXPECT_EQ(unset, c.unsetPixels) << "saved";
    Release(&image);
  }
}

// egntool info on every file of the suite in one run: the text line describes the BMP image and
// says whether the viewer shows it, with the viewer's own reason when not; the JSON line says the
// same.
TEST_F(BmpSuiteTest, InfoDescribesEveryFileAndWhetherItIsViewable) {
  std::vector<std::string> files;
  for (const char* kind : {"g", "q", "b"}) {
    for (const std::string& name : SuiteFiles(kind))
      files.push_back(std::string(kind) + "/" + name);
  }
  ASSERT_EQ(files.size(), DESCRIPTIONS.size()) << "a file without a description, or one missing";
  std::vector<std::string> packed;
  for (const std::string& file : files) {
    std::string name = file.substr(0, 1) + "_" + file.substr(2, file.size() - 6) + ".EGN";
    packed.push_back(folder.Write(name, PackedEgn(ReadFileBytes(SUITE + "/" + file), 0, 0)));
  }
  std::vector<std::string> text = {"info"};
  text.insert(text.end(), packed.begin(), packed.end());
  ToolRun run = RunEgntool(text);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = TextLines(run.out);
  ASSERT_EQ(lines.size(), files.size());
  std::vector<std::string> json = {"info", "--json"};
  json.insert(json.end(), packed.begin(), packed.end());
  ToolRun jsonRun = RunEgntool(json);
  ASSERT_EQ(jsonRun.status, 0) << jsonRun.err;
  const char* script =
      "import json, sys\n"
      "for line in sys.stdin:\n"
      "    o = json.loads(line)\n"
      "    b = o['bmp']\n"
      "    print('%s header (%d bytes)' % (b['header'], b['headerSize']), o['viewable'],\n"
      "          o.get('refusal', ''), sep='|')\n";
  ToolRun parsed = RunProgram("python3", {"-c", script}, jsonRun.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  std::vector<std::string> objects = TextLines(parsed.out);
  ASSERT_EQ(objects.size(), files.size());
  for (size_t i = 0; i < files.size(); i++) {
    SCOPED_TRACE(files[i]);
    const std::string& described = DESCRIPTIONS.at(files[i]);
    const char* refusal = OUTCOMES.at(files[i]);
    std::string viewable =
        refusal == nullptr ? ", viewable" : std::string(", not viewable: ") + refusal;
    std::string line = ", BMP " + described + viewable;
    ASSERT_GE(lines[i].size(), line.size()) << lines[i];
    EXPECT_EQ(lines[i].substr(lines[i].size() - line.size()), line);
    std::string header = described.substr(described.rfind(", ") + 2);
    EXPECT_EQ(objects[i],
              header + (refusal == nullptr ? "|True|" : std::string("|False|") + refusal));
  }
}

}  // namespace
