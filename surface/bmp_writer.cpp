// The BMP writer: the current image as a BMP file, bottom row first; 16-bit images as 24-bit.
#include "surface/bmp_writer.h"

#include <stdlib.h>
#include <string.h>

#include "base/file_replace.h"
#include "base/text_compose.h"
#include "surface/bmp_format.h"
#include "viewer/error_report.h"

static int ReportOpenFailure(HWND hwnd, const char* path) {
  ComposeText(messageBuffer, sizeof messageBuffer, "open write file [%s]", path);
  ShowError(hwnd, ERR_OPEN, messageBuffer);
  return 0;
}

static int ReportWriteFailure(HWND hwnd, const char* path) {
  ComposeText(messageBuffer, sizeof messageBuffer, "write file [%s]", path);
  ShowError(hwnd, ERR_WRITE, messageBuffer);
  return 0;
}

// Puts a whole file in the target's place; a partial one is removed with the target untouched.
static int FinishWrite(HWND hwnd, FileReplace* replace, const char* path, int written) {
  if (!written) {
    FileReplaceAbandon(replace);
    return ReportWriteFailure(hwnd, path);
  }
  if (!FileReplaceCommit(replace)) return ReportWriteFailure(hwnd, path);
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

int ZBsave(HWND hwnd, const char* path, ZBimage* image) {
  if (image->bitCount == 0) return 0;
  if (image->bitCount == 16) return ZBsave16(hwnd, path, image);
  // The file gets a 40-byte header and no masks: BI_RGB says so, and the masks of a 32-bit image
  // held here are the standard ones, so its pixel bytes read the same without them.
  if (image->header.biCompression == BI_BITFIELDS) image->header.biCompression = BI_RGB;

  FileReplace replace;
  if (!FileReplaceOpen(&replace, path)) return ReportOpenFailure(hwnd, path);
  BITMAPINFOHEADER info = image->header;
  info.biHeight = image->height;
  DWORD coloursSize = static_cast<DWORD>(sizeof(RGBQUAD) * info.biClrUsed);
  int written = WriteHeaders(&replace, &info, static_cast<DWORD>(BMP_HEADERS_SIZE) + coloursSize) &&
                FileReplaceWrite(&replace, image->colors, coloursSize) &&
                WritePixels(&replace, image);
  return FinishWrite(hwnd, &replace, path, written);
}

// A 16-bit image is read as 5-6-5 only with exactly the 5-6-5 masks; as 5-5-5 otherwise.
int ZBis565(const ZBimage* image) {
  static const uint32_t MASKS_565[3] = {0xF800, 0x07E0, 0x001F};
  uint32_t masks[3];
  memcpy(masks, image->colors, sizeof masks);
  return image->header.biCompression == BI_BITFIELDS && memcmp(masks, MASKS_565, sizeof masks) == 0;
}

void ZBconvertRow16(unsigned char* out, const unsigned char* in, int32_t width, int is565) {
  for (int32_t x = 0; x < width; x++, in += 2, out += 3) {
    unsigned v = static_cast<unsigned>(in[0] | in[1] << 8);
    out[0] = static_cast<unsigned char>((v & 0x1F) << 3);
    out[1] = static_cast<unsigned char>(is565 ? (v >> 3) & 0xFC : (v >> 2) & 0xF8);
    out[2] = static_cast<unsigned char>(is565 ? (v >> 8) & 0xF8 : (v >> 7) & 0xF8);
  }
}

int ZBsave16(HWND hwnd, const char* path, ZBimage* image) {
  if (image->bitCount != 16) return 0;
  uint64_t outStride = ZBstride(image->width, 24);
  uint64_t outSize = outStride * static_cast<uint64_t>(image->height);
  // A file whose size a BMP header cannot state is one that cannot be written.
  if (outSize > UINT32_MAX - BMP_HEADERS_SIZE) return ReportWriteFailure(hwnd, path);

  FileReplace replace;
  if (!FileReplaceOpen(&replace, path)) return ReportOpenFailure(hwnd, path);
  BITMAPINFOHEADER info = image->header;
  info.biHeight = image->height;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(outSize);

  unsigned char* rowBuffer = static_cast<unsigned char*>(malloc(static_cast<size_t>(outStride)));
  if (rowBuffer == nullptr) {
    FileReplaceAbandon(&replace);
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return 0;
  }
  // The bytes after the last pixel of each row stay zero.
  memset(rowBuffer, 0, static_cast<size_t>(outStride));
  int is565 = ZBis565(image);
  size_t inStride = static_cast<size_t>(ZBstride(image->width, 16));
  int written = WriteHeaders(&replace, &info, BMP_HEADERS_SIZE);
  for (int32_t y = 0; written && y < image->height; y++) {
    ZBconvertRow16(rowBuffer, ZBfileRow(image, inStride, y), image->width, is565);
    written = FileReplaceWrite(&replace, rowBuffer, static_cast<size_t>(outStride));
  }
  free(rowBuffer);
  return FinishWrite(hwnd, &replace, path, written);
}
