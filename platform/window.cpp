// Placeholder until the window manager lands: no windows, no client surfaces.
#include "platform/gdi_internal.h"

GdiSurface* WmClientSurface(HWND) { return nullptr; }
void WmSurfaceChanged(HWND, const RECT*) {}
