// The BMP intake: the layout of a BMP file image in memory, checked whole, becomes the current
// image.
#include "surface/bmp_intake.h"

#include <string.h>

#include "base/report.h"
#include "surface/bmp_format.h"
#include "surface/bmp_layout.h"
#include "surface/bmp_rle.h"
#include "surface/surface_texts.h"

static const char INTAKE_CAPTION[] = "Error!";

static int IntakeFail(HWND hwnd, const char* text) {
  ReportBox(hwnd, text, INTAKE_CAPTION, MB_ICONERROR);
  return 0;
}

// Takes the colour entries the layout places into the record; an entry that does not lie wholly
// inside the image is black, as a short table leaves the rest undefined.
static void TakeColours(ZBimage* image, const unsigned char* bmpImage, size_t bmpLength,
                        const BmpFileLayout& layout) {
  for (int i = 0; i < layout.colourCount; i++) {
    uint64_t entryAt = layout.colourAt + 4 * static_cast<uint64_t>(i);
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

  BmpFileLayout layout;
  BmpFault fault = BmpReadLayout(bmpImage, bmpLength, &layout);
  if (fault != BMP_FAULT_NONE) return IntakeFail(hwnd, BmpFaultText(fault));
  TakeColours(image, bmpImage, bmpLength, layout);
  int bitFields = layout.coding == BMP_CODING_BIT_FIELDS;
  // The masks are 32-bit values in the colour table's first three entries, as GDI reads them.
  if (bitFields) memcpy(image->colors, bmpImage + layout.masksAt, BMP_MASKS_SIZE);

  BITMAPINFOHEADER* header = &image->header;
  header->biSize = sizeof(BITMAPINFOHEADER);
  image->width = layout.width;
  header->biWidth = layout.width;
  image->height = layout.rows;
  header->biHeight = layout.rows * image->orientation;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(layout.bitCount);
  header->biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
  header->biSizeImage = static_cast<DWORD>(layout.sizeImage);
  header->biXPelsPerMeter = 0;
  header->biYPelsPerMeter = 0;
  header->biClrUsed = static_cast<DWORD>(layout.colourCount);
  header->biClrImportant = static_cast<DWORD>(layout.colourCount);

  HDC windowDC = GetDC(hwnd);
  image->memDC = CreateCompatibleDC(windowDC);
  ReleaseDC(hwnd, windowDC);
  if (image->memDC == nullptr) return IntakeFail(hwnd, NATIVE_TEXT(COMPATIBLE_DC_TEXT));

  void* bits = nullptr;
  image->dibSection = CreateDIBSection(image->memDC, reinterpret_cast<const BITMAPINFO*>(header),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
  if (image->dibSection == nullptr) {
    DeleteDC(image->memDC);
    image->memDC = nullptr;
    // Windows makes DIB sections of every depth but 2 bits (the layer makes those too): for the
    // others the system could not give the pixels their memory, the picture is too large for it.
    int depthMade = header->biBitCount != 2;
    return IntakeFail(
        hwnd, depthMade ? BmpFaultText(BMP_FAULT_TOO_LARGE) : NATIVE_TEXT(DIB_SECTION_TEXT));
  }
  image->bits = static_cast<unsigned char*>(bits);
  size_t stride = static_cast<size_t>(layout.stride);
  if (layout.coding == BMP_CODING_RLE) {
    // The DIB section's memory is zero: every pixel no run sets has index 0.
    BmpRleDecode(image->bits, stride, layout.width, layout.rows, static_cast<int>(layout.bitCount),
                 bmpImage + layout.pixelOffset, bmpLength - layout.pixelOffset);
  } else {
    CopyRows(image->bits, bmpImage + layout.pixelOffset, stride, layout.rows, layout.topDown);
  }
  image->oldBitmap = static_cast<HBITMAP>(SelectObject(image->memDC, image->dibSection));
  image->bitCount = header->biBitCount;
  if (layout.colourCount != 0) ZBpalette(image);
  return 1;
}
