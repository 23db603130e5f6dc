// The BMP intake: a BMP file image in memory becomes the current image, every read checked
// against the image's length.
#include "surface/bmp_intake.h"

#include <string.h>

#include "base/bytes.h"
#include "base/report.h"
#include "surface/bmp_format.h"
#include "surface/bmp_rle.h"

// Up to and including biSize: enough to tell an OS/2 header, however short its image.
static const uint32_t HEADER_SIZE_END = BMP_INFO_SIZE_AT + 4;
// The largest DIB a run-length coded picture may ask for: a few bytes of runs can claim any size,
// and a 32-bit process could never hold more.
static const uint64_t RLE_LARGEST_DIB = 1u << 30;

static const char INTAKE_CAPTION[] = "Error!";
static const char NOT_BMP_TEXT[] = "Not support file (in ZBmake2)";
static const char HEADER_TEXT[] = "Headder Error (in ZBmake2)";
static const char BIT_COUNT_TEXT[] = "Not Support Type (in ZBmake2)";
static const char SHORT_TEXT[] =
    "The picture data ends before the size its headers give; the file is damaged (in ZBmake2)";
static const char DIMENSION_TEXT[] =
    "The picture's width or height is zero or out of range; the file is damaged (in ZBmake2)";
static const char TOO_LARGE_TEXT[] = "The picture is too large to be held (in ZBmake2)";
static const char COMPATIBLE_DC_TEXT[] = "内部エラーです（CreateCompatibleDC in ZBmake2）";
static const char DIB_SECTION_TEXT[] = "内部エラーです（CreateDIBSection in ZBmake2）";

// The information-header sizes the BMP format defines: their colour table follows the header,
// and their bit-field masks sit right after the first 40 bytes of it.
static const uint32_t DEFINED_HEADER_SIZES[] = {40, 52, 56, 108, 124};

static int IntakeFail(HWND hwnd, const char* text) {
  ReportBox(hwnd, text, INTAKE_CAPTION, MB_ICONERROR);
  return 0;
}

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

// How the pixel data is stored, of the ways the intake takes; CODING_NONE for all others.
enum PixelCoding { CODING_NONE, CODING_RGB, CODING_BIT_FIELDS, CODING_RLE };

static PixelCoding PixelCodingOf(uint32_t compression, uint32_t bitCount) {
  if (compression == BI_RGB) return CODING_RGB;
  if ((compression == BMP_RLE8 && bitCount == 8) || (compression == BMP_RLE4 && bitCount == 4))
    return CODING_RLE;
  // The alpha mask of BMP_ALPHA_BIT_FIELDS is not used: the picture is shown opaque.
  if ((compression == BI_BITFIELDS || compression == BMP_ALPHA_BIT_FIELDS) &&
      (bitCount == 16 || bitCount == 32))
    return CODING_BIT_FIELDS;
  return CODING_NONE;
}

// Takes the colour entries at colourOffset into the record; an entry that does not lie wholly
// inside the image is black, as a short table leaves the rest undefined.
static void TakeColours(ZBimage* image, const unsigned char* bmpImage, size_t bmpLength,
                        uint64_t colourOffset, int colourCount) {
  for (int i = 0; i < colourCount; i++) {
    uint64_t entryAt = colourOffset + 4 * static_cast<uint64_t>(i);
    const unsigned char* entry = entryAt + 4 <= bmpLength ? bmpImage + entryAt : nullptr;
    image->colors[i].rgbBlue = entry != nullptr ? entry[0] : 0;
    image->colors[i].rgbGreen = entry != nullptr ? entry[1] : 0;
    image->colors[i].rgbRed = entry != nullptr ? entry[2] : 0;
  }
}

// Copies the pixel rows into the DIB section bottom-up; rows stored top-down are reversed.
static void CopyRows(unsigned char* bits, const unsigned char* pixels, size_t stride,
                     int32_t height, int topDown) {
  if (!topDown) {
    memcpy(bits, pixels, stride * static_cast<size_t>(height));
    return;
  }
  for (int32_t row = 0; row < height; row++) {
    memcpy(bits + static_cast<size_t>(height - 1 - row) * stride,
           pixels + static_cast<size_t>(row) * stride, stride);
  }
}

