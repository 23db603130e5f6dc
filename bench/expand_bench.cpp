// EGNexpand against the naive decoder, memcpy, LZ4 and zlib on the same pictures. Every
// benchmark counts output bytes, so scripts/bench can put any two figures of one run in a ratio.
// Names: "DECODER/PICTURE" or "DECODER/PICTURE/setN", for the benchmarked sets and the set that
// packing with EGN_SET_AUTO chooses (the counter auto_set names it); the all-literal stream is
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

namespace {

// One stream and the picture it must restore. Benchmarks receive it by value, but the two pointers
// lead to vectors owned by main, which must neither move nor change until the benchmarks have run.
struct ExpandInput {
  const std::vector<unsigned char>* stream;
  const std::vector<unsigned char>* expected;
  int set;
  int autoSet;
};

// Output buffers are made and checked once, outside the timed loops.
std::vector<unsigned char> OutputBuffer(size_t size) {
  // The spare bytes give a decoder room to finish a copy that runs past the picture's end;
  // NaiveExpand counts on them.
  return std::vector<unsigned char>(size + EGN_SPARE_BYTES);
}

// Call it after the timed loop, when iterations() is the full count. The rate is based on output
// bytes, so decoders with differently sized inputs stay comparable.
void Finish(benchmark::State& state, size_t outputBytes, size_t inputBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(outputBytes));
  state.counters["input_bytes"] = static_cast<double>(inputBytes);
  state.counters["output_bytes"] = static_cast<double>(outputBytes);
}

int CheckOutput(benchmark::State& state, int ok, const unsigned char* out,
                const std::vector<unsigned char>& expected) {
  // Only the picture's own bytes are compared; whatever a decoder left in the spare bytes does not
  // count. A failed decoder's output is not looked at.
  if (ok && memcmp(out, expected.data(), expected.size()) == 0) return 1;
  state.SkipWithError("output differs from the picture");
  return 0;
}

void BenchEgn(benchmark::State& state, ExpandInput input) {
  const uint32_t size = static_cast<uint32_t>(input.expected->size());
  std::vector<unsigned char> out = OutputBuffer(size);
  for (auto _ : state) {
    int ok = EGNexpand(input.stream->data(), input.stream->size(), out.data(), size, input.set);
    // Together with ClobberMemory this makes the compiler treat the result and the written buffer
    // as used, so it cannot drop the work being timed.
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  // One more run outside the timing, because ok lives only inside the loop. A mismatch marks the
  // benchmark as failed, and no figures are set for it.
  if (!CheckOutput(
          state, EGNexpand(input.stream->data(), input.stream->size(), out.data(), size, input.set),
          out.data(), *input.expected))
    return;
  Finish(state, size, input.stream->size());
  state.counters["auto_set"] = input.autoSet;
}

// The decoder anyone would write first from the format's description: one flag bit and one byte
// at a time, with only the checks that keep it inside its buffers. The anchor of EGNexpand's speed.
int NaiveExpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
                int set) {
  const unsigned offsetBits = static_cast<unsigned>(EGN_PARAMETER_SETS[set].offsetBits);
  const size_t minLength = static_cast<size_t>(EGN_PARAMETER_SETS[set].minLength);
  size_t in = 0;
  size_t out = 0;
  unsigned flags = 0;
  int flagBits = 0;
  // Here in never exceeds srcLength and out is below size. Running out of input before size bytes
  // are written returns 0; input left over once they are written is ignored.
  while (out < size) {
    // A flag byte serves eight items, highest bit first, and the next one is read only when
    // another item is needed. E0 therefore announces three literals, then copies.
    if (flagBits == 0) {
      if (in >= srcLength) return 0;
      flags = src[in++];
      flagBits = 8;
    }
    int literal = flags & 0x80;
    flags <<= 1;
    flagBits--;
    if (literal) {
      if (in >= srcLength) return 0;
      dst[out++] = src[in++];
      continue;
    }
    // Written as a subtraction, which cannot wrap because in is at most srcLength.
    if (srcLength - in < 2) return 0;
    unsigned word = static_cast<unsigned>(src[in]) << 8 | src[in + 1];
    in += 2;
    // The low offsetBits bits are the distance back, the rest the length above the minimum. With
    // 12 offset bits and a minimum of 3, for example, the word 2005 (hex) means 5 bytes from 5
    // back.
    size_t offset = word & ((1u << offsetBits) - 1);
    size_t length = (word >> offsetBits) + minLength;
    // The last copy may run past size, but no further than the spare bytes. The subtraction cannot
    // go below zero, since out is still under size here.
    if (length > size + EGN_SPARE_BYTES - out) length = size + EGN_SPARE_BYTES - out;
    // Must go byte by byte, upwards: source and target may overlap, and offset 1 with length 5
    // repeats the last byte five times. A distance reaching back before the start of the output
    // reads as zero.
    for (size_t k = 0; k < length; k++, out++) dst[out] = out >= offset ? dst[out - offset] : 0;
  }
  return 1;
}

