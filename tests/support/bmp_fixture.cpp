// BMP file images built in the tests, and the file the writer must make of each.
#include "tests/support/bmp_fixture.h"

#include <string.h>

#include "surface/bmp_intake.h"
#include "tests/support/message_capture.h"

// Builds BMP files from layouts and works out, apart from the writer, the bytes a save must give.
// A layout, from this table or a test, goes through BuildBmp; a file made elsewhere goes through
// ParseBmp, which fills both layout and fixture. ExpectedSave needs that matching pair, since it
// finds colours and rows by the fixture's offsets and stride and decodes them by the layout.
// TakeExactCopy feeds the same bytes to ZBmake2.
const BmpCase BMP_KINDS[] = {
    {"bits2_w5", {40, 5, 3, 2, 0, {}}},
    {"bits4_w9", {40, 9, 2, 4, 0, {}}},
    {"bits4_w1", {40, 1, 4, 4, 0, {}}},
    {"bits8_w3", {40, 3, 3, 8, 0, {}}},
    {"bits16_565_alpha_fields", {40, 5, 2, 16, 6, {0xF800, 0x07E0, 0x001F}}},
    {"bits32_alpha_fields_v3", {56, 3, 2, 32, 6, {0xFF0000, 0xFF00, 0xFF}}},
    {"bits16_rgb_w5", {40, 5, 3, 16, 0, {}}},
    {"bits16_565_w1", {40, 1, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}},
    {"bits16_555_fields_w3", {40, 3, 2, 16, 3, {0x7C00, 0x03E0, 0x001F}}},
    {"bits24_w3", {40, 3, 4, 24, 0, {}}},
    {"bits24_w1_topdown", {40, 1, -3, 24, 0, {}}},
    {"bits24_w9", {40, 9, 2, 24, 0, {}}},
    {"bits32_w5", {40, 5, 2, 32, 0, {}}},
    {"bits32_fields", {40, 3, 2, 32, 3, {0xFF0000, 0xFF00, 0xFF}}},
    {"bits8_v4_topdown", {108, 5, -4, 8, 0, {}}},
    {"bits8_v5", {124, 3, 2, 8, 0, {}}},
    {"bits16_565_v5", {124, 5, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}},
    {"bits16_555_v4_topdown", {108, 3, -2, 16, 3, {0x7C00, 0x03E0, 0x001F}}},
    {"bits16_565_v2", {52, 3, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}},
    {"bits16_565_header64", {64, 3, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}},
};

