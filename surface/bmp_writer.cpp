// The BMP writer: the current image as a BMP file, bottom row first; 16-bit images as 24-bit, and
// 32-bit ones whose masks are not the standard ones converted to standard 32-bit pixels.
#include "surface/bmp_writer.h"

#include <stdlib.h>
#include <string.h>

#include "base/bytes.h"
#include "base/file_failure.h"
#include "base/file_replace.h"
#include "base/report.h"
#include "surface/bmp_format.h"
#include "surface/bmp_masks.h"

// Puts a whole file in the target's place; a partial one is removed with the target untouched.
// Each failure takes the system's reason from the call that failed, before anything else runs.
static int FinishWrite(HWND hwnd, FileReplace* replace, const char* path, int written) {
  if (!written) {
    DWORD error = GetLastError();
    FileReplaceAbandon(replace);
    return ReportWriteFailure(hwnd, path, error);
  }
  if (!FileReplaceCommit(replace)) return ReportWriteFailure(hwnd, path, GetLastError());
  return 1;
}

// Writes the two headers: the file header for pixels at pixelOffset, then info.
static int WriteHeaders(FileReplace* replace, const BITMAPINFOHEADER* info, DWORD pixelOffset) {
  BITMAPFILEHEADER fileHeader;
  fileHeader.bfType = BMP_FILE_TYPE;
  fileHeader.bfSize = pixelOffset + info->biSizeImage;
  fileHeader.bfReserved1 = 0;
  fileHeader.bfReserved2 = 0;
  fileHeader.bfOffBits = pixelOffset;
  return FileReplaceWrite(replace, &fileHeader, sizeof fileHeader) &&
         FileReplaceWrite(replace, info, sizeof *info);
}

// The DIB's rows run bottom-up when biHeight equals height, top-down otherwise.
const unsigned char* ZBfileRow(const ZBimage* image, size_t stride, int32_t y) {
  int32_t memoryRow = image->header.biHeight == image->height ? y : image->height - 1 - y;
  return image->bits + static_cast<size_t>(memoryRow) * stride;
}

static int WritePixels(FileReplace* replace, const ZBimage* image) {
  if (image->header.biHeight == image->height) {
    return FileReplaceWrite(replace, image->bits, image->header.biSizeImage);
  }
  size_t stride = static_cast<size_t>(ZBstride(image->width, image->bitCount));
  for (int32_t y = 0; y < image->height; y++) {
    if (!FileReplaceWrite(replace, ZBfileRow(image, stride, y), stride)) return 0;
  }
  return 1;
}

// How the pixels of a 16- or 32-bit image become blue, green and red bytes: by the fixed 5-5-5 or
// 5-6-5 table, or through the record's masks.
enum PixelReading { READ_555, READ_565, READ_MASKS };

struct RowConversion {
  PixelReading reading;
  MaskChannel red, green, blue;
  int inBytes;   // 2 or 4 a pixel
  int outBytes;  // 3 (24-bit) or 4 (32-bit, with a 0 byte after red)
};

static int HasMasks(const ZBimage* image, uint32_t red, uint32_t green, uint32_t blue) {
  uint32_t masks[3];
  memcpy(masks, image->colors, sizeof masks);
  return image->header.biCompression == BI_BITFIELDS && masks[0] == red && masks[1] == green &&
         masks[2] == blue;
}

// A 32-bit image whose bytes are not blue, green, red, unused: its masks say otherwise.
static int HasOtherMasks32(const ZBimage* image) {
  return image->header.biCompression == BI_BITFIELDS &&
         !HasMasks(image, 0x00FF0000, 0x0000FF00, 0x000000FF);
}

static RowConversion RowConversionOf(const ZBimage* image, int outBits) {
  RowConversion conversion;
  uint32_t masks[3];
  memcpy(masks, image->colors, sizeof masks);
  conversion.red = MaskChannelOf(masks[0]);
  conversion.green = MaskChannelOf(masks[1]);
  conversion.blue = MaskChannelOf(masks[2]);
  conversion.inBytes = image->bitCount / 8;
  conversion.outBytes = outBits / 8;
  conversion.reading = READ_MASKS;
  if (image->bitCount == 16) {
    if (HasMasks(image, 0xF800, 0x07E0, 0x001F)) conversion.reading = READ_565;
    if (image->header.biCompression == BI_RGB || HasMasks(image, 0x7C00, 0x03E0, 0x001F))
      conversion.reading = READ_555;
  }
  return conversion;
}

// The save's table puts each channel at the top of its byte and leaves the low bits 0 (white is
// 248, 248, 248 in 5-5-5); the colours shown repeat the channel's top bits there, as the screen
// widens them (white is 255, 255, 255).
static unsigned char Widened(unsigned top, int bits, int shown) {
  return static_cast<unsigned char>(shown ? top | top >> bits : top);
}

static void ConvertRow16(unsigned char* out, const unsigned char* in, int32_t width, int is565,
                         int shown) {
  int greenBits = is565 ? 6 : 5;
  for (int32_t x = 0; x < width; x++, in += 2, out += 3) {
    unsigned v = static_cast<unsigned>(in[0] | in[1] << 8);
    out[0] = Widened((v & 0x1F) << 3, 5, shown);
    out[1] = Widened(is565 ? (v >> 3) & 0xFC : (v >> 2) & 0xF8, greenBits, shown);
    out[2] = Widened(is565 ? (v >> 8) & 0xF8 : (v >> 7) & 0xF8, 5, shown);
  }
}

