// Surface DCs for the GDI tests, beside the DIB sections of tests/support/dib_section.h.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/win32.h"
#include "tests/support/dib_section.h"

// A window-less surface of width x height, filled with fill, and a surface DC drawing onto it.
struct TestSurface {
  std::vector<uint32_t> pixels;
  GdiSurface surface;
  HDC dc;
};
void SurfaceOpen(TestSurface* target, int32_t width, int32_t height, uint32_t fill);
void SurfaceClose(TestSurface* target);
uint32_t SurfacePixel(const TestSurface* target, int32_t x, int32_t y);

// The scene of a GDI test: a surface or a DIB section made for one scope and deleted at its end,
// also when an assertion leaves the test early.
struct ScopedSurface : TestSurface {
  ScopedSurface(int32_t width, int32_t height, uint32_t fill) {
    SurfaceOpen(this, width, height, fill);
  }
  ~ScopedSurface() { SurfaceClose(this); }
  ScopedSurface(const ScopedSurface&) = delete;
  ScopedSurface& operator=(const ScopedSurface&) = delete;
};

struct ScopedDib : TestDib {
  explicit ScopedDib(const TestBitmapInfo& info) { opened = DibOpen(this, &info); }
  ~ScopedDib() { DibClose(this); }
  ScopedDib(const ScopedDib&) = delete;
  ScopedDib& operator=(const ScopedDib&) = delete;
  int opened;  // 1 when the DC and the DIB section were made and the section selected
};
