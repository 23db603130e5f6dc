// The image record's and the intake's own texts beyond ASCII, in UTF-8 and code page 932.
#pragma once

#include "base/native_text.h"

NATIVE_TEXT_DECLARE(COMPATIBLE_DC_TEXT);
NATIVE_TEXT_DECLARE(DIB_SECTION_TEXT);
