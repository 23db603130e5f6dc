// DIB sections: their creation from a BITMAPINFO, their colour tables, and the conversion of
// their pixels to and from the surfaces' 0x00RRGGBB.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/win32.h"

// The information-header sizes the BMP format defines: 40 (BITMAPINFOHEADER), 52 and 56 (with
// masks), 108 (V4), 124 (V5). The colour table follows the header; the three masks of
// BI_BITFIELDS lie at offset 40 in every one of them.
static const DWORD INFO_HEADER_SIZES[] = {40, 52, 56, 108, 124};
enum { MASKS_OFFSET = 40 };

// The largest pixel block accepted: what a 32-bit process could address at all.
static const int64_t DIB_MAX_BYTES = INT32_MAX;

struct DibDefaultMasks {
  int bitCount;
  uint32_t masks[GDI_CHANNELS];
};

// BI_RGB: 16 bits are 5-5-5, 24 and 32 bits hold blue, green, red bytes from the lowest up.
static const DibDefaultMasks DEFAULT_MASKS[] = {
    {16, {0x7C00, 0x03E0, 0x001F}},
    {24, {0xFF0000, 0x00FF00, 0x0000FF}},
    {32, {0xFF0000, 0x00FF00, 0x0000FF}},
};

// Only exact sizes pass: the colour table is later read at info plus biSize, so an arbitrary
// biSize would move that read.
static int DibKnownHeaderSize(DWORD size) {
  for (DWORD known : INFO_HEADER_SIZES) {
    if (size == known) return 1;
  }
  return 0;
}

// Splits a mask into shift, largest value and bit count. Mask 0x07E0 gives shift 5, max 0x3F and
// bits 6.
static GdiChannel DibChannel(uint32_t mask) {
  GdiChannel channel = {mask, 0, 0, 0};
  // A zero mask has no set bit, so the shift loop below would never find its end.
  if (mask == 0) return channel;
  while (((mask >> channel.shift) & 1u) == 0) ++channel.shift;
  channel.max = mask >> channel.shift;
  while (channel.bits < 32 && (channel.max >> channel.bits) != 0) ++channel.bits;
  return channel;
}

// A channel value widened to 8 bits as Windows widens it: the value's bits at the top of the
// byte, repeated once below them (5 bits: (v << 3) | (v >> 2)); a wider channel keeps its top
// 8 bits.
static uint32_t DibChannelTo8(const GdiChannel* channel, uint32_t pixel) {
  uint32_t value = (pixel & channel->mask) >> channel->shift;
  // Ten bits lose their lowest two here.
  if (channel->bits >= 8) return (value >> (channel->bits - 8)) & 0xFF;
  // With 5 bits, 0x10 becomes 0x80 | 0x04 = 0x84 and 0x1F becomes 0xFF. An empty mask has value 0
  // and yields 0.
  uint32_t top = value << (8 - channel->bits);
  return (top | top >> channel->bits) & 0xFF;
}

// Scales 0..255 to 0..max, rounding to nearest, then moves the result under the mask. For max 31,
// 128 gives (3968 + 127) / 255 = 16. The product is 64-bit because a wide mask's max times 255 can
// exceed 32 bits.
static uint32_t DibChannelFrom8(const GdiChannel* channel, uint32_t value8) {
  uint64_t value = (static_cast<uint64_t>(value8) * channel->max + 127) / 255;
  return static_cast<uint32_t>(value << channel->shift) & channel->mask;
}

// Fills the red, green and blue channels from the caller's masks or the format's defaults; returns
// 0 for a compression or depth it can't express. Expects bitCount to be set already and above 8.
static int DibSetChannels(GdiBitmap* bitmap, const BITMAPINFO* info) {
  const BITMAPINFOHEADER* header = &info->bmiHeader;
  uint32_t masks[GDI_CHANNELS] = {0, 0, 0};
  if (header->biCompression == BI_BITFIELDS) {
    if (bitmap->bitCount != 16 && bitmap->bitCount != 32) return 0;
    memcpy(masks, reinterpret_cast<const BYTE*>(info) + MASKS_OFFSET, sizeof(masks));
  } else if (header->biCompression == BI_RGB) {
    for (const DibDefaultMasks& entry : DEFAULT_MASKS) {
      if (entry.bitCount == bitmap->bitCount) memcpy(masks, entry.masks, sizeof(masks));
    }
  } else {
    return 0;
  }
  for (int i = 0; i < GDI_CHANNELS; ++i) bitmap->channels[i] = DibChannel(masks[i]);
  return 1;
}

// For palette formats only. A biClrUsed of 0 or beyond the format's range means the full table: at
// 4 bits, 0 and 300 both give 16, while 10 stays 10. The count therefore never exceeds 256, the
// size of colors.
static void DibSetColourTable(GdiBitmap* bitmap, const BITMAPINFO* info) {
  const BITMAPINFOHEADER* header = &info->bmiHeader;
  uint32_t formatColours = 1u << bitmap->bitCount;
  uint32_t used = header->biClrUsed;
  bitmap->colourCount = (used == 0 || used > formatColours) ? formatColours : used;
  memcpy(bitmap->colors, reinterpret_cast<const BYTE*>(info) + header->biSize,
         bitmap->colourCount * sizeof(RGBQUAD));
}

