// The benchmark inputs: each picture's BMP file image, and the same image as an EGN stream of each
// benchmarked set and of the set the automatic choice takes, an LZ4 HC block and a zlib stream, so
// every decoder restores the same bytes.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

enum { BENCH_SET_COUNT = 2 };
extern const int BENCH_SETS[BENCH_SET_COUNT];  // the project's default set 0, and set 5

struct BenchPicture {
  std::string name;                                 // file name without ".bmp", e.g. "logo-8"
  std::vector<unsigned char> bmp;                   // the BMP file image
  std::vector<unsigned char> egn[BENCH_SET_COUNT];  // stream only, header removed
  int autoSet;                         // the set that packing with EGN_SET_AUTO chooses
  std::vector<unsigned char> egnAuto;  // its stream, when it is none of BENCH_SETS
  std::vector<unsigned char> lz4;
  std::vector<unsigned char> zlib;
};

// Takes "--pictures=DIR" (default: the folder the build made) out of the arguments and hands the
// rest to Google Benchmark; reads every "*.bmp" in DIR, sorted by name, and compresses each when
// compress is 1 (otherwise only name and bmp are set). Returns 0 to go on, or the exit status: 2
// for arguments Google Benchmark does not know, 1 (with a message on standard error) when the
// folder cannot be read, holds no pictures, or a compressor fails.
int BenchStart(int* argc, char** argv, int compress, std::vector<BenchPicture>* pictures);

// An EGN stream of nothing but literals: a flag byte FF before every eight bytes of data.
std::vector<unsigned char> BenchLiteralStream(const std::vector<unsigned char>& data);