void BenchNaive(benchmark::State& state, ExpandInput input) {
  const uint32_t size = static_cast<uint32_t>(input.expected->size());
  std::vector<unsigned char> out = OutputBuffer(size);
  // Declared outside the loop so that the last timed run can be checked without decoding again.
  int ok = 0;
  for (auto _ : state) {
    ok = NaiveExpand(input.stream->data(), input.stream->size(), out.data(), size, input.set);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  if (!CheckOutput(state, ok, out.data(), *input.expected)) return;
  Finish(state, size, input.stream->size());
  state.counters["auto_set"] = input.autoSet;
}

// The yardstick for plain memory speed: input and output lengths are the same, and there is no
// decoding result to check.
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
    // Returns the number of bytes written, or a negative value for a malformed block, so the one
    // comparison below catches both failure and a short result. The capacity given is the
    // picture's exact size, without the spare bytes.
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
    // uncompress reads the room from got and overwrites it with the length written, so it is set
    // anew for each run.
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
  // Nothing may resize pictures after this: the benchmarks registered below keep pointers to its
  // elements and to their vectors.
  if (int status = BenchStart(&argc, argv, 1, &pictures)) return status;
  std::vector<unsigned char> literals;
  // The literal stream is made from the picture "noise-24" alone. In a folder without it, the two
  // literal benchmarks are left out.
  const BenchPicture* noise = nullptr;
  for (const BenchPicture& picture : pictures) {
    if (picture.name == "noise-24") noise = &picture;
  }
  if (noise) literals = BenchLiteralStream(noise->bmp);
  // By reference, because &picture is handed to the benchmarks; the address of a loop copy would
  // be stale by the time they run.
  for (const BenchPicture& picture : pictures) {
    const std::string& name = picture.name;
    std::vector<ExpandInput> inputs;
    for (int i = 0; i < BENCH_SET_COUNT; i++)
      inputs.push_back({&picture.egn[i], &picture.bmp, BENCH_SETS[i], picture.autoSet});
    // Filled only when the automatic choice is none of BENCH_SETS, so no set is registered twice
    // for a picture.
    if (!picture.egnAuto.empty())
      inputs.push_back({&picture.egnAuto, &picture.bmp, picture.autoSet, picture.autoSet});
    for (const ExpandInput& input : inputs) {
      std::string suffix = name + "/set" + std::to_string(input.set);
      benchmark::RegisterBenchmark(("egn/" + suffix).c_str(), BenchEgn, input);
      benchmark::RegisterBenchmark(("naive/" + suffix).c_str(), BenchNaive, input);
    }
    benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), BenchMemcpy, &picture);
    benchmark::RegisterBenchmark(("lz4hc/" + name).c_str(), BenchLz4, &picture);
    benchmark::RegisterBenchmark(("zlib/" + name).c_str(), BenchZlib, &picture);
  }
  if (noise) {
    // Any set: a stream of literals means the same in all of them.
    ExpandInput input = {&literals, &noise->bmp, 0, -1};
    // The -1 in input shows up as the counter auto_set, telling that no automatic choice belongs
    // to this stream.
    benchmark::RegisterBenchmark("egn/literals/set0", BenchEgn, input);
    benchmark::RegisterBenchmark("naive/literals/set0", BenchNaive, input);
  }
  // Registration only stored the benchmarks; they run here, while pictures and literals are still
  // alive.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