static void ConvertRowByMasks(unsigned char* out, const unsigned char* in, int32_t width,
                              const RowConversion* conversion) {
  for (int32_t x = 0; x < width; x++, in += conversion->inBytes, out += conversion->outBytes) {
    uint32_t v = conversion->inBytes == 2 ? ReadLE16(in) : ReadLE32(in);
    out[0] = MaskChannelByte(&conversion->blue, v);
    out[1] = MaskChannelByte(&conversion->green, v);
    out[2] = MaskChannelByte(&conversion->red, v);
  }
}

static void ConvertRow(unsigned char* out, const unsigned char* in, int32_t width,
                       const RowConversion* conversion, int shown) {
  if (conversion->reading == READ_MASKS) {
    ConvertRowByMasks(out, in, width, conversion);
  } else {
    ConvertRow16(out, in, width, conversion->reading == READ_565, shown);
  }
}

int ZBconverts(const ZBimage* image) {
  return image->bitCount == 16 || (image->bitCount == 32 && HasOtherMasks32(image));
}

int ZBconvertedBits(const ZBimage* image) { return image->bitCount == 16 ? 24 : 32; }

void ZBconvertPixelsShown(const ZBimage* image, unsigned char* out, const unsigned char* in,
                          int32_t count, int outBits) {
  RowConversion conversion = RowConversionOf(image, outBits);
  ConvertRow(out, in, count, &conversion, 1);
}

// Writes the image converted row by row into ZBconvertedBits bits a pixel, BI_RGB; the record is
// not changed.
static int SaveConverted(HWND hwnd, const char* path, const ZBimage* image, int keepExisting) {
  int outBits = ZBconvertedBits(image);
  uint64_t outStride = ZBstride(image->width, outBits);
  uint64_t outSize = outStride * static_cast<uint64_t>(image->height);
  // A file whose size a BMP header cannot state is one that cannot be written.
  if (outSize > UINT32_MAX - BMP_HEADERS_SIZE) {
    return ReportWriteFailure(hwnd, path, ERROR_FILE_TOO_LARGE);
  }

  FileReplace replace;
  if (!FileReplaceOpen(&replace, path, keepExisting)) {
    return ReportOpenWriteFailure(hwnd, path, GetLastError());
  }
  BITMAPINFOHEADER info = image->header;
  info.biHeight = image->height;
  info.biBitCount = static_cast<WORD>(outBits);
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(outSize);

  unsigned char* rowBuffer = static_cast<unsigned char*>(malloc(static_cast<size_t>(outStride)));
  if (rowBuffer == nullptr) {
    FileReplaceAbandon(&replace);
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return 0;
  }
  // The bytes after the last pixel of each row, and the fourth byte of 32-bit pixels, stay zero.
  memset(rowBuffer, 0, static_cast<size_t>(outStride));
  RowConversion conversion = RowConversionOf(image, outBits);
  size_t inStride = static_cast<size_t>(ZBstride(image->width, image->bitCount));
  int written = WriteHeaders(&replace, &info, BMP_HEADERS_SIZE);
  for (int32_t y = 0; written && y < image->height; y++) {
    ConvertRow(rowBuffer, ZBfileRow(image, inStride, y), image->width, &conversion, 0);
    written = FileReplaceWrite(&replace, rowBuffer, static_cast<size_t>(outStride));
  }
  free(rowBuffer);
  return FinishWrite(hwnd, &replace, path, written);
}

int ZBsave(HWND hwnd, const char* path, ZBimage* image) { return ZBsaveTo(hwnd, path, image, 0); }

int ZBsaveTo(HWND hwnd, const char* path, ZBimage* image, int keepExisting) {
  if (image->bitCount == 0) return 0;
  // Other masks would leave the bytes meaning nothing to a reader of BI_RGB: convert them; and
  // 16-bit pixels become 24-bit ones.
  if (ZBconverts(image)) return SaveConverted(hwnd, path, image, keepExisting);
  // The file gets a 40-byte header and no masks: BI_RGB says so, and the masks of a 32-bit image
  // that reaches here are the standard ones, so its pixel bytes read the same without them.
  if (image->header.biCompression == BI_BITFIELDS) image->header.biCompression = BI_RGB;

  FileReplace replace;
  if (!FileReplaceOpen(&replace, path, keepExisting)) {
    return ReportOpenWriteFailure(hwnd, path, GetLastError());
  }
  BITMAPINFOHEADER info = image->header;
  info.biHeight = image->height;
  DWORD coloursSize = static_cast<DWORD>(sizeof(RGBQUAD) * info.biClrUsed);
  int written = WriteHeaders(&replace, &info, static_cast<DWORD>(BMP_HEADERS_SIZE) + coloursSize) &&
                FileReplaceWrite(&replace, image->colors, coloursSize) &&
                WritePixels(&replace, image);
  return FinishWrite(hwnd, &replace, path, written);
}

int ZBsave16(HWND hwnd, const char* path, ZBimage* image) {
  if (image->bitCount != 16) return 0;
  return SaveConverted(hwnd, path, image, 0);
}
