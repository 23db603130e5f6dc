// The faults that make an EGN file unfit to show, found in one order, and the text that tells the
// user which one a file has. The loader and egntool refuse files through these alone.
#pragma once

#include <stddef.h>

#include "egn/codec/egn_format.h"

// A file's first fault, in the order the checks run: the header's length, type, set and size,
// then the stream.
enum EGNfault {
  EGN_FAULT_NONE,
  EGN_FAULT_SHORT,   // shorter than its header
  EGN_FAULT_TYPE,    // a type other than 0
  EGN_FAULT_SET,     // a parameter set from 10 to 15, which has no parameters
  EGN_FAULT_SIZE,    // an expanded size above EGN_LARGEST_SIZE
  EGN_FAULT_STREAM,  // a stream that runs out before size bytes are produced
};

// Room beyond the path that every fault's text fits in, terminating zero included.
enum { EGN_FAULT_TEXT_ROOM = 128 };

// Reads the header of the file's length bytes, complementing its first four in place as
// EGNreadHeader does, and checks it, with EGN_FAULT_STREAM for a stream too short to give size
// bytes whatever it holds. Returns EGN_FAULT_NONE or the file's first fault; *header holds what
// could be read (all zeros for a file of fewer than 4 bytes).
EGNfault EGNcheckHeader(unsigned char* file, size_t length, EGNheader* header);

// Expands the stream of a file whose header passed EGNcheckHeader into output, which holds
// header->size + EGN_SPARE_BYTES bytes. Returns EGN_FAULT_NONE or EGN_FAULT_STREAM.
EGNfault EGNexpandFile(const unsigned char* file, size_t length, const EGNheader* header,
                       unsigned char* output);

// Composes the text for fault, found in the file at path with *header, into buffer (bufferSize
// bytes, at least 1), cut on a character boundary when it does not fit. EGN_FAULT_NONE has an
// empty text. Returns 1 when the whole text fitted.
int EGNcomposeFault(char* buffer, size_t bufferSize, EGNfault fault, const char* path,
                    const EGNheader* header);
