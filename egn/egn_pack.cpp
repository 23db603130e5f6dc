// The EGN encoder: a greedy parse of the data into literal and match items.
#include "egn/egn_pack.h"

#include <stdlib.h>

#include "egn/egn_format.h"
#include "egn/pack_match.h"

// Items are gathered into groups of eight under one flag byte, bit 7 first.
struct EGNstreamWriter {
  unsigned char* out;
  size_t length;
  size_t flagPosition;
  int items;
};

static void EGNstartItem(EGNstreamWriter* writer, int literal) {
  if (writer->items == 8) writer->items = 0;
  if (writer->items == 0) {
    writer->flagPosition = writer->length;
    writer->out[writer->length++] = 0;
  }
  if (literal)
    writer->out[writer->flagPosition] |= static_cast<unsigned char>(0x80 >> writer->items);
  writer->items++;
}

static void EGNwriteLiteral(EGNstreamWriter* writer, unsigned char byte) {
  EGNstartItem(writer, 1);
  writer->out[writer->length++] = byte;
}

static void EGNwriteMatch(EGNstreamWriter* writer, unsigned word) {
  EGNstartItem(writer, 0);
  writer->out[writer->length++] = static_cast<unsigned char>(word >> 8);
  writer->out[writer->length++] = static_cast<unsigned char>(word);
}

// Takes the longest match at each position, a literal where there is none.
static void EGNparseGreedy(EGNmatcher* matcher, int offsetBits, EGNstreamWriter* writer) {
  size_t position = matcher->window;
  while (position < matcher->textLength) {
    size_t offset = 0;
    size_t length = EGNmatcherFind(matcher, position, &offset);
    if (length) {
      EGNwriteMatch(writer,
                    static_cast<unsigned>((length - matcher->minLength) << offsetBits | offset));
      position += length;
    } else {
      EGNwriteLiteral(writer, matcher->text[position]);
      position++;
    }
  }
}

int EGNpack(const unsigned char* data, size_t length, int set, int longForm, unsigned char** file,
            size_t* fileLength) {
  if (set < 0 || set >= EGN_SET_COUNT || static_cast<uint64_t>(length) >> 32 != 0) return 0;
  // Every match is at least 2 bytes long and takes 2, so the stream is never longer than all
  // literals: each byte plus a flag byte for every eight.
  size_t flagBytes = length / 8 + 1;
  if (length > SIZE_MAX - flagBytes - EGN_LONG_HEADER_SIZE) return 0;
  unsigned char* out =
      static_cast<unsigned char*>(malloc(EGN_LONG_HEADER_SIZE + length + flagBytes));
  if (!out) return 0;
  EGNmatcher matcher;
  if (!EGNmatcherInit(&matcher, data, length, set)) {
    free(out);
    return 0;
  }
  int useLong = longForm || length >= EGN_SHORT_SIZE_LIMIT;
  EGNstreamWriter writer = {out, 0, 0, 0};
  writer.length = EGNwriteHeader(out, static_cast<uint32_t>(length), set, useLong);
  EGNparseGreedy(&matcher, EGN_PARAMETER_SETS[set].offsetBits, &writer);
  EGNmatcherFree(&matcher);
  *file = out;
  *fileLength = writer.length;
  return 1;
}
