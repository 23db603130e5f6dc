// GDI probe: BitBlt and StretchBlt from DIB sections of every pixel format into 32-bit DIB
// sections, in each stretch mode, shrinking and enlarging; the pixels drawn are written out.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/win32.h"
#include "tests/probes/probe_output.h"
#include "tests/support/dib_section.h"

namespace {

// Draws random pictures through BitBlt and StretchBlt and writes what arrived, one result line per
// case. main walks the format, mode and case tables in a fixed order; each blit probe opens a
// source and a destination, draws, writes the destination and closes both. The source pixels come
// from one generator whose state runs on through the whole program, so adding, removing or moving
// a table entry changes the input of the cases after it. Two outputs can be compared only when
// both builds ran the same tables in the same order.
struct SourceFormat {
  const char* name;
  int bitCount;
  DWORD compression;
  uint32_t masks[3];
};

const SourceFormat SOURCE_FORMATS[] = {
    {"1bit", 1, BI_RGB, {0, 0, 0}},
    {"4bit", 4, BI_RGB, {0, 0, 0}},
    {"8bit", 8, BI_RGB, {0, 0, 0}},
    {"16bit-555", 16, BI_RGB, {0, 0, 0}},
    {"16bit-565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {"16bit-444", 16, BI_BITFIELDS, {0x0F00, 0x00F0, 0x000F}},
    {"16bit-376", 16, BI_BITFIELDS, {0xE000, 0x1FC0, 0x003F}},
    {"24bit", 24, BI_RGB, {0, 0, 0}},
    {"32bit", 32, BI_RGB, {0, 0, 0}},
    {"32bit-101010", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"32bit-bgr", 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
};

struct StretchMode {
  const char* name;
  int mode;
};

const StretchMode STRETCH_MODES[] = {
    {"BLACKONWHITE", BLACKONWHITE},
    {"WHITEONBLACK", WHITEONBLACK},
    {"COLORONCOLOR", COLORONCOLOR},
    {"HALFTONE", HALFTONE},
};

// Source size, and the destination rectangle within a destination of its own size plus the
// offset (so pixels outside the rectangle show whether they were touched).
struct StretchCase {
  // For 20x15 drawn as 7x6 at (1, 2) the destination is 8x8, and column 0 and rows 0 and 1 should
  // stay untouched.
  int sourceWidth, sourceHeight, width, height, x, y;
};

const StretchCase STRETCH_CASES[] = {
    {8, 2, 4, 1, 0, 0},   {8, 6, 4, 3, 0, 0},  {9, 9, 3, 3, 0, 0}, {12, 8, 8, 5, 0, 0},
    {13, 7, 5, 3, 0, 0},  {16, 4, 3, 1, 0, 0}, {7, 5, 6, 4, 0, 0}, {20, 15, 7, 6, 1, 2},
    {4, 3, 8, 6, 0, 0},   {3, 3, 9, 9, 0, 0},  {3, 2, 7, 5, 0, 0}, {5, 4, 8, 7, 0, 0},
    {2, 2, 11, 3, 0, 0},  {6, 5, 7, 6, 2, 1},  {8, 3, 4, 7, 0, 0}, {3, 8, 7, 4, 0, 0},
    {10, 10, 1, 1, 0, 0}, {1, 1, 5, 4, 0, 0},
};

uint32_t randomState = 12345;

// Unsigned overflow wraps, which the step relies on. The low 8 bits are dropped because in a
// generator of this kind they repeat after short periods; 24 bits remain.
uint32_t NextRandom() {
  randomState = randomState * 1103515245u + 12345u;
  return randomState >> 8;
}

// A bottom-up source of random pixels (random colour tables for the palette formats).
int SourceOpen(TestDib* dib, const SourceFormat* format, int width, int height) {
  TestBitmapInfo info = MakeInfo(width, height, format->bitCount, format->compression);
  if (format->bitCount <= 8) {
    for (int i = 0; i < (1 << format->bitCount); ++i) {
      uint32_t colour = NextRandom();
      info.colors[i] = {static_cast<BYTE>(colour), static_cast<BYTE>(colour >> 8),
                        static_cast<BYTE>(colour >> 16), 0};
    }
  }
  // The masks sit where a colour table would start, so they share info.colors.
  if (format->compression == BI_BITFIELDS) memcpy(info.colors, format->masks, sizeof format->masks);
  if (!DibOpen(dib, &info)) return 0;
  // Rows are padded to 4 bytes: 7 pixels of 24 bits are 168 bits, (168 + 31) / 32 = 6 words, 24
  // bytes. The padding is filled too and uses up generator values.
  size_t stride =
      (static_cast<size_t>(width) * static_cast<size_t>(format->bitCount) + 31) / 32 * 4;
  for (size_t i = 0; i < stride * static_cast<size_t>(height); ++i) {
    dib->bits[i] = static_cast<unsigned char>(NextRandom());
  }
  return 1;
}

const uint32_t SENTINEL = 0x123456;

// A top-down 32-bit destination filled with the sentinel.
int DestOpen(TestDib* dib, int width, int height) {
  // The negative height puts the top row first in memory; at 32 bits rows have no padding, so
  // width * height pixels lie in one run.
  TestBitmapInfo info = MakeInfo(width, -height, 32, BI_RGB);
  if (!DibOpen(dib, &info)) return 0;
  uint32_t* pixels = reinterpret_cast<uint32_t*>(dib->bits);
  for (int i = 0; i < width * height; ++i) pixels[i] = SENTINEL;
  return 1;
}

void WriteDest(FILE* out, const char* check, const char* name, const TestDib* dest, int width,
               int height) {
  // GDI may hold drawing calls back in a batch; they must reach the bitmap before its memory is
  // read directly.
  GdiFlush();
  ProbeWritePixels(out, check, name, reinterpret_cast<const uint32_t*>(dest->bits),
                   static_cast<size_t>(width) * static_cast<size_t>(height));
}

void ProbeBitBlt(FILE* out, const SourceFormat* format) {
  const int width = 7;
  const int height = 5;
  TestDib source, dest;
  char name[128];
  snprintf(name, sizeof name, "bitblt %s %dx%d", format->name, width, height);
  if (!SourceOpen(&source, format, width, height) || !DestOpen(&dest, width + 1, height + 1)) {
    fprintf(out, "exact %s: no DIB section\n", name);
  } else {
    // In the 8x6 destination, column 0 and row 5 lie outside the rectangle and should keep the
    // sentinel.
    BOOL done = BitBlt(dest.dc, 1, 0, width, height, source.dc, 0, 0, SRCCOPY);
    if (!done)
      fprintf(out, "exact %s: failed\n", name);
    else
      WriteDest(out, "exact", name, &dest, width + 1, height + 1);
  }
  DibClose(&dest);
  DibClose(&source);
}

// How the two builds must agree for a stretch: exactly, except for HALFTONE, whose enlarging
// interpolates (within one step) and whose shrinking Wine samples where Windows averages.
const char* StretchCheck(int mode, const StretchCase* c) {
  if (mode != HALFTONE) return "exact";
  // Both directions must keep or gain size: 8x3 to 4x7 grows in height but halves the width, so it
  // is "info".
  if (c->width >= c->sourceWidth && c->height >= c->sourceHeight) return "near";
  return "info";
}

void ProbeStretch(FILE* out, const SourceFormat* format, const StretchMode* mode,
                  const StretchCase* c) {
  int destWidth = c->width + c->x;
  int destHeight = c->height + c->y;
  TestDib source, dest;
  char name[128];
  snprintf(name, sizeof name, "stretch %s %s %dx%d>%dx%d+%d+%d", mode->name, format->name,
           c->sourceWidth, c->sourceHeight, c->width, c->height, c->x, c->y);
  const char* check = StretchCheck(mode->mode, c);
  if (!SourceOpen(&source, format, c->sourceWidth, c->sourceHeight) ||
      !DestOpen(&dest, destWidth, destHeight)) {
    fprintf(out, "%s %s: no DIB section\n", check, name);
  } else {
    SetStretchBltMode(dest.dc, mode->mode);
    // On Windows the brush origin has to be set after HALFTONE is chosen, or brushes may come out
    // misaligned.
    SetBrushOrgEx(dest.dc, 0, 0, nullptr);
    BOOL done = StretchBlt(dest.dc, c->x, c->y, c->width, c->height, source.dc, 0, 0,
                           c->sourceWidth, c->sourceHeight, SRCCOPY);
    if (!done)
      fprintf(out, "%s %s: failed\n", check, name);
    else
      WriteDest(out, check, name, &dest, destWidth, destHeight);
  }
  DibClose(&dest);
  DibClose(&source);
}

void ProbeStretchModes(FILE* out) {
  TestDib dest;
  if (!DestOpen(&dest, 1, 1)) return;
  long modes[3];
  modes[0] = GetStretchBltMode(dest.dc);
  // SetStretchBltMode returns the mode it replaces, so this should repeat the default just read.
  modes[1] = SetStretchBltMode(dest.dc, HALFTONE);
  modes[2] = GetStretchBltMode(dest.dc);
  ProbeWriteNumbers(out, "exact", "stretch mode default, set, after", modes, 3);
  DibClose(&dest);
}

}  // namespace

int main(int argc, char** argv) {
  FILE* out = ProbeOpenOutput(argc, argv);
  if (out == nullptr) return 2;
  ProbeStretchModes(out);
  for (const SourceFormat& format : SOURCE_FORMATS) ProbeBitBlt(out, &format);
  for (const StretchMode& mode : STRETCH_MODES) {
    for (const SourceFormat& format : SOURCE_FORMATS) {
      for (const StretchCase& c : STRETCH_CASES) ProbeStretch(out, &format, &mode, &c);
    }
  }
  // fclose writes out what is still buffered, so a failure of that last write ends in exit code 1.
  return fclose(out) == 0 ? 0 : 1;
}
