// EGNpack on the benchmark pictures: the default (the set chosen, the optimal parse) against set 0
// with the greedy parse. Names "pack/PICTURE/auto" and "pack/PICTURE/set0-greedy"; each counts
// input bytes, so MB/s is the packing speed, and gives the file's length. The auto ones also give
// the set chosen and the smallest file of the ten sets packed one by one; before timing, every
// set's optimal file is checked to be no longer than its greedy one. "gzip9/PICTURE" deflates the
// same BMP as gzip -9 does (zlib at level 9), the anchor of the packing speed.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "egn/codec/egn_format.h"
#include "egn/pack/egn_pack.h"

namespace {

struct PackInput {
  const BenchPicture* picture;
  int set;
  EGNparse parse;
  size_t bestOfSets;  // the auto benchmark's smallest file of the ten sets
};

// The file's length and its set, or 0 when the encoder refuses.
size_t PackedLength(const BenchPicture& picture, int set, EGNparse parse, int* chosen) {
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  if (!EGNpackParsed(picture.bmp.data(), picture.bmp.size(), set, 0, parse, &file, &fileLength))
    return 0;
  *chosen = (~file[0]) & EGN_SET_MASK;
  free(file);
  return fileLength;
}

void BenchPack(benchmark::State& state, PackInput input) {
  const BenchPicture& picture = *input.picture;
  int chosen = 0;
  size_t fileLength = 0;
  for (auto _ : state) {
    fileLength = PackedLength(picture, input.set, input.parse, &chosen);
    benchmark::DoNotOptimize(fileLength);
  }
  if (fileLength == 0) {
    state.SkipWithError("the encoder refused the picture");
    return;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(picture.bmp.size()));
  state.counters["input_bytes"] = static_cast<double>(picture.bmp.size());
  state.counters["file_bytes"] = static_cast<double>(fileLength);
  state.counters["set"] = chosen;
  if (input.bestOfSets)
    state.counters["best_of_sets_bytes"] = static_cast<double>(input.bestOfSets);
}

void BenchGzip9(benchmark::State& state, const BenchPicture* picture) {
  std::vector<unsigned char> out(compressBound(static_cast<uLong>(picture->bmp.size())));
  uLongf length = 0;
  int result = Z_OK;
  for (auto _ : state) {
    length = static_cast<uLongf>(out.size());
    result = compress2(out.data(), &length, picture->bmp.data(),
                       static_cast<uLong>(picture->bmp.size()), 9);
    benchmark::DoNotOptimize(result);
  }
  if (result != Z_OK) {
    state.SkipWithError("zlib refused the picture");
    return;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(picture->bmp.size()));
  state.counters["input_bytes"] = static_cast<double>(picture->bmp.size());
  state.counters["file_bytes"] = static_cast<double>(length);
}

// The smallest optimal file of the ten sets; 0 when the optimal parse of a set is longer than
// its greedy one, or the encoder refuses.
size_t BestOfSets(const BenchPicture& picture) {
  size_t best = SIZE_MAX;
  for (int set = 0; set < EGN_SET_COUNT; set++) {
    int chosen = 0;
    size_t optimal = PackedLength(picture, set, EGN_PARSE_OPTIMAL, &chosen);
    size_t greedy = PackedLength(picture, set, EGN_PARSE_GREEDY, &chosen);
    if (optimal == 0 || greedy == 0 || optimal > greedy) {
      fprintf(stderr, "%s, set %d: optimal %zu bytes, greedy %zu\n", picture.name.c_str(), set,
              optimal, greedy);
      return 0;
    }
    if (optimal < best) best = optimal;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<BenchPicture> pictures;
  if (int status = BenchStart(&argc, argv, 0, &pictures)) return status;
  for (const BenchPicture& picture : pictures) {
    size_t best = BestOfSets(picture);
    if (best == 0) return 1;
    const PackInput inputs[] = {
        {&picture, EGN_SET_AUTO, EGN_PARSE_GREEDY, 0},
        {&picture, EGN_SET_AUTO, EGN_PARSE_OPTIMAL, best},
        {&picture, 0, EGN_PARSE_GREEDY, 0},
    };
    const char* const suffixes[] = {"/auto", "/auto-best", "/set0-greedy"};
    for (int i = 0; i < 3; i++)
      benchmark::RegisterBenchmark(("pack/" + picture.name + suffixes[i]).c_str(), BenchPack,
                                   inputs[i]);
    benchmark::RegisterBenchmark(("gzip9/" + picture.name).c_str(), BenchGzip9, &picture);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
