// Checks and scratch files shared by the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/file_read.h"
#include "egn/codec/egn_format.h"
#include "platform/testing/headless_messages.h"
#include "platform/testing/layer_testing.h"
#include "surface/bmp_intake.h"
#include "surface/bmp_writer.h"

// Empty until FuzzScratchPath makes the folder, which it does once per process; FuzzRemoveScratch
// reads it at exit.
static std::string scratchFolder;

void FuzzCheck(int condition, const char* text) {
  if (condition) return;
  fprintf(stderr, "fuzz check failed: %s\n", text);
  // abort runs no atexit handlers, so a failed check leaves the scratch folder and its files on
  // disk.
  abort();
}

static void FuzzRemoveScratch(void) {
  std::string command = "rm -rf '" + scratchFolder + "'";
  if (system(command.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", scratchFolder.c_str());
}

std::string FuzzScratchPath(const char* name) {
  if (scratchFolder.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/morvane-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    FuzzCheck(mkdtemp(folder.data()) != nullptr, "cannot make the scratch folder");
    scratchFolder = folder.data();
    atexit(FuzzRemoveScratch);
  }
  return scratchFolder + "/" + name;
}

void FuzzWriteFile(const std::string& path, const unsigned char* data, size_t length) {
  FILE* file = fopen(path.c_str(), "wb");
  FuzzCheck(file != nullptr, "cannot create a scratch file");
  FuzzCheck(length == 0 || fwrite(data, 1, length, file) == length, "cannot write a scratch file");
  // Buffered bytes may reach the disk only on closing, so a failed write can first show here.
  FuzzCheck(fclose(file) == 0, "cannot close a scratch file");
}

static const uint64_t FUZZ_MOST_BYTES_PER_STREAM_BYTE = 1025;

int FuzzClaimsTooMuch(const unsigned char* data, size_t size) {
  unsigned char header[EGN_LONG_HEADER_SIZE] = {0};
  size_t headerLength = size < sizeof header ? size : sizeof header;
  memcpy(header, data, headerLength);
  EGNheader parsed;
  // The limit counts the header's bytes in size too: a 100-byte input is skipped only when it
  // claims more than 102,500 bytes.
  return EGNreadHeader(header, headerLength, &parsed) &&
         parsed.size > FUZZ_MOST_BYTES_PER_STREAM_BYTE * size;
}

void FuzzDrainMessages(void) { HeadlessTakeMessages(); }

// Saves image as the file at path and returns its bytes.
static std::vector<unsigned char> FuzzSave(ZBimage* image, const std::string& path) {
  FuzzCheck(ZBsave(nullptr, path.c_str(), image) == 1, "the writer failed on an image it holds");
  // This takes all messages still recorded, so one left over from the caller's load fails the
  // check as well.
  FuzzCheck(HeadlessTakeMessages().empty(), "a successful save showed a message");
  std::vector<unsigned char> bytes;
  FuzzCheck(FileReadBytes(path.c_str(), &bytes), "cannot read a written file");
  return bytes;
}

void FuzzCheckSaveRoundTrip(ZBimage* image) {
  if (image->header.biSizeImage > FUZZ_LARGEST_ROUND_TRIP) return;
  // Counted while image still holds its own objects, so the release at the end must account for
  // those of reloaded alone.
  int gdiBefore = PlatformLiveGdiObjects();
  std::string path = FuzzScratchPath("saved.bmp");
  std::vector<unsigned char> saved = FuzzSave(image, path);

  // The saved file must be a BMP image the intake takes back, of the same picture. An exact-size
  // heap copy lets the sanitizer see any read past its end.
  unsigned char* exact = static_cast<unsigned char*>(malloc(saved.size()));
  FuzzCheck(exact != nullptr, "no memory for the saved file");
  memcpy(exact, saved.data(), saved.size());
  static ZBimage reloaded;
  // The record is static, and the intake releases an image it finds there, so each call starts
  // from zeros.
  memset(&reloaded, 0, sizeof reloaded);
  int taken = ZBmake2(nullptr, &reloaded, exact, saved.size(), 0);
  // Freed before reloaded is used, so the sanitizer also catches a record that still points into
  // the file's bytes.
  free(exact);
  FuzzCheck(taken == 1, "the intake refused a file the writer made");
  FuzzCheck(reloaded.width == image->width && reloaded.height == image->height,
            "the saved file has another size");
  // A 16-bit picture comes back with 24 bits; every other depth must stay as it was.
  FuzzCheck(reloaded.bitCount == (image->bitCount == 16 ? 24 : image->bitCount),
            "the saved file has another bit count");
  // This overwrites the first file, whose bytes are already held in saved.
  FuzzCheck(FuzzSave(&reloaded, path) == saved, "saving the saved picture gives other bytes");
  FuzzReleaseImage(&reloaded, gdiBefore);
  FuzzCheck(remove(path.c_str()) == 0, "the saved file is gone");
}

// gdiObjectsBefore must be counted before the image was made. The zeroed bitCount marks the record
// as empty.
void FuzzReleaseImage(ZBimage* image, int gdiObjectsBefore) {
  ZBfree(nullptr, image);
  image->bitCount = 0;
  FuzzCheck(PlatformLiveGdiObjects() == gdiObjectsBefore, "a GDI object outlived its image");
}
