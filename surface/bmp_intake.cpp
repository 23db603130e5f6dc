// The BMP intake: a BMP file image in memory becomes the current image, every read checked
// against the image's length.
#include "surface/bmp_intake.h"

#include <string.h>

static const uint32_t FILE_HEADER_SIZE = 14;
// Up to and including biSize: enough to tell an OS/2 header, however short its image.
static const uint32_t HEADER_SIZE_END = 18;
// Everything up to and including biCompression.
static const uint32_t HEADERS_READ_SIZE = 34;
static const uint32_t OS2_HEADER_SIZE = 12;
static const uint32_t MASKS_SIZE = 12;
// Where a 40-byte information header ends: the colour table or the masks follow it.
static const uint32_t BASIC_HEADERS_END = FILE_HEADER_SIZE + 40;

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

static uint32_t ReadLE16(const unsigned char* at) { return (uint32_t)(at[0] | at[1] << 8); }

static uint32_t ReadLE32(const unsigned char* at) {
  return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

static int IntakeFail(HWND hwnd, const char* text) {
  MessageBoxA(hwnd, text, INTAKE_CAPTION, MB_ICONERROR);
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

// Copies the pixel rows into the DIB section bottom-up; rows stored top-down are reversed.
static void CopyRows(unsigned char* bits, const unsigned char* pixels, size_t stride,
                     int32_t height, int topDown) {
  if (!topDown) {
    memcpy(bits, pixels, stride * (size_t)height);
    return;
  }
  for (int32_t row = 0; row < height; row++) {
    memcpy(bits + (size_t)(height - 1 - row) * stride, pixels + (size_t)row * stride, stride);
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
  uint32_t headerSize = ReadLE32(bmpImage + 14);
  if (headerSize == OS2_HEADER_SIZE) return IntakeFail(hwnd, HEADER_TEXT);
  if (bmpLength < HEADERS_READ_SIZE) return IntakeFail(hwnd, SHORT_TEXT);
  uint32_t pixelOffset = ReadLE32(bmpImage + 10);
  int32_t sourceWidth = (int32_t)ReadLE32(bmpImage + 18);
  int32_t sourceHeight = (int32_t)ReadLE32(bmpImage + 22);
  uint32_t bitCount = ReadLE16(bmpImage + 28);
  uint32_t compression = ReadLE32(bmpImage + 30);

  int definedHeader = IsDefinedHeaderSize(headerSize);
  int colourCount = ColourCount(bitCount);
  uint64_t colourOffset = definedHeader ? FILE_HEADER_SIZE + headerSize : BASIC_HEADERS_END;
  if (colourOffset + 4 * (uint64_t)colourCount > bmpLength) return IntakeFail(hwnd, SHORT_TEXT);
  for (int i = 0; i < colourCount; i++) {
    const unsigned char* entry = bmpImage + (size_t)colourOffset + 4 * (size_t)i;
    image->colors[i].rgbBlue = entry[0];
    image->colors[i].rgbGreen = entry[1];
    image->colors[i].rgbRed = entry[2];
  }
  if (!IsSupportedBitCount(bitCount)) return IntakeFail(hwnd, BIT_COUNT_TEXT);

  if (sourceWidth <= 0 || sourceHeight == 0 || sourceHeight == INT32_MIN) {
    return IntakeFail(hwnd, DIMENSION_TEXT);
  }
  int topDown = sourceHeight < 0;
  int32_t height = topDown ? -sourceHeight : sourceHeight;
  uint64_t stride = ZBstride(sourceWidth, (int)bitCount);
  if (stride > UINT32_MAX / (uint64_t)height) return IntakeFail(hwnd, TOO_LARGE_TEXT);
  uint64_t sizeImage = stride * (uint64_t)height;

  int bitFields = compression == BI_BITFIELDS;
  if (bitFields) {
    if (!definedHeader && pixelOffset < MASKS_SIZE) return IntakeFail(hwnd, SHORT_TEXT);
    uint32_t masksOffset = definedHeader ? BASIC_HEADERS_END : pixelOffset - MASKS_SIZE;
    if ((uint64_t)masksOffset + MASKS_SIZE > bmpLength) return IntakeFail(hwnd, SHORT_TEXT);
    // The masks are 32-bit values in the colour table's first three entries, as GDI reads them.
    memcpy(image->colors, bmpImage + masksOffset, MASKS_SIZE);
  }
  if ((uint64_t)pixelOffset + sizeImage > bmpLength) return IntakeFail(hwnd, SHORT_TEXT);

  BITMAPINFOHEADER* header = &image->header;
  header->biSize = sizeof(BITMAPINFOHEADER);
  image->width = sourceWidth;
  header->biWidth = sourceWidth;
  image->height = height;
  header->biHeight = height * image->orientation;
  header->biPlanes = 1;
  header->biBitCount = (WORD)bitCount;
  header->biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
  header->biSizeImage = (DWORD)sizeImage;
  header->biXPelsPerMeter = 0;
  header->biYPelsPerMeter = 0;
  header->biClrUsed = (DWORD)colourCount;
  header->biClrImportant = (DWORD)colourCount;

  HDC windowDC = GetDC(hwnd);
  image->memDC = CreateCompatibleDC(windowDC);
  ReleaseDC(hwnd, windowDC);
  if (image->memDC == nullptr) return IntakeFail(hwnd, COMPATIBLE_DC_TEXT);

  void* bits = nullptr;
  image->dibSection = CreateDIBSection(image->memDC, (const BITMAPINFO*)header, DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
  if (image->dibSection == nullptr) {
    DeleteDC(image->memDC);
    image->memDC = nullptr;
    return IntakeFail(hwnd, DIB_SECTION_TEXT);
  }
  image->bits = (unsigned char*)bits;
  CopyRows(image->bits, bmpImage + pixelOffset, (size_t)stride, height, topDown);
  image->oldBitmap = (HBITMAP)SelectObject(image->memDC, image->dibSection);
  image->bitCount = header->biBitCount;
  if (colourCount != 0) ZBpalette(image);
  return 1;
}