// The depths up to 8 all divide 8, so a palette pixel never straddles two bytes; the larger ones
// are whole bytes. The index and packed accessors rely on this.
static int DibBitCountValid(int bitCount) {
  switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return 1;
    default:
      return 0;
  }
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD) {
  // Cleared before any check, so every refusal leaves the caller a null pointer.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) return nullptr;
  const BITMAPINFOHEADER* header = &info->bmiHeader;
  if (!DibKnownHeaderSize(header->biSize) || !DibBitCountValid(header->biBitCount)) return nullptr;
  int64_t width = header->biWidth;
  // Widened before negating, since the negative of INT32_MIN doesn't fit in 32 bits.
  int64_t height =
      header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
  if (width <= 0 || height <= 0) return nullptr;
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, 12 bytes.
  int64_t stride = (width * header->biBitCount + 31) / 32 * 4;
  // Dividing the limit avoids forming an oversized product; past this check stride * height fits
  // in DIB_MAX_BYTES.
  if (stride > DIB_MAX_BYTES / height) return nullptr;

  // Zeroed memory leaves colourCount 0 for the packed formats and selectedInto null.
  GdiBitmap* bitmap = static_cast<GdiBitmap*>(calloc(1, sizeof(GdiBitmap)));
  if (bitmap == nullptr) return nullptr;
  bitmap->width = static_cast<int32_t>(width);
  bitmap->height = static_cast<int32_t>(height);
  bitmap->topDown = header->biHeight < 0;
  bitmap->bitCount = header->biBitCount;
  bitmap->stride = static_cast<size_t>(stride);
  if (bitmap->bitCount <= 8) {
    if (header->biCompression != BI_RGB) {
      free(bitmap);
      return nullptr;
    }
    DibSetColourTable(bitmap, info);
  } else if (!DibSetChannels(bitmap, info)) {
    free(bitmap);
    return nullptr;
  }
  bitmap->bits = static_cast<unsigned char*>(calloc(static_cast<size_t>(stride * height), 1));
  if (bitmap->bits == nullptr) {
    free(bitmap);
    return nullptr;
  }
  // Linked only once nothing can fail any more, so the error paths above need just free what they
  // allocated.
  GdiLink(&bitmap->object, GDI_KIND_BITMAP);
  // The caller gets the bitmap's own pixel memory, not a copy, so its direct writes show up in
  // later reads.
  if (bits != nullptr) *bits = bitmap->bits;
  return reinterpret_cast<HBITMAP>(bitmap);
}

// Replaces entries in the table of the bitmap selected into a memory DC and returns how many were
// set. Stored pixels keep their indices and so change colour on the next read.
UINT WINAPI SetDIBColorTable(HDC handle, UINT start, UINT count, const RGBQUAD* colors) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr || !dc->memory || colors == nullptr) return 0;
  GdiBitmap* bitmap = dc->bitmap;
  if (bitmap->object.stock || bitmap->bitCount > 8 || start >= bitmap->colourCount) return 0;
  UINT room = bitmap->colourCount - start;
  // Cut to the entries in use: with 16 colours, start 10 and count 20, 6 are set. The table never
  // grows here.
  UINT set = count < room ? count : room;
  memcpy(bitmap->colors + start, colors, set * sizeof(RGBQUAD));
  return set;
}

// The address of row y, counting from the top of the picture.
static unsigned char* DibRow(const GdiBitmap* bitmap, int32_t y) {
  // In a bottom-up bitmap the top row is stored last: with height 4, y = 0 is memory row 3.
  size_t row = static_cast<size_t>(bitmap->topDown ? y : bitmap->height - 1 - y);
  return bitmap->bits + row * bitmap->stride;
}

static uint32_t DibQuadToPixel(const RGBQUAD* quad) {
  return static_cast<uint32_t>(quad->rgbRed) << 16 | static_cast<uint32_t>(quad->rgbGreen) << 8 |
         quad->rgbBlue;
}

// Palette pixels lie most significant bits first within each byte.
static uint32_t DibIndexAt(const unsigned char* row, int bitCount, int32_t x) {
  size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitCount);
  // At 4 bits, x = 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
  unsigned shift = 8u - static_cast<unsigned>(bitCount) - static_cast<unsigned>(bit % 8);
  return (row[bit / 8] >> shift) & ((1u << bitCount) - 1u);
}

// Rewrites only the pixel's own bits, as neighbouring pixels share the byte. At 4 bits, x = 2 uses
// mask 0xF0 of byte 1.
static void DibSetIndexAt(unsigned char* row, int bitCount, int32_t x, uint32_t index) {
  size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitCount);
  unsigned shift = 8u - static_cast<unsigned>(bitCount) - static_cast<unsigned>(bit % 8);
  unsigned mask = ((1u << bitCount) - 1u) << shift;
  row[bit / 8] = static_cast<unsigned char>((row[bit / 8] & ~mask) | ((index << shift) & mask));
}