int ZBmake2(HWND hwnd, ZBimage* image, const unsigned char* bmpImage, size_t bmpLength, int flip) {
  if (image->bitCount != 0) {
    ZBfree(hwnd, image);
    image->bitCount = 0;
  }
  image->orientation = flip != 0 ? -1 : 1;

  if (bmpLength < 2 || bmpImage[0] != 'B' || bmpImage[1] != 'M') {
    return IntakeFail(hwnd, NOT_BMP_TEXT);
  }
  if (bmpLength < HEADER_SIZE_END) return IntakeFail(hwnd, SHORT_TEXT);
  uint32_t headerSize = ReadLE32(bmpImage + BMP_INFO_SIZE_AT);
  if (headerSize == BMP_OS2_HEADER_SIZE) return IntakeFail(hwnd, HEADER_TEXT);
  if (bmpLength < BMP_FIELDS_END) return IntakeFail(hwnd, SHORT_TEXT);
  uint32_t pixelOffset = ReadLE32(bmpImage + BMP_OFF_BITS_AT);
  int32_t sourceWidth = static_cast<int32_t>(ReadLE32(bmpImage + BMP_WIDTH_AT));
  int32_t sourceHeight = static_cast<int32_t>(ReadLE32(bmpImage + BMP_HEIGHT_AT));
  uint32_t bitCount = ReadLE16(bmpImage + BMP_BIT_COUNT_AT);
  uint32_t compression = ReadLE32(bmpImage + BMP_COMPRESSION_AT);

  int definedHeader = IsDefinedHeaderSize(headerSize);
  int colourCount = ColourCount(bitCount);
  uint64_t colourOffset = definedHeader ? BMP_FILE_HEADER_SIZE + headerSize : BMP_HEADERS_SIZE;
  TakeColours(image, bmpImage, bmpLength, colourOffset, colourCount);
  if (!IsSupportedBitCount(bitCount)) return IntakeFail(hwnd, BIT_COUNT_TEXT);
  PixelCoding coding = PixelCodingOf(compression, bitCount);
  if (coding == CODING_NONE) return IntakeFail(hwnd, BIT_COUNT_TEXT);

  if (sourceWidth <= 0 || sourceHeight == 0 || sourceHeight == INT32_MIN) {
    return IntakeFail(hwnd, DIMENSION_TEXT);
  }
  int topDown = sourceHeight < 0;
  // Runs are stored bottom row first only.
  if (coding == CODING_RLE && topDown) return IntakeFail(hwnd, BIT_COUNT_TEXT);
  int32_t height = topDown ? -sourceHeight : sourceHeight;
  uint64_t stride = ZBstride(sourceWidth, static_cast<int>(bitCount));
  uint64_t largest = coding == CODING_RLE ? RLE_LARGEST_DIB : UINT32_MAX;
  if (stride > largest / static_cast<uint64_t>(height)) return IntakeFail(hwnd, TOO_LARGE_TEXT);
  uint64_t sizeImage = stride * static_cast<uint64_t>(height);

  int bitFields = coding == CODING_BIT_FIELDS;
  if (bitFields) {
    if (!definedHeader && pixelOffset < BMP_MASKS_SIZE) return IntakeFail(hwnd, SHORT_TEXT);
    uint32_t masksOffset = definedHeader ? BMP_HEADERS_SIZE : pixelOffset - BMP_MASKS_SIZE;
    if (static_cast<uint64_t>(masksOffset) + BMP_MASKS_SIZE > bmpLength)
      return IntakeFail(hwnd, SHORT_TEXT);
    // The masks are 32-bit values in the colour table's first three entries, as GDI reads them.
    memcpy(image->colors, bmpImage + masksOffset, BMP_MASKS_SIZE);
  }
  // Runs are read up to the image's end, whatever size the headers give them.
  uint64_t pixelBytes = coding == CODING_RLE ? 0 : sizeImage;
  if (static_cast<uint64_t>(pixelOffset) + pixelBytes > bmpLength)
    return IntakeFail(hwnd, SHORT_TEXT);

  BITMAPINFOHEADER* header = &image->header;
  header->biSize = sizeof(BITMAPINFOHEADER);
  image->width = sourceWidth;
  header->biWidth = sourceWidth;
  image->height = height;
  header->biHeight = height * image->orientation;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bitCount);
  header->biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
  header->biSizeImage = static_cast<DWORD>(sizeImage);
  header->biXPelsPerMeter = 0;
  header->biYPelsPerMeter = 0;
  header->biClrUsed = static_cast<DWORD>(colourCount);
  header->biClrImportant = static_cast<DWORD>(colourCount);

  HDC windowDC = GetDC(hwnd);
  image->memDC = CreateCompatibleDC(windowDC);
  ReleaseDC(hwnd, windowDC);
  if (image->memDC == nullptr) return IntakeFail(hwnd, COMPATIBLE_DC_TEXT);

  void* bits = nullptr;
  image->dibSection = CreateDIBSection(image->memDC, reinterpret_cast<const BITMAPINFO*>(header),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
  if (image->dibSection == nullptr) {
    DeleteDC(image->memDC);
    image->memDC = nullptr;
    return IntakeFail(hwnd, DIB_SECTION_TEXT);
  }
  image->bits = static_cast<unsigned char*>(bits);
  if (coding == CODING_RLE) {
    // The DIB section's memory is zero: every pixel no run sets has index 0.
    BmpRleDecode(image->bits, static_cast<size_t>(stride), sourceWidth, height,
                 static_cast<int>(bitCount), bmpImage + pixelOffset, bmpLength - pixelOffset);
  } else {
    CopyRows(image->bits, bmpImage + pixelOffset, static_cast<size_t>(stride), height, topDown);
  }
  image->oldBitmap = static_cast<HBITMAP>(SelectObject(image->memDC, image->dibSection));
  image->bitCount = header->biBitCount;
  if (colourCount != 0) ZBpalette(image);
  return 1;
}
