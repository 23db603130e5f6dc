// Bit-field channels scaled to bytes with integer rounding.
#include "surface/bmp_masks.h"

MaskChannel MaskChannelOf(uint32_t mask) {
  MaskChannel channel = {mask, 0, 0};
  if (mask == 0) return channel;
  while ((mask >> channel.shift & 1u) == 0) channel.shift++;
  channel.largest = mask >> channel.shift;
  return channel;
}

unsigned char MaskChannelByte(const MaskChannel* channel, uint32_t pixel) {
  if (channel->largest == 0) return 0;
  // In 64 bits: a 32-bit channel times 255 does not fit in 32.
  uint64_t value = (pixel & channel->mask) >> channel->shift;
  return static_cast<unsigned char>((value * 255 + channel->largest / 2) / channel->largest);
}