static uint32_t DibPackedAt(const unsigned char* row, int bitCount, int32_t x) {
  const unsigned char* p = row + static_cast<size_t>(x) * static_cast<size_t>(bitCount / 8);
  uint32_t value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
  // Only the bytes the pixel has are read; a fourth one at 24 bits would belong to the next pixel
  // or lie past the row.
  if (bitCount >= 24) value |= static_cast<uint32_t>(p[2]) << 16;
  if (bitCount == 32) value |= static_cast<uint32_t>(p[3]) << 24;
  return value;
}

static void DibSetPackedAt(unsigned char* row, int bitCount, int32_t x, uint32_t value) {
  unsigned char* p = row + static_cast<size_t>(x) * static_cast<size_t>(bitCount / 8);
  for (int i = 0; i < bitCount / 8; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The null result doubles as the format test: GdiDibReadRow then falls back to its per-channel
// conversion. pixelBytes is written only on success.
const unsigned char* GdiDibBgrRow(const GdiBitmap* bitmap, int32_t y, int* pixelBytes) {
  const GdiChannel* channels = bitmap->channels;
  if (bitmap->bitCount < 24 || channels[0].mask != 0xFF0000 || channels[1].mask != 0x00FF00 ||
      channels[2].mask != 0x0000FF) {
    return nullptr;
  }
  *pixelBytes = bitmap->bitCount / 8;
  return DibRow(bitmap, y);
}

// Picks one of three paths: table lookup, direct byte copy, or masks and shifts. Nothing is
// clipped here, so the caller must pass a row and span inside the bitmap.
void GdiDibReadRow(const GdiBitmap* bitmap, int32_t y, int32_t x, int32_t count, uint32_t* out) {
  const unsigned char* row = DibRow(bitmap, y);
  if (bitmap->bitCount <= 8) {
    for (int32_t i = 0; i < count; ++i) {
      uint32_t index = DibIndexAt(row, bitmap->bitCount, x + i);
      // A pixel can hold an index past a shortened table, such as 12 with 10 colours in use; it
      // reads as black.
      out[i] = index < bitmap->colourCount ? DibQuadToPixel(&bitmap->colors[index]) : 0;
    }
    return;
  }
  int size = 0;
  const unsigned char* p = GdiDibBgrRow(bitmap, y, &size);
  if (p != nullptr) {
    for (p += static_cast<size_t>(x) * static_cast<size_t>(size); count > 0; --count, p += size) {
      *out++ = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    return;
  }
  const GdiChannel* channels = bitmap->channels;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t pixel = DibPackedAt(row, bitmap->bitCount, x + i);
    out[i] = DibChannelTo8(&channels[0], pixel) << 16 | DibChannelTo8(&channels[1], pixel) << 8 |
             DibChannelTo8(&channels[2], pixel);
  }
}

// Smallest squared RGB distance wins, and on a tie the lowest index, because the comparison is
// strict. The largest distance is 3 * 255 * 255 = 195075, so the first entry always replaces the
// starting value.
static uint32_t DibNearestIndex(const GdiBitmap* bitmap, uint32_t pixel) {
  uint32_t best = 0;
  uint32_t bestDistance = UINT32_MAX;
  for (uint32_t i = 0; i < bitmap->colourCount; ++i) {
    const RGBQUAD* quad = &bitmap->colors[i];
    int red = static_cast<int>((pixel >> 16) & 0xFF) - quad->rgbRed;
    int green = static_cast<int>((pixel >> 8) & 0xFF) - quad->rgbGreen;
    int blue = static_cast<int>(pixel & 0xFF) - quad->rgbBlue;
    uint32_t distance = static_cast<uint32_t>(red * red + green * green + blue * blue);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The counterpart of GdiDibReadRow, with the same demand for clipped coordinates. Palette formats
// search the whole table for each pixel and lose colours the table lacks.
void GdiDibWriteRow(GdiBitmap* bitmap, int32_t y, int32_t x, int32_t count, const uint32_t* in) {
  unsigned char* row = DibRow(bitmap, y);
  if (bitmap->bitCount <= 8) {
    for (int32_t i = 0; i < count; ++i) {
      DibSetIndexAt(row, bitmap->bitCount, x + i, DibNearestIndex(bitmap, in[i]));
    }
    return;
  }
  const GdiChannel* channels = bitmap->channels;
  for (int32_t i = 0; i < count; ++i) {
    // Bits outside the three masks are stored as 0, so an unused top byte is cleared.
    uint32_t value = DibChannelFrom8(&channels[0], (in[i] >> 16) & 0xFF) |
                     DibChannelFrom8(&channels[1], (in[i] >> 8) & 0xFF) |
                     DibChannelFrom8(&channels[2], in[i] & 0xFF);
    DibSetPackedAt(row, bitmap->bitCount, x + i, value);
  }
}
