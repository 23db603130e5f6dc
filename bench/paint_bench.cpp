// The cost of a step in the viewer on the headless host: loading a 4000 x 3000 24-bit picture,
// and loading it and painting it shrunk into the 640 x 480 client area, as the default fit mode
// does. Both run in one program, so their ratio is what painting adds to a step.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "egn/egn_load.h"
#include "egn/pack/egn_pack.h"
#include "ui/main_window.h"
#include "ui/paint.h"

namespace {

enum { PICTURE_WIDTH = 4000, PICTURE_HEIGHT = 3000 };

// A photo-like picture: smooth gradients with a little noise, so packing finds some matches.
std::vector<unsigned char> PictureBmp() {
  const size_t stride = (PICTURE_WIDTH * 3 + 3) / 4 * 4;
  const size_t pixelBytes = stride * PICTURE_HEIGHT;
  std::vector<unsigned char> bmp(54 + pixelBytes, 0);
  auto put32 = [&bmp](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bmp[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, PICTURE_WIDTH);
  put32(22, PICTURE_HEIGHT);
  bmp[26] = 1;
  bmp[28] = 24;
  uint32_t noise = 1;
  for (size_t y = 0; y < PICTURE_HEIGHT; ++y) {
    unsigned char* row = bmp.data() + 54 + y * stride;
    for (size_t x = 0; x < PICTURE_WIDTH; ++x) {
      noise = noise * 1103515245u + 12345u;
      unsigned jitter = (noise >> 16) & 7;
      row[3 * x] = static_cast<unsigned char>(x * 255 / PICTURE_WIDTH + jitter);
      row[3 * x + 1] = static_cast<unsigned char>(y * 255 / PICTURE_HEIGHT + jitter);
      row[3 * x + 2] = static_cast<unsigned char>((x + y) / 32 + jitter);
    }
  }
  return bmp;
}

// The viewer's window and the picture's EGN file, made once for all benchmarks.
struct PaintBench {
  HWND hwnd = nullptr;
  std::string path;
};

PaintBench* Setup() {
  static PaintBench bench;
  if (bench.hwnd != nullptr) return &bench;
  std::vector<unsigned char> bmp = PictureBmp();
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  if (!EGNpack(bmp.data(), bmp.size(), 0, 0, &file, &fileLength)) return nullptr;
  char folder[] = "/tmp/morvane-paint-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return nullptr;
  bench.path = std::string(folder) + "/picture.EGN";
  FILE* out = fopen(bench.path.c_str(), "wb");
  int written = out != nullptr && fwrite(file, 1, fileLength, out) == fileLength;
  if (out != nullptr && fclose(out) != 0) written = 0;
  free(file);
  if (!written) return nullptr;
  bench.hwnd = CreateMainWindow(nullptr, nullptr, SW_SHOWNORMAL);
  return bench.hwnd != nullptr ? &bench : nullptr;
}

void Teardown() {
  PaintBench* bench = Setup();
  if (bench == nullptr) return;
  ZBfree(bench->hwnd, &currentImage);
  unlink(bench->path.c_str());
  rmdir(bench->path.substr(0, bench->path.rfind('/')).c_str());
}

void BM_Load(benchmark::State& state) {
  PaintBench* bench = Setup();
  if (bench == nullptr) {
    state.SkipWithError("cannot make the picture or the window");
    return;
  }
  for (auto _ : state) {
    if (!EGNload(bench->hwnd, &currentImage, bench->path.c_str(), 1)) {
      state.SkipWithError("the picture did not load");
      return;
    }
  }
}

void BM_LoadAndPaintShrunk(benchmark::State& state) {
  PaintBench* bench = Setup();
  if (bench == nullptr) {
    state.SkipWithError("cannot make the picture or the window");
    return;
  }
  fitMode = FIT_SHRINK;
  for (auto _ : state) {
    if (!EGNload(bench->hwnd, &currentImage, bench->path.c_str(), 1)) {
      state.SkipWithError("the picture did not load");
      return;
    }
    PaintImage(bench->hwnd, &currentImage);
  }
  if (lastDrawnWidth != 640 || lastDrawnHeight != 480)
    state.SkipWithError("not drawn at 640 x 480");
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndPaintShrunk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Teardown();
  return 0;
}
