// A reference EGN expansion, straight from the format's definition.
#include "tests/reference/reference_expand.h"

#include <stddef.h>

// Decodes groups of up to eight items: a flag byte, read from its top bit down, marks each as a
// literal byte or a big-endian match word, until size is reached.
int ReferenceExpand(const std::vector<unsigned char>& stream, int offsetBits, int minLength,
                    uint32_t size, std::vector<unsigned char>* out) {
  out->clear();
  size_t in = 0;
  while (out->size() < size) {
    if (in >= stream.size()) return 0;
    unsigned flags = stream[in++];
    for (int bit = 7; bit >= 0 && out->size() < size; bit--) {
      if (flags >> bit & 1) {
        if (in >= stream.size()) return 0;
        out->push_back(stream[in++]);
      } else {
        if (in + 1 >= stream.size()) return 0;
        unsigned word = static_cast<unsigned>(stream[in]) * 256 + stream[in + 1];
        in += 2;
        int64_t offset = static_cast<int64_t>(word & ((1u << offsetBits) - 1));
        // With offsetBits 12 and minLength 3, word 0x2005 gives offset 5 and length 2 + 3 = 5.
        int64_t length = static_cast<int64_t>(word >> offsetBits) + minLength;
        for (int64_t k = 0; k < length; k++) {
          // Taken anew for each byte, so a match longer than its offset repeats its own output.
          int64_t from = static_cast<int64_t>(out->size()) - offset;
          out->push_back(offset == 0 || from < 0 ? 0 : (*out)[static_cast<size_t>(from)]);
        }
      }
    }
  }
  out->resize(size);
  return 1;
}
