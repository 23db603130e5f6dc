// Surface DCs for the GDI tests.
#include "tests/platform/dib_fixture.h"

#include <string.h>

void SurfaceOpen(TestSurface* target, int32_t width, int32_t height, uint32_t fill) {
  target->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  target->surface.width = width;
  target->surface.height = height;
  target->surface.pixels = target->pixels.data();
  target->surface.drawn = nullptr;
  target->dc = GdiCreateSurfaceDC(nullptr, &target->surface);
}

void SurfaceClose(TestSurface* target) { GdiDeleteSurfaceDC(nullptr, target->dc); }

uint32_t SurfacePixel(const TestSurface* target, int32_t x, int32_t y) {
  return target->pixels[static_cast<size_t>(y) * static_cast<size_t>(target->surface.width) +
                        static_cast<size_t>(x)];
}
