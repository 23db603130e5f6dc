// The BMP suite (data/, copied from bmpsuite with its README): each picture packed into an EGN file
// with the project's encoder at test time and loaded as the viewer loads it. Files in b/ (bad) and
// q/ (questionable) are refused with one message or shown without fault; files in g/ (good) load,
// except the formats the system does not take (below), and those with a reference PNG in html/
// show exactly its pixels.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "base/file_read.h"
#include "egn/egn_load.h"
#include "surface/bmp_writer.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/message_capture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::string SUITE = BMPSUITE_DIR;

// The good files the system refuses, and why: it takes 2, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed or with bit fields, after an information header of 40 bytes or more.
const std::map<std::string, std::string> REFUSED_GOOD_FILES = {
    {"pal1.bmp", "Not Support Type (in ZBmake2)"},    // 1 bit per pixel
    {"pal1bg.bmp", "Not Support Type (in ZBmake2)"},  // 1 bit per pixel
    {"pal1wb.bmp", "Not Support Type (in ZBmake2)"},  // 1 bit per pixel
    {"pal8os2.bmp", "Headder Error (in ZBmake2)"},    // OS/2 12-byte header
    // Run-length compressed pixels are taken as uncompressed ones, and fall short of the picture.
    {"pal4rle.bmp",
     "The picture data ends before the size its headers give; the file is damaged (in ZBmake2)"},
    {"pal8rle.bmp",
     "The picture data ends before the size its headers give; the file is damaged (in ZBmake2)"},
};

// Good files that show the picture of another file's reference.
const std::map<std::string, std::string> SHARED_REFERENCES = {
    {"pal8-0.bmp", "pal8"}, {"pal8topdown.bmp", "pal8"},       {"pal8v4.bmp", "pal8"},
    {"pal8v5.bmp", "pal8"}, {"rgb16-565pal.bmp", "rgb16-565"}, {"rgb24pal.bmp", "rgb24"},
    {"rgb32.bmp", "rgb24"}, {"rgb32bf.bmp", "rgb24"},
};

std::vector<unsigned char> ReadCommandOutput(const std::string& command) {
  std::vector<unsigned char> bytes;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return bytes;
  unsigned char* data;
  size_t length;
  if (FileReadStream(pipe, 0, &data, &length)) {
    bytes.assign(data, data + length);
    free(data);
  }
  pclose(pipe);
  return bytes;
}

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

std::vector<std::string> SuiteFiles(const char* folder) {
  std::vector<std::string> files;
  for (const std::string& name : FolderNames(SUITE + "/" + folder)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) files.push_back(name);
  }
  return files;
}

class BmpSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FolderNames(SUITE + "/g").empty()) FAIL() << "bmpsuite files missing from " << SUITE;
    gdiBefore = LiveGdiObjectCount();
  }
  // After each file: nothing of it left alive.
  void Release(ZBimage* image) {
    ZBfree(nullptr, image);
    EXPECT_EQ(AllocLive(), 0);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  }
  ScratchFolder folder;
  int gdiBefore = 0;
};

TEST_F(BmpSuiteTest, BadAndQuestionableFilesAreRefusedWithOneMessageOrShown) {
  for (const char* kind : {"b", "q"}) {
    for (const std::string& name : SuiteFiles(kind)) {
      SCOPED_TRACE(std::string(kind) + "/" + name);
      ZBimage image;
      Outcome outcome = LoadPacked(SUITE + "/" + kind + "/" + name, &image, folder);
      EXPECT_EQ(outcome.messages.size(), outcome.loaded ? 0u : 1u);
      printf("%s/%s: %s\n", kind, name.c_str(),
             outcome.loaded ? "shown" : outcome.messages[0].text.c_str());
      Release(&image);
    }
  }
}

TEST_F(BmpSuiteTest, GoodFilesLoadAndMatchTheirReferencePictures) {
  for (const std::string& name : SuiteFiles("g")) {
    SCOPED_TRACE("g/" + name);
    ZBimage image;
    Outcome outcome = LoadPacked(SUITE + "/g/" + name, &image, folder);
    auto refused = REFUSED_GOOD_FILES.find(name);
    if (refused != REFUSED_GOOD_FILES.end()) {
      EXPECT_EQ(outcome.loaded, 0);
      ASSERT_EQ(outcome.messages.size(), 1u);
      EXPECT_EQ(outcome.messages[0].text, refused->second);
      printf("g/%s: refused (%s)\n", name.c_str(), refused->second.c_str());
      continue;
    }
    ASSERT_EQ(outcome.loaded, 1);
    EXPECT_TRUE(outcome.messages.empty());
    auto shared = SHARED_REFERENCES.find(name);
    std::string stem =
        shared != SHARED_REFERENCES.end() ? shared->second : name.substr(0, name.size() - 4);
    std::string png = SUITE + "/html/" + stem + ".png";
    if (!FileExists(png)) {
      printf("g/%s: shown, no reference picture\n", name.c_str());
      Release(&image);
      continue;
    }
    std::vector<unsigned char> rgb = ReadCommandOutput("convert '" + png + "' -depth 8 RGB:-");
    ASSERT_EQ(rgb.size(), static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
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
      uint32_t reference = static_cast<uint32_t>(rgb[3 * i]) << 16 |
                           static_cast<uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
      for (int shift = 0; shift < 24; shift += 8) {
        int got = static_cast<int>((shown[i] & compared) >> shift & 0xFF);
        int want = static_cast<int>((reference & compared) >> shift & 0xFF);
        if (got - want > tolerance || want - got > tolerance) {
          differing++;
          break;
        }
      }
    }
    EXPECT_EQ(differing, 0u);
    printf("g/%s: shown, %s its reference picture\n", name.c_str(),
           differing ? "DIFFERS from" : "matches");
    Release(&image);
  }
}

}  // namespace
