// StretchBlt in the four stretch modes. Enlarging, BLACKONWHITE, WHITEONBLACK and COLORONCOLOR
// repeat source pixels; shrinking, they AND, OR or drop the pixels that fall together. HALFTONE
// averages the source area each destination pixel covers when shrinking and interpolates
// linearly when enlarging. Both axes are handled alike, each by a list of taps.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win32.h"

// Sizes and coordinates beyond this are refused: the taps' arithmetic stays far inside 64 bits
// and the buffers stay bounded by what a window can show.
static const int64_t STRETCH_MAX_COORD = 32767;

// One axis of a stretch: destination span [dest, dest + destSize) shows source span
// [source, source + sourceSize); of it, [clipFirst, clipLast) of the source exists and
// [drawFirst, drawLast) of the destination is drawn.
struct StretchAxis {
  int64_t dest, destSize, source, sourceSize;
  int64_t clipFirst, clipLast, drawFirst, drawLast;
};

// What each drawn destination pixel along an axis is made of: taps first[i] to first[i + 1] - 1,
// consecutive source pixels (counted from lowest, the first the taps use), each with its weight
// for HALFTONE; the weights of one destination pixel add up to denominator.
struct StretchTaps {
  int32_t* first;
  int32_t* source;
  uint32_t* weight;
  uint32_t denominator;
  int32_t lowest, highest;  // the source pixels the taps use
};

static int64_t StretchCeilDiv(int64_t numerator, int64_t denominator) {
  return numerator >= 0 ? (numerator + denominator - 1) / denominator : -(-numerator / denominator);
}

static int StretchSizesValid(const StretchAxis* axis) {
  return axis->destSize <= STRETCH_MAX_COORD && axis->sourceSize <= STRETCH_MAX_COORD &&
         axis->dest >= -STRETCH_MAX_COORD && axis->dest <= STRETCH_MAX_COORD &&
         axis->source >= -STRETCH_MAX_COORD && axis->source <= STRETCH_MAX_COORD;
}

static int StretchClip(StretchAxis* axis, int64_t sourceLimit, int64_t destLimit) {
  axis->clipFirst = BlitMax(axis->source, 0);
  axis->clipLast = BlitMin(axis->source + axis->sourceSize, sourceLimit);
  if (axis->clipFirst >= axis->clipLast) return 0;
  // The destination pixels whose centres, dest + i + 1/2, map into the source that exists.
  int64_t twice = 2 * axis->sourceSize;
  int64_t first =
      axis->dest +
      StretchCeilDiv(2 * (axis->clipFirst - axis->source) * axis->destSize - axis->sourceSize,
                     twice);
  int64_t last = axis->dest + StretchCeilDiv(2 * (axis->clipLast - axis->source) * axis->destSize -
                                                 axis->sourceSize,
                                             twice);
  axis->drawFirst = BlitMax(BlitMax(first, axis->dest), 0);
  axis->drawLast = BlitMin(BlitMin(last, axis->dest + axis->destSize), destLimit);
  return axis->drawFirst < axis->drawLast;
}

// Source pixel i of an n-pixel span shrunk to m pixels falls into destination pixel j when its
// centre does, 2nj < (2i + 1)m <= 2n(j + 1): the first source pixel of j.
static int64_t StretchGroupStart(int64_t j, int64_t n, int64_t m) {
  if (j == 0) return 0;
  return (2 * n * j - m) / (2 * m) + 1;
}

