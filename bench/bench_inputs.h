// The benchmark inputs: each picture's BMP file image, and the same image as an EGN stream of each
// benchmarked set, an LZ4 HC block and a zlib stream, so every decoder restores the same bytes.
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
  std::vector<unsigned char> lz4;
  std::vector<unsigned char> zlib;
};

// Reads every "*.bmp" in dir, sorted by name, and compresses each. Returns 0 with a message on
// standard error when the folder cannot be read, holds no pictures, or a compressor fails.
int BenchLoadPictures(const std::string& dir, std::vector<BenchPicture>* pictures);
// The same without compressing: only name and bmp are set.
int BenchReadPictures(const std::string& dir, std::vector<BenchPicture>* pictures);

// Takes "--pictures=DIR" out of the arguments, leaving the rest to Google Benchmark; the default
// is the folder the build made.
std::string BenchTakePicturesArgument(int* argc, char** argv);

// An EGN stream of nothing but literals: a flag byte FF before every eight bytes of data.
std::vector<unsigned char> BenchLiteralStream(const std::vector<unsigned char>& data);
