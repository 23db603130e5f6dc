// Shrinking a picture by area averaging: each output pixel is the mean of the source area it
// covers, partly covered source pixels weighed by the part they cover. Pure: memory only, nothing
// reported, nothing thrown. Its memory is that of the output and two output rows of sums, whatever
// the size of the source; the source arrives in runs of pixels as long as the caller likes.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The size of a width x height picture fitted into limit x limit, keeping its proportions and
// never enlarging it; each side at least 1.
void BoxFitSize(uint32_t width, uint32_t height, uint32_t limit, uint32_t* fitWidth,
                uint32_t* fitHeight);

struct BoxScaler {
  uint32_t sourceWidth, sourceHeight, outWidth, outHeight;
  uint32_t sourceRow;     // the row being added; sourceHeight once all have been
  uint32_t sourceColumn;  // pixels of that row added so far
  uint32_t cell;          // the output column the next pixel starts in
  uint64_t cellEnd;       // where that column ends, in units of 1 / outWidth of a source pixel
  uint32_t outRow;        // the first output row not yet finished
  uint64_t* rowSums;      // the row being added, summed across: outWidth x 3
  uint64_t* outSums;      // output rows outRow and outRow + 1 accumulated: 2 x outWidth x 3
  unsigned char* pixels;  // the result, top row first, 3 bytes a pixel
};

// Prepares scaler for a sourceWidth x sourceHeight picture shrunk to outWidth x outHeight, each
// side at least 1 and no larger than the source's. Returns 0, with nothing held, when the memory
// cannot be had or the sizes are not such; BoxScaleEnd releases what it took.
int BoxScaleBegin(BoxScaler* scaler, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t outWidth,
                  uint32_t outHeight);
// Adds the next count pixels of 3 bytes (blue, green, red) of the picture: rows top row first,
// each left to right, a run going on from the end of a row to the start of the next. Pixels after
// the last row are not read.
void BoxScaleAddPixels(BoxScaler* scaler, const unsigned char* bgr, size_t count);
// After the last row: fills scaler->pixels with the averages.
void BoxScaleFinish(BoxScaler* scaler);
// Releases the scaler's memory; a cleared scaler or one released already is left as it is.
void BoxScaleEnd(BoxScaler* scaler);