// The taps of destination pixel j (0 at the span's start) of an axis: appends them at
// taps[*count] on, as span positions.
static void StretchPixelTaps(const StretchAxis* axis, int mode, int vertical, int64_t j,
                             StretchTaps* taps, int32_t* count) {
  int64_t n = axis->sourceSize;
  int64_t m = axis->destSize;
  int32_t at = *count;
  if (n == m) {
    taps->source[at] = static_cast<int32_t>(j);
    taps->weight[at++] = 1;
  } else if (mode == HALFTONE && m < n) {
    // Box: each source pixel weighs as much of it as the destination pixel covers, in 1/m.
    for (int64_t i = j * n / m; i * m < (j + 1) * n; ++i) {
      int64_t overlap = BlitMin((i + 1) * m, (j + 1) * n) - BlitMax(i * m, j * n);
      taps->source[at] = static_cast<int32_t>(i);
      taps->weight[at++] = static_cast<uint32_t>(overlap);
    }
  } else if (mode == HALFTONE) {
    // Linear between the source pixels around j * n / m, the last one standing for what lies
    // beyond it.
    int64_t position = j * n;
    int64_t fraction = position % m;
    taps->source[at] = static_cast<int32_t>(position / m);
    taps->weight[at++] = static_cast<uint32_t>(m - fraction);
    if (fraction != 0) {
      taps->source[at] = static_cast<int32_t>(BlitMin(position / m + 1, n - 1));
      taps->weight[at++] = static_cast<uint32_t>(fraction);
    }
  } else if (m > n) {
    // The source pixel under the destination pixel's centre; on a boundary, the one before it.
    taps->source[at] = static_cast<int32_t>(((2 * j + 1) * n - 1) / (2 * m));
    taps->weight[at++] = 1;
  } else {
    int64_t start = StretchGroupStart(j, n, m);
    int64_t end = StretchGroupStart(j + 1, n, m);
    // Shrunk to a single pixel, the span's last source pixel is left out.
    if (m == 1 && n > 1) end = n - 1;
    // COLORONCOLOR keeps one pixel of each group: the last of a row, the first of a column.
    if (mode == COLORONCOLOR) {
      if (vertical)
        end = start + 1;
      else
        start = end - 1;
    }
    for (int64_t i = start; i < end; ++i) {
      taps->source[at] = static_cast<int32_t>(i);
      taps->weight[at++] = 1;
    }
  }
  *count = at;
}

static void StretchFreeTaps(StretchTaps* taps) {
  free(taps->first);
  free(taps->source);
  free(taps->weight);
  taps->first = nullptr;
  taps->source = nullptr;
  taps->weight = nullptr;
}

// Builds the taps of the drawn destination pixels, in bitmap coordinates, clamped to the source
// pixels that exist.
static int StretchBuildTaps(const StretchAxis* axis, int mode, int vertical, StretchTaps* taps) {
  int64_t drawn = axis->drawLast - axis->drawFirst;
  // A destination pixel takes at most n / m + 2 taps, and neighbours share at most one source
  // pixel, so all of them together at most n + 2 x (pixels drawn).
  size_t capacity = static_cast<size_t>(
      BlitMin(drawn * (axis->sourceSize / axis->destSize + 2), axis->sourceSize + 2 * drawn));
  taps->first = static_cast<int32_t*>(malloc(static_cast<size_t>(drawn + 1) * sizeof(int32_t)));
  taps->source = static_cast<int32_t*>(malloc(capacity * sizeof(int32_t)));
  taps->weight = static_cast<uint32_t*>(malloc(capacity * sizeof(uint32_t)));
  if (taps->first == nullptr || taps->source == nullptr || taps->weight == nullptr) {
    StretchFreeTaps(taps);
    return 0;
  }
  int64_t n = axis->sourceSize;
  int64_t m = axis->destSize;
  taps->denominator = n == m ? 1u : static_cast<uint32_t>(m < n ? n : m);
  taps->lowest = static_cast<int32_t>(axis->clipLast - 1);
  taps->highest = static_cast<int32_t>(axis->clipFirst);
  int32_t count = 0;
  for (int64_t i = 0; i < drawn; ++i) {
    int32_t begin = count;
    taps->first[i] = begin;
    int32_t end = begin;
    StretchPixelTaps(axis, mode, vertical, axis->drawFirst + i - axis->dest, taps, &end);
    // Taps clamped onto the same source pixel become one, so a pixel's taps are consecutive
    // source pixels.
    for (int32_t t = begin; t < end; ++t) {
      int32_t source = static_cast<int32_t>(
          BlitMin(BlitMax(axis->source + taps->source[t], axis->clipFirst), axis->clipLast - 1));
      if (count > begin && taps->source[count - 1] == source) {
        taps->weight[count - 1] += taps->weight[t];
        continue;
      }
      taps->source[count] = source;
      taps->weight[count++] = taps->weight[t];
      if (source < taps->lowest) taps->lowest = source;
      if (source > taps->highest) taps->highest = source;
    }
  }
  taps->first[drawn] = count;
  for (int32_t t = 0; t < count; ++t) taps->source[t] -= taps->lowest;
  return 1;
}

// One source row reduced along the row: HALFTONE keeps three weighted channel sums a pixel,
// the other modes one combined pixel. Two rows are kept, since consecutive destination rows
// mostly share source rows.
struct StretchRow {
  int32_t sourceRow;  // -1: empty
  uint32_t* values;
};

