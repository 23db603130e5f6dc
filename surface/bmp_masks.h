// The colour channels of bit-field pixels as 8-bit values, for masks of any shape.
#pragma once

#include <stdint.h>

struct MaskChannel {
  uint32_t mask;
  unsigned shift;    // the mask's lowest set bit; 0 for a zero mask
  uint32_t largest;  // mask >> shift, the value of a full channel; 0 for a zero mask
};

// The channel that mask selects from a pixel.
MaskChannel MaskChannelOf(uint32_t mask);

// The channel's value in pixel scaled to 0..255 and rounded to the nearest: (v * 255 + largest / 2)
// / largest; 0 for a zero mask. Any mask, gaps included, gives a value in range.
unsigned char MaskChannelByte(const MaskChannel* channel, uint32_t pixel);
