// Fuzz target: the encoder. Any bytes, packed with any parameter set or the one chosen, either
// parse and either header form, must read back with that header and expand to exactly those bytes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "egn/codec/egn_format.h"
#include "egn/pack/egn_pack.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the set (10: the encoder's choice), the parse and the form; the rest is
  // the data.
  int set = data[0] % (EGN_SET_COUNT + 1);
  if (set == EGN_SET_COUNT) set = EGN_SET_AUTO;
  EGNparse parse = data[0] >> 6 & 1 ? EGN_PARSE_OPTIMAL : EGN_PARSE_GREEDY;
  int longForm = data[0] >> 7;
  const unsigned char* bytes = data + 1;
  size_t length = size - 1;

  unsigned char* file = nullptr;
  size_t fileLength = 0;
  FuzzCheck(EGNpackParsed(bytes, length, set, longForm, parse, &file, &fileLength) == 1,
            "the encoder failed");
  EGNheader header;
  FuzzCheck(EGNreadHeader(file, fileLength, &header) == 1, "the packed header cannot be read");
  FuzzCheck((header.set == set || (set == EGN_SET_AUTO && header.set < EGN_SET_COUNT)) &&
                header.type == 0,
            "the packed header names another set or type");
  FuzzCheck(header.shortForm == !longForm, "the packed header has the other form");
  FuzzCheck(header.size == length, "the packed header gives another size");

  // Exactly the room the format gives, so any write past it is caught.
  unsigned char* expanded = (unsigned char*)malloc(length + EGN_SPARE_BYTES);
  FuzzCheck(expanded != nullptr, "no memory for the expansion");
  int whole = EGNexpand(file + header.streamOffset, fileLength - header.streamOffset, expanded,
                        header.size, header.set);
  FuzzCheck(whole == 1, "the packed stream ends too soon");
  FuzzCheck(length == 0 || memcmp(expanded, bytes, length) == 0,
            "the expansion differs from the data");
  free(expanded);
  free(file);
  return 0;
}