struct StretchWork {
  const GdiBitmap* bitmap;
  int mode;
  int32_t drawWidth;
  const StretchTaps* across;
  uint32_t* sourcePixels;  // one row of the source, from across->lowest on
  StretchRow rows[2];
  int next;  // the slot the next row goes into
};

static uint32_t StretchCombine(int mode, uint32_t a, uint32_t b) {
  return mode == BLACKONWHITE ? (a & b) : (a | b);
}

// HALFTONE along a row of blue, green, red bytes, pixelBytes a pixel: three weighted channel
// sums for each destination pixel. Red and blue travel together in one 64-bit sum, red from bit
// 32 up; a channel's sum stays below 2^32, since the weights of a pixel add up to at most 32767.
static void StretchAverageRow(const unsigned char* bytes, int pixelBytes, const StretchTaps* across,
                              int32_t width, uint32_t* values) {
  const int32_t* first = across->first;
  const int32_t* source = across->source;
  const uint32_t* weight = across->weight;
  size_t size = static_cast<size_t>(pixelBytes);
  for (int32_t x = 0; x < width; ++x) {
    uint64_t redBlue = 0;
    uint32_t green = 0;
    const unsigned char* p = bytes + static_cast<size_t>(source[first[x]]) * size;
    for (int32_t t = first[x], end = first[x + 1]; t < end; ++t, p += size) {
      redBlue += (static_cast<uint64_t>(p[2]) << 32 | p[0]) * weight[t];
      green += p[1] * weight[t];
    }
    values[3 * x] = static_cast<uint32_t>(redBlue >> 32);
    values[3 * x + 1] = green;
    values[3 * x + 2] = static_cast<uint32_t>(redBlue);
  }
}

static void StretchCombineRow(const uint32_t* pixels, const StretchTaps* across, int mode,
                              int32_t width, uint32_t* values) {
  for (int32_t x = 0; x < width; ++x) {
    int32_t t = across->first[x];
    uint32_t pixel = pixels[across->source[t]];
    for (++t; t < across->first[x + 1]; ++t) {
      pixel = StretchCombine(mode, pixel, pixels[across->source[t]]);
    }
    values[x] = pixel;
  }
}

static const uint32_t* StretchReducedRow(StretchWork* work, int32_t sourceRow) {
  for (const StretchRow& row : work->rows) {
    if (row.sourceRow == sourceRow) return row.values;
  }
  StretchRow* row = &work->rows[work->next];
  work->next = 1 - work->next;
  row->sourceRow = sourceRow;
  const StretchTaps* across = work->across;
  int pixelBytes = 0;
  const unsigned char* bytes = GdiDibBgrRow(work->bitmap, sourceRow, &pixelBytes);
  if (work->mode == HALFTONE && bytes != nullptr) {
    // Averaged straight from the bitmap's own row.
    StretchAverageRow(bytes + static_cast<size_t>(across->lowest) * static_cast<size_t>(pixelBytes),
                      pixelBytes, across, work->drawWidth, row->values);
    return row->values;
  }
  GdiDibReadRow(work->bitmap, sourceRow, across->lowest, across->highest - across->lowest + 1,
                work->sourcePixels);
  if (work->mode == HALFTONE) {
    // 0x00RRGGBB lies in memory as blue, green, red and a zero byte on the little-endian
    // machines the layer runs on, as a 32-bit DIB row does.
    StretchAverageRow(reinterpret_cast<const unsigned char*>(work->sourcePixels), 4, across,
                      work->drawWidth, row->values);
  } else {
    StretchCombineRow(work->sourcePixels, across, work->mode, work->drawWidth, row->values);
  }
  return row->values;
}

// Destination row y: its source rows combined down the column, into out.
static void StretchDestRow(StretchWork* work, const StretchTaps* down, int32_t y, uint64_t* sums,
                           uint32_t* out) {
  int32_t end = down->first[y + 1];
  int32_t width = work->drawWidth;
  if (work->mode == HALFTONE) {
    memset(sums, 0, static_cast<size_t>(width) * 3 * sizeof(uint64_t));
    for (int32_t t = down->first[y]; t < end; ++t) {
      const uint32_t* values = StretchReducedRow(work, down->lowest + down->source[t]);
      uint64_t weight = down->weight[t];
      for (int32_t i = 0; i < 3 * width; ++i) sums[i] += values[i] * weight;
    }
    uint64_t denominator =
        static_cast<uint64_t>(work->across->denominator) * static_cast<uint64_t>(down->denominator);
    for (int32_t x = 0; x < width; ++x) {
      uint64_t red = (sums[3 * x] + denominator / 2) / denominator;
      uint64_t green = (sums[3 * x + 1] + denominator / 2) / denominator;
      uint64_t blue = (sums[3 * x + 2] + denominator / 2) / denominator;
      out[x] = static_cast<uint32_t>(red << 16 | green << 8 | blue);
    }
    return;
  }
  int32_t t = down->first[y];
  memcpy(out, StretchReducedRow(work, down->lowest + down->source[t]),
         static_cast<size_t>(width) * 4);
  for (++t; t < end; ++t) {
    const uint32_t* values = StretchReducedRow(work, down->lowest + down->source[t]);
    for (int32_t x = 0; x < width; ++x) out[x] = StretchCombine(work->mode, out[x], values[x]);
  }
}

