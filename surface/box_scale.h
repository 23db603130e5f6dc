// Shrinking a picture by area averaging: each output pixel is the mean of the source area it
// covers, partly covered source pixels weighed by the part they cover.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

// The size of a width x height picture fitted into limit x limit, keeping its proportions and
// never enlarging it; each side at least 1.
void BoxFitSize(uint32_t width, uint32_t height, uint32_t limit, uint32_t* fitWidth,
                uint32_t* fitHeight);

struct BoxScaler {
  uint32_t sourceWidth, sourceHeight, outWidth, outHeight;
  uint32_t sourceRow;                  // rows added so far
  std::vector<uint32_t> columnCell;    // for each source column: the first output column it meets
  std::vector<uint64_t> columnWeight;  // and its overlap with it (the rest falls on the next)
  std::vector<uint64_t> rowSums;       // one source row summed across: outWidth x 3
  std::vector<uint64_t> outSums;       // output rows accumulated: outHeight x outWidth x 3
  std::vector<unsigned char> pixels;   // the result, top row first, 3 bytes a pixel
};

// Prepares scaler for a sourceWidth x sourceHeight picture shrunk to outWidth x outHeight (each
// no larger than the source's). Returns 0 when the memory cannot be had.
int BoxScaleBegin(BoxScaler* scaler, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t outWidth,
                  uint32_t outHeight);
// Adds the next source row, top row first: sourceWidth pixels of 3 bytes.
void BoxScaleAddRow(BoxScaler* scaler, const unsigned char* row);
// After the last row: fills scaler->pixels with the averages.
void BoxScaleFinish(BoxScaler* scaler);
