// The BMP layout reader: the intake's checks on the headers, every read compared with the length.
#include "surface/bmp_layout.h"

#include "base/bytes.h"
#include "surface/bmp_format.h"

// Up to and including biSize: enough to tell an OS/2 header, however short its image.
static const uint32_t HEADER_SIZE_END = BMP_INFO_SIZE_AT + 4;
// The 12-byte OS/2 1.x header's fields: 16-bit width, height, planes and bit count.
static const uint32_t OS2_WIDTH_AT = 18;
static const uint32_t OS2_HEIGHT_AT = 20;
static const uint32_t OS2_BIT_COUNT_AT = 24;
static const uint32_t OS2_FIELDS_END = 26;
// The largest DIB a run-length coded picture may ask for: a few bytes of runs can claim any size,
// and a 32-bit process could never hold more.
static const uint64_t RLE_LARGEST_DIB = 1u << 30;

// The information-header sizes the BMP format defines: their colour table follows the header,
// and their bit-field masks sit right after the first 40 bytes of it.
static const uint32_t DEFINED_HEADER_SIZES[] = {40, 52, 56, 108, 124};

// The intake's messages, by fault.
static const char* const FAULT_TEXTS[] = {
    "",
    "Not support file (in ZBmake2)",
    "The picture data ends before the size its headers give; the file is damaged (in ZBmake2)",
    "Headder Error (in ZBmake2)",
    "Not Support Type (in ZBmake2)",
    "The picture's width or height is zero or out of range; the file is damaged (in ZBmake2)",
    "The picture is too large to be held (in ZBmake2)",
};
static_assert(sizeof FAULT_TEXTS / sizeof FAULT_TEXTS[0] == BMP_FAULT_TOO_LARGE + 1,
              "a text for every fault");

uint64_t ZBstride(int64_t width, int bitCount) {
  return static_cast<uint64_t>((width * bitCount + 31) / 32) * 4;
}

const char* BmpFaultText(BmpFault fault) { return FAULT_TEXTS[fault]; }

static int IsDefinedHeaderSize(uint32_t headerSize) {
  for (uint32_t defined : DEFINED_HEADER_SIZES) {
    if (headerSize == defined) return 1;
  }
  return 0;
}

// The colour entries an image brings follow from its bit count alone.
static int ColourCount(uint32_t bitCount) {
  if (bitCount == 8) return 256;
  if (bitCount == 4 || bitCount == 2) return 16;
  return 0;
}

static int IsSupportedBitCount(uint32_t bitCount) {
  return bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

static BmpCoding PixelCodingOf(uint32_t compression, uint32_t bitCount) {
  if (compression == BMP_RGB) return BMP_CODING_RGB;
  if ((compression == BMP_RLE8 && bitCount == 8) || (compression == BMP_RLE4 && bitCount == 4))
    return BMP_CODING_RLE;
  // The alpha mask of BMP_ALPHA_BIT_FIELDS is not used: the picture is shown opaque.
  if ((compression == BMP_BIT_FIELDS || compression == BMP_ALPHA_BIT_FIELDS) &&
      (bitCount == 16 || bitCount == 32))
    return BMP_CODING_BIT_FIELDS;
  return BMP_CODING_NONE;
}

// The 12-byte header's fields, for a description of what is refused.
static void ReadOs2Fields(const unsigned char* bmp, size_t length, BmpFileLayout* layout) {
  if (length < OS2_FIELDS_END) return;
  layout->described = 1;
  layout->pixelOffset = ReadLE32(bmp + BMP_OFF_BITS_AT);
  layout->width = static_cast<int32_t>(ReadLE16(bmp + OS2_WIDTH_AT));
  layout->height = static_cast<int32_t>(ReadLE16(bmp + OS2_HEIGHT_AT));
  layout->bitCount = ReadLE16(bmp + OS2_BIT_COUNT_AT);
}

BmpFault BmpReadLayout(const unsigned char* bmp, size_t length, BmpFileLayout* layout) {
  *layout = BmpFileLayout{};
  if (length < 2 || bmp[0] != 'B' || bmp[1] != 'M') return BMP_FAULT_NOT_BMP;
  if (length < HEADER_SIZE_END) return BMP_FAULT_SHORT;
  layout->headerSize = ReadLE32(bmp + BMP_INFO_SIZE_AT);
  if (layout->headerSize == BMP_OS2_HEADER_SIZE) {
    ReadOs2Fields(bmp, length, layout);
    return BMP_FAULT_OS2_HEADER;
  }
  if (length < BMP_FIELDS_END) return BMP_FAULT_SHORT;
  layout->described = 1;
  layout->pixelOffset = ReadLE32(bmp + BMP_OFF_BITS_AT);
  layout->width = static_cast<int32_t>(ReadLE32(bmp + BMP_WIDTH_AT));
  layout->height = static_cast<int32_t>(ReadLE32(bmp + BMP_HEIGHT_AT));
  layout->bitCount = ReadLE16(bmp + BMP_BIT_COUNT_AT);
  layout->compression = ReadLE32(bmp + BMP_COMPRESSION_AT);

  if (!IsSupportedBitCount(layout->bitCount)) return BMP_FAULT_UNSUPPORTED;
  BmpCoding coding = PixelCodingOf(layout->compression, layout->bitCount);
  if (coding == BMP_CODING_NONE) return BMP_FAULT_UNSUPPORTED;
  if (layout->width <= 0 || layout->height == 0 || layout->height == INT32_MIN)
    return BMP_FAULT_DIMENSIONS;
  int topDown = layout->height < 0;
  // Runs are stored bottom row first only.
  if (coding == BMP_CODING_RLE && topDown) return BMP_FAULT_UNSUPPORTED;
  int32_t rows = topDown ? -layout->height : layout->height;
  uint64_t stride = ZBstride(layout->width, static_cast<int>(layout->bitCount));
  uint64_t largest = coding == BMP_CODING_RLE ? RLE_LARGEST_DIB : UINT32_MAX;
  if (stride > largest / static_cast<uint64_t>(rows)) return BMP_FAULT_TOO_LARGE;

  int definedHeader = IsDefinedHeaderSize(layout->headerSize);
  uint32_t masksAt = 0;
  if (coding == BMP_CODING_BIT_FIELDS) {
    if (!definedHeader && layout->pixelOffset < BMP_MASKS_SIZE) return BMP_FAULT_SHORT;
    masksAt = definedHeader ? BMP_HEADERS_SIZE : layout->pixelOffset - BMP_MASKS_SIZE;
    if (static_cast<uint64_t>(masksAt) + BMP_MASKS_SIZE > length) return BMP_FAULT_SHORT;
  }
  uint64_t sizeImage = stride * static_cast<uint64_t>(rows);
  // Runs are read up to the image's end, whatever size the headers give them.
  uint64_t pixelBytes = coding == BMP_CODING_RLE ? 0 : sizeImage;
  if (static_cast<uint64_t>(layout->pixelOffset) + pixelBytes > length) return BMP_FAULT_SHORT;

  layout->coding = coding;
  layout->topDown = topDown;
  layout->rows = rows;
  layout->stride = stride;
  layout->sizeImage = sizeImage;
  layout->colourCount = ColourCount(layout->bitCount);
  layout->colourAt = definedHeader ? BMP_FILE_HEADER_SIZE + layout->headerSize : BMP_HEADERS_SIZE;
  layout->masksAt = masksAt;
  return BMP_FAULT_NONE;
}
