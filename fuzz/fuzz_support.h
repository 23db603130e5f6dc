// Shared by the fuzz targets: a scratch folder of this process, the checks every target makes on
// the image record and the files it writes, and the abort that libFuzzer reports as a finding.
#pragma once

#include <stddef.h>

#include <string>

#include "surface/zbimage.h"

// Aborts with text on standard error when condition is 0.
void FuzzCheck(int condition, const char* text);

// A path in this process's own scratch folder, made on first use and removed at exit.
std::string FuzzScratchPath(const char* name);
// Writes length bytes as the file at path (the loader takes a path, not memory).
void FuzzWriteFile(const std::string& path, const unsigned char* data, size_t length);

// 1 when the EGN header at data claims more bytes than its size bytes could ever expand to. A
// stream byte yields at most 1025 output bytes (the longest match, 2050 bytes, takes two), so a
// larger size always runs out, on the path a smaller one that runs out takes; only the allocation
// differs, and under the sanitizer a large one costs far more than the load. The loading targets
// skip such inputs.
int FuzzClaimsTooMuch(const unsigned char* data, size_t size);

// Drops the message boxes recorded since the last call, so memory does not grow run after run.
void FuzzDrainMessages(void);

// For a record that holds an image: saves it, takes the file back through the intake and checks
// that it describes the same picture, and that saving that gives the same bytes. Pictures of more
// than FUZZ_LARGEST_ROUND_TRIP bytes of pixels are left out: a few bytes of runs can make one of up
// to 1 GiB, and writing and reading that back would stall the run and exhaust its memory.
enum { FUZZ_LARGEST_ROUND_TRIP = 256 << 10 };
void FuzzCheckSaveRoundTrip(ZBimage* image);

// Releases the record and checks that no GDI object outlives it.
void FuzzReleaseImage(ZBimage* image, int gdiObjectsBefore);
