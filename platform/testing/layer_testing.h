// Hooks of the Win32 layer for tests: what the real system would only show from outside.
#pragma once

#include "platform/win32.h"

// The DCs, bitmaps and palettes alive now; stock objects are not counted.
int PlatformLiveGdiObjects(void);
// Switches the ANSI code page the kernel calls report: 65001 (UTF-8, the default) or 932.
// Any other value leaves the code page as it is.
void PlatformSetCodePage(UINT codePage);