static BOOL StretchScale(GdiDC* dest, StretchAxis* across, StretchAxis* down,
                         const GdiBitmap* bitmap, int mode, int32_t destWidth, int32_t destHeight) {
  if (!StretchSizesValid(across) || !StretchSizesValid(down)) return FALSE;
  if (!StretchClip(across, bitmap->width, destWidth) ||
      !StretchClip(down, bitmap->height, destHeight)) {
    return TRUE;
  }
  BOOL result = FALSE;
  StretchTaps acrossTaps = {};
  StretchTaps downTaps = {};
  StretchWork work = {bitmap,
                      mode,
                      static_cast<int32_t>(across->drawLast - across->drawFirst),
                      &acrossTaps,
                      nullptr,
                      {{-1, nullptr}, {-1, nullptr}},
                      0};
  size_t width = static_cast<size_t>(work.drawWidth);
  size_t perPixel = mode == HALFTONE ? 3 : 1;
  uint64_t* sums = nullptr;
  uint32_t* out = static_cast<uint32_t*>(malloc(width * sizeof(uint32_t)));
  if (!StretchBuildTaps(across, mode, 0, &acrossTaps) ||
      !StretchBuildTaps(down, mode, 1, &downTaps)) {
    goto done;
  }
  work.sourcePixels = static_cast<uint32_t*>(
      malloc(static_cast<size_t>(acrossTaps.highest - acrossTaps.lowest + 1) * sizeof(uint32_t)));
  work.rows[0].values = static_cast<uint32_t*>(malloc(width * perPixel * sizeof(uint32_t)));
  work.rows[1].values = static_cast<uint32_t*>(malloc(width * perPixel * sizeof(uint32_t)));
  if (mode == HALFTONE) sums = static_cast<uint64_t*>(malloc(width * 3 * sizeof(uint64_t)));
  if (out == nullptr || work.sourcePixels == nullptr || work.rows[0].values == nullptr ||
      work.rows[1].values == nullptr || (mode == HALFTONE && sums == nullptr)) {
    goto done;
  }
  for (int64_t y = down->drawFirst; y < down->drawLast; ++y) {
    StretchDestRow(&work, &downTaps, static_cast<int32_t>(y - down->drawFirst), sums, out);
    BlitStoreRow(dest, static_cast<int32_t>(across->drawFirst), static_cast<int32_t>(y),
                 work.drawWidth, out);
  }
  BlitDrawn(dest, across->drawFirst, down->drawFirst, across->drawLast, down->drawLast);
  result = TRUE;
done:
  StretchFreeTaps(&downTaps);
  StretchFreeTaps(&acrossTaps);
  free(sums);
  free(work.rows[1].values);
  free(work.rows[0].values);
  free(work.sourcePixels);
  free(out);
  return result;
}

BOOL WINAPI StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle,
                       int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  GdiDC* dest = nullptr;
  GdiDC* source = nullptr;
  if (!BlitPrepare(destHandle, sourceHandle, rop, &dest, &source)) return FALSE;
  if (width < 0 || height < 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  if (width == 0 || height == 0) return TRUE;
  if (width == sourceWidth && height == sourceHeight) {
    return BlitCopy(dest, x, y, width, height, source, sourceX, sourceY);
  }
  int32_t destWidth = 0;
  int32_t destHeight = 0;
  if (!BlitTargetSize(dest, &destWidth, &destHeight)) return TRUE;
  StretchAxis across = {x, width, sourceX, sourceWidth, 0, 0, 0, 0};
  StretchAxis down = {y, height, sourceY, sourceHeight, 0, 0, 0, 0};
  return StretchScale(dest, &across, &down, source->bitmap, dest->stretchMode, destWidth,
                      destHeight);
}
