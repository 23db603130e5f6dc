// EGNexpand against the reference decoder, memcpy, LZ4 and zlib on the same pictures. Every
// benchmark counts output bytes, so scripts/bench can put any two figures of one run in a ratio.
// Names: "DECODER/PICTURE" or "DECODER/PICTURE/setN"; the all-literal stream is
// "egn/literals/set0".
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "egn/codec/egn_format.h"
#include "tests/reference/reference_expand.h"

namespace {

struct ExpandInput {
  const std::vector<unsigned char>* stream;
  const std::vector<unsigned char>* expected;
  int set;
};

// Output buffers are made and checked once, outside the timed loops.
std::vector<unsigned char> OutputBuffer(size_t size) {
  return std::vector<unsigned char>(size + EGN_SPARE_BYTES);
}

void Finish(benchmark::State& state, size_t outputBytes, size_t inputBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(outputBytes));
  state.counters["input_bytes"] = static_cast<double>(inputBytes);
  state.counters["output_bytes"] = static_cast<double>(outputBytes);
}

int CheckOutput(benchmark::State& state, int ok, const unsigned char* out,
                const std::vector<unsigned char>& expected) {
  if (ok && memcmp(out, expected.data(), expected.size()) == 0) return 1;
  state.SkipWithError("output differs from the picture");
  return 0;
}

void BenchEgn(benchmark::State& state, ExpandInput input) {
  const uint32_t size = static_cast<uint32_t>(input.expected->size());
  std::vector<unsigned char> out = OutputBuffer(size);
  for (auto _ : state) {
    int ok = EGNexpand(input.stream->data(), input.stream->size(), out.data(), size, input.set);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  if (!CheckOutput(
          state, EGNexpand(input.stream->data(), input.stream->size(), out.data(), size, input.set),
          out.data(), *input.expected))
    return;
  Finish(state, size, input.stream->size());
}

void BenchReference(benchmark::State& state, ExpandInput input) {
  const EGNparameters p = EGN_PARAMETER_SETS[input.set];
  const uint32_t size = static_cast<uint32_t>(input.expected->size());
  std::vector<unsigned char> out;
  out.reserve(static_cast<size_t>(size) + 2 * 2050);
  int ok = 0;
  for (auto _ : state) {
    ok = ReferenceExpand(*input.stream, p.offsetBits, p.minLength, size, &out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (!CheckOutput(state, ok && out.size() == size, out.data(), *input.expected)) return;
  Finish(state, size, input.stream->size());
}

void BenchMemcpy(benchmark::State& state, const BenchPicture* picture) {
  std::vector<unsigned char> out = OutputBuffer(picture->bmp.size());
  for (auto _ : state) {
    memcpy(out.data(), picture->bmp.data(), picture->bmp.size());
    benchmark::ClobberMemory();
  }
  Finish(state, picture->bmp.size(), picture->bmp.size());
}

void BenchLz4(benchmark::State& state, const BenchPicture* picture) {
  std::vector<unsigned char> out = OutputBuffer(picture->bmp.size());
  int got = 0;
  for (auto _ : state) {
    got = LZ4_decompress_safe(reinterpret_cast<const char*>(picture->lz4.data()), (char*)out.data(),
                              static_cast<int>(picture->lz4.size()),
                              static_cast<int>(picture->bmp.size()));
    benchmark::DoNotOptimize(got);
    benchmark::ClobberMemory();
  }
  if (!CheckOutput(state, got == static_cast<int>(picture->bmp.size()), out.data(), picture->bmp))
    return;
  Finish(state, picture->bmp.size(), picture->lz4.size());
}

void BenchZlib(benchmark::State& state, const BenchPicture* picture) {
  std::vector<unsigned char> out = OutputBuffer(picture->bmp.size());
  int result = Z_OK;
  uLongf got = 0;
  for (auto _ : state) {
    got = (uLongf)out.size();
    result = uncompress(out.data(), &got, picture->zlib.data(), (uLong)picture->zlib.size());
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  if (!CheckOutput(state, result == Z_OK && got == picture->bmp.size(), out.data(), picture->bmp))
    return;
  Finish(state, picture->bmp.size(), picture->zlib.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<BenchPicture> pictures;
  if (int status = BenchStart(&argc, argv, 1, &pictures)) return status;
  std::vector<unsigned char> literals;
  const BenchPicture* noise = nullptr;
  for (const BenchPicture& picture : pictures) {
    if (picture.name == "noise-24") noise = &picture;
  }
  if (noise) literals = BenchLiteralStream(noise->bmp);
  for (const BenchPicture& picture : pictures) {
    const std::string& name = picture.name;
    for (int i = 0; i < BENCH_SET_COUNT; i++) {
      ExpandInput input = {&picture.egn[i], &picture.bmp, BENCH_SETS[i]};
      std::string suffix = name + "/set" + std::to_string(BENCH_SETS[i]);
      benchmark::RegisterBenchmark(("egn/" + suffix).c_str(), BenchEgn, input);
      benchmark::RegisterBenchmark(("reference/" + suffix).c_str(), BenchReference, input);
    }
    benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), BenchMemcpy, &picture);
    benchmark::RegisterBenchmark(("lz4hc/" + name).c_str(), BenchLz4, &picture);
    benchmark::RegisterBenchmark(("zlib/" + name).c_str(), BenchZlib, &picture);
  }
  if (noise) {
    // Any set: a stream of literals means the same in all of them.
    ExpandInput input = {&literals, &noise->bmp, 0};
    benchmark::RegisterBenchmark("egn/literals/set0", BenchEgn, input);
    benchmark::RegisterBenchmark("reference/literals/set0", BenchReference, input);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