static void PutLE(std::vector<unsigned char>* bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; i++)
    (*bytes)[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

static size_t RowBytes(int64_t width, int bitCount) {
  // Rows are padded to whole 4-byte units: 9 pixels of 24 bits are 216 bits, (216 + 31) / 32 = 7
  // units, so 28 bytes. The 64-bit width keeps the product from overflowing.
  return static_cast<size_t>((width * bitCount + 31) / 32 * 4);
}

// Colour entries a fixture holds: 256 for 8 bits, 16 for 2 and 4 bits, none above.
static int ColourCount(int bitCount) {
  return bitCount == 8 ? 256 : (bitCount == 4 || bitCount == 2) ? 16 : 0;
}

// The information-header sizes the format defines; the masks of any other one sit before the
// pixels.
static int DefinedHeader(uint32_t headerSize) {
  return headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
         headerSize == 124;
}

int HasBitFields(const BmpLayout& layout) {
  return layout.compression == 3 || layout.compression == 6;
}

void FixtureColour(int i, unsigned char entry[4]) {
  entry[0] = static_cast<unsigned char>(i * 3);
  // This byte alone differs for each index from 0 to 255, so no two entries of a table are equal;
  // the blue byte wraps from index 86 on.
  entry[1] = static_cast<unsigned char>(255 - i);
  entry[2] = static_cast<unsigned char>(i ^ 0x5A);
  entry[3] = 0xEE;
}

BmpFixture BuildBmp(const BmpLayout& layout) {
  BmpFixture fixture;
  fixture.colourCount = ColourCount(layout.bitCount);
  int bitFields = HasBitFields(layout);
  int definedHeader = DefinedHeader(layout.headerSize);
  // Only a 40-byte header has its masks between header and colour table, which then starts at 14 +
  // 40 + 12 = 66.
  size_t colourOffset = 14 + layout.headerSize + (bitFields && layout.headerSize == 40 ? 12 : 0);
  fixture.colourOffset = colourOffset;
  // A 64-byte header with bit fields and 16-bit pixels has no colours: the table offset is 78, the
  // masks take 78 to 89 and the pixels start at 90.
  size_t masksBeforePixels = bitFields && !definedHeader ? 12 : 0;
  fixture.pixelOffset =
      colourOffset + 4 * static_cast<size_t>(fixture.colourCount) + masksBeforePixels;
  fixture.stride = RowBytes(layout.width, layout.bitCount);
  // Negated in 64 bits, because the lowest int32_t has no positive counterpart in 32 bits.
  uint32_t rows = static_cast<uint32_t>(layout.height < 0 ? -static_cast<int64_t>(layout.height)
                                                          : layout.height);
  size_t total = fixture.pixelOffset + fixture.stride * rows;
  // PutLE writes in place, so the vector gets its full size first; header fields not written below
  // stay 0.
  fixture.bytes.assign(total, 0);
  std::vector<unsigned char>& b = fixture.bytes;
  b[0] = 'B';
  b[1] = 'M';
  PutLE(&b, 2, static_cast<uint32_t>(total), 4);
  PutLE(&b, 10, static_cast<uint32_t>(fixture.pixelOffset), 4);
  PutLE(&b, 14, layout.headerSize, 4);
  PutLE(&b, 18, static_cast<uint32_t>(layout.width), 4);
  PutLE(&b, 22, static_cast<uint32_t>(layout.height), 4);
  PutLE(&b, 26, 1, 2);
  PutLE(&b, 28, layout.bitCount, 2);
  PutLE(&b, 30, layout.compression, 4);
  // Fields the intake must not take: a wrong image size, resolution and colour counts.
  PutLE(&b, 34, 12345, 4);
  PutLE(&b, 38, 2835, 4);
  PutLE(&b, 42, 2835, 4);
  PutLE(&b, 46, 3, 4);
  PutLE(&b, 50, 7, 4);
  if (bitFields) {
    // Offset 54 serves all the defined sizes: it is just past a 40-byte header and also where the
    // longer ones keep their masks.
    size_t masksAt = definedHeader ? 54 : fixture.pixelOffset - 12;
    for (int i = 0; i < 3; i++) PutLE(&b, masksAt + 4 * static_cast<size_t>(i), layout.masks[i], 4);
  }
  for (int i = 0; i < fixture.colourCount; i++)
    FixtureColour(i, &b[colourOffset + 4 * static_cast<size_t>(i)]);
  for (size_t at = fixture.pixelOffset; at < total; at++) {
    size_t row = (at - fixture.pixelOffset) / fixture.stride;
    // One row down adds stride * 7 + 31, which is odd because stride is a multiple of 4. Modulo
    // 256 that is never 0, so a row copied from the wrong neighbour shows in every column.
    b[at] = static_cast<unsigned char>(at * 7 + row * 31 + 1);
  }
  return fixture;
}

static uint32_t GetLE(const std::vector<unsigned char>& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; i--) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

// Nothing is checked against the length of bytes, so the caller must pass an image that holds its
// header and, with bit fields, its masks.
BmpFixture ParseBmp(const std::vector<unsigned char>& bytes, BmpLayout* layout) {
  layout->headerSize = GetLE(bytes, 14, 4);
  layout->width = static_cast<int32_t>(GetLE(bytes, 18, 4));
  layout->height = static_cast<int32_t>(GetLE(bytes, 22, 4));
  layout->bitCount = static_cast<uint16_t>(GetLE(bytes, 28, 2));
  layout->compression = GetLE(bytes, 30, 4);
  BmpFixture fixture;
  fixture.bytes = bytes;
  fixture.pixelOffset = GetLE(bytes, 10, 4);
  fixture.stride = RowBytes(layout->width, layout->bitCount);
  fixture.colourCount = ColourCount(layout->bitCount);
  int definedHeader = DefinedHeader(layout->headerSize);
  fixture.colourOffset = definedHeader ? 14 + layout->headerSize : 54;
  size_t masksAt = definedHeader ? 54 : fixture.pixelOffset - 12;
  // HasBitFields reads the compression stored above, so that must be set first. Without bit fields
  // the masks become 0 instead of whatever bytes lie there.
  for (int i = 0; i < 3; i++) {
    layout->masks[i] =
        HasBitFields(*layout) ? GetLE(bytes, masksAt + 4 * static_cast<size_t>(i), 4) : 0;
  }
  return fixture;
}

static void AppendLE(std::vector<unsigned char>* bytes, uint32_t value, int width) {
  for (int i = 0; i < width; i++) bytes->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> ExpectedSave(const BmpLayout& layout, const BmpFixture& fixture,
                                        int flip) {
  uint32_t rows = static_cast<uint32_t>(layout.height < 0 ? -static_cast<int64_t>(layout.height)
                                                          : layout.height);
  // Only 16-bit pixels change depth, so their stride changes too: 5 pixels take 12 bytes per row
  // in the source and 16 in the save.
  int outBits = layout.bitCount == 16 ? 24 : layout.bitCount;
  size_t outStride = RowBytes(layout.width, outBits);
  uint32_t colours = layout.bitCount == 16 ? 0 : static_cast<uint32_t>(fixture.colourCount);
  // The save has a 40-byte header whatever the source had, so colours start at 54; with 256 of
  // them the pixels start at 54 + 1024 = 1078.
  uint32_t pixelOffset = 54 + 4 * colours;
  uint32_t imageSize = static_cast<uint32_t>(outStride * rows);
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  AppendLE(&out, pixelOffset + imageSize, 4);
  AppendLE(&out, 0, 4);
  AppendLE(&out, pixelOffset, 4);
  AppendLE(&out, 40, 4);
  AppendLE(&out, static_cast<uint32_t>(layout.width), 4);
  AppendLE(&out, rows, 4);
  AppendLE(&out, 1, 2);
  AppendLE(&out, static_cast<uint32_t>(outBits), 2);
  AppendLE(&out, 0, 4);
  AppendLE(&out, imageSize, 4);
  AppendLE(&out, 0, 4);
  AppendLE(&out, 0, 4);
  AppendLE(&out, colours, 4);
  AppendLE(&out, colours, 4);
  for (uint32_t i = 0; i < colours; i++) {
    const unsigned char* entry = &fixture.bytes[fixture.colourOffset + 4 * i];
    // The fixture's own reserved byte is left behind; the save's comes from the record.
    out.insert(out.end(), entry, entry + 3);
    out.push_back(layout.bitCount == 2 ? 0 : 1);
  }
  // Bit fields with other masks, and 16-bit pixels without any, are decoded as 5-5-5 below.
  int is565 = HasBitFields(layout) && layout.masks[0] == 0xF800 && layout.masks[1] == 0x07E0 &&
              layout.masks[2] == 0x001F;
  // The picture as shown: the file's bottom row first, unless the source was stored top-down;
  // flip turns it upside down once more.
  int reverse = (layout.height < 0) != (flip != 0);
  for (uint32_t y = 0; y < rows; y++) {
    // With height -3 and flip 0, y 0 reads stored row 2 and y 2 reads row 0. With flip 1 the two
    // turns cancel out and the rows keep their stored order.
    uint32_t sourceRow = reverse ? rows - 1 - y : y;
    const unsigned char* in = &fixture.bytes[fixture.pixelOffset + sourceRow * fixture.stride];
    if (layout.bitCount != 16) {
      // The depth is unchanged, so both strides are equal and the row goes over whole: its padding
      // bytes must survive the save as well.
      out.insert(out.end(), in, in + fixture.stride);
      continue;
    }
    size_t rowStart = out.size();
    for (int32_t x = 0; x < layout.width; x++) {
      unsigned v = static_cast<unsigned>(in[2 * x] | in[2 * x + 1] << 8);
      // Each field moves to the top of its byte and the low bits stay 0, not filled by repetition:
      // 0xFFFF in 5-6-5 gives red 248, green 252, blue 248.
      unsigned red = is565 ? (v >> 8) & 0xF8 : (v >> 7) & 0xF8;
      unsigned green = is565 ? (v >> 3) & 0xFC : (v >> 2) & 0xF8;
      unsigned blue = (v & 0x1F) << 3;
      out.push_back(static_cast<unsigned char>(blue));
      out.push_back(static_cast<unsigned char>(green));
      out.push_back(static_cast<unsigned char>(red));
    }
    // Pads from the row's start: 3 pixels make 9 bytes, and 3 zeros bring the row to 12.
    out.resize(rowStart + outStride, 0);
  }
  return out;
}

std::unique_ptr<unsigned char[]> ExactCopy(const unsigned char* data, size_t length) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[length]);
  // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
  if (length != 0) memcpy(copy.get(), data, length);
  return copy;
}

int TakeExactCopy(ZBimage* image, const std::vector<unsigned char>& bmp) {
  auto exact = ExactCopy(bmp.data(), bmp.size());
  // The record is overwritten without releasing anything, so image must not still own resources
  // from an earlier take.
  memset(image, 0, sizeof *image);
  CaptureMessagesBegin();
  int taken = ZBmake2(nullptr, image, exact.get(), bmp.size(), 0);
  // When ZBmake2 returns 0 the captured messages are not taken here, so a caller expecting a
  // refusal can still read them.
  return taken && CaptureMessagesTake().empty();
}
