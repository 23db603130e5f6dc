// Area-averaging shrink. Coordinates are scaled by the other side's length, so that source pixel x
// covers [x * outWidth, (x + 1) * outWidth) and output pixel i covers [i * sourceWidth,
// (i + 1) * sourceWidth): every overlap is a whole number and the sums are exact.
#include "surface/box_scale.h"

#include <new>

void BoxFitSize(uint32_t width, uint32_t height, uint32_t limit, uint32_t* fitWidth,
                uint32_t* fitHeight) {
  *fitWidth = width;
  *fitHeight = height;
  if (width <= limit && height <= limit) return;
  uint64_t longer = width > height ? width : height;
  uint64_t w = (static_cast<uint64_t>(width) * limit + longer / 2) / longer;
  uint64_t h = (static_cast<uint64_t>(height) * limit + longer / 2) / longer;
  *fitWidth = w ? static_cast<uint32_t>(w) : 1;
  *fitHeight = h ? static_cast<uint32_t>(h) : 1;
}

// The first cell of length cellLength that the span [start, start + spanLength) meets, and the
// overlap with it; a span never longer than a cell falls on that cell and at most the next.
static uint32_t BoxFirstCell(uint64_t start, uint64_t spanLength, uint64_t cellLength,
                             uint64_t* overlap) {
  uint64_t cell = start / cellLength;
  uint64_t cellEnd = (cell + 1) * cellLength;
  *overlap = cellEnd - start < spanLength ? cellEnd - start : spanLength;
  return static_cast<uint32_t>(cell);
}

int BoxScaleBegin(BoxScaler* scaler, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t outWidth,
                  uint32_t outHeight) {
  scaler->sourceWidth = sourceWidth;
  scaler->sourceHeight = sourceHeight;
  scaler->outWidth = outWidth;
  scaler->outHeight = outHeight;
  scaler->sourceRow = 0;
  size_t rowValues = static_cast<size_t>(outWidth) * 3;
  try {
    scaler->columnCell.resize(sourceWidth);
    scaler->columnWeight.resize(sourceWidth);
    scaler->rowSums.assign(rowValues, 0);
    scaler->outSums.assign(rowValues * outHeight, 0);
    scaler->pixels.assign(rowValues * outHeight, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (uint32_t x = 0; x < sourceWidth; x++) {
    scaler->columnCell[x] = BoxFirstCell(static_cast<uint64_t>(x) * outWidth, outWidth, sourceWidth,
                                         &scaler->columnWeight[x]);
  }
  return 1;
}

// Adds weight x the values of one summed row to the output row at sums.
static void BoxAddWeighted(uint64_t* sums, const uint64_t* rowSums, size_t count, uint64_t weight) {
  for (size_t i = 0; i < count; i++) sums[i] += rowSums[i] * weight;
}

void BoxScaleAddRow(BoxScaler* scaler, const unsigned char* row) {
  uint64_t* rowSums = scaler->rowSums.data();
  size_t rowValues = scaler->rowSums.size();
  for (size_t i = 0; i < rowValues; i++) rowSums[i] = 0;
  uint64_t span = scaler->outWidth;
  for (uint32_t x = 0; x < scaler->sourceWidth; x++, row += 3) {
    uint64_t* sums = rowSums + static_cast<size_t>(scaler->columnCell[x]) * 3;
    uint64_t first = scaler->columnWeight[x], rest = span - first;
    sums[0] += row[0] * first;
    sums[1] += row[1] * first;
    sums[2] += row[2] * first;
    if (rest) {
      sums[3] += row[0] * rest;
      sums[4] += row[1] * rest;
      sums[5] += row[2] * rest;
    }
  }
  uint32_t y = scaler->sourceRow++;
  uint64_t first;
  uint32_t cell = BoxFirstCell(static_cast<uint64_t>(y) * scaler->outHeight, scaler->outHeight,
                               scaler->sourceHeight, &first);
  uint64_t* sums = scaler->outSums.data() + static_cast<size_t>(cell) * rowValues;
  BoxAddWeighted(sums, rowSums, rowValues, first);
  if (first < scaler->outHeight) {
    BoxAddWeighted(sums + rowValues, rowSums, rowValues, scaler->outHeight - first);
  }
}

void BoxScaleFinish(BoxScaler* scaler) {
  uint64_t area = static_cast<uint64_t>(scaler->sourceWidth) * scaler->sourceHeight;
  for (size_t i = 0; i < scaler->pixels.size(); i++) {
    scaler->pixels[i] = static_cast<unsigned char>((scaler->outSums[i] + area / 2) / area);
  }
}
