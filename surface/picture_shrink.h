// The picture in the image record shrunk by area averaging, as every thumbnail is made: its
// pixels go to the box scaler in runs of a fixed length, so that the memory besides the scaler's
// stays the same whatever the picture's width.
#pragma once

#include <stdint.h>

#include "surface/box_scale.h"
#include "surface/zbimage.h"

enum { SHRINK_RUN_PIXELS = 4096 };

// The whole picture shrunk to outWidth x outHeight (each side at least 1 and no larger than the
// picture's) into scaler, finished: its pixels are the result, and BoxScaleEnd releases them.
// Returns 0, with nothing held, when the memory cannot be had. Never reports, never throws.
int PictureShrink(const ZBimage& image, uint32_t outWidth, uint32_t outHeight, BoxScaler* scaler);
