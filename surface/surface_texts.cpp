// The intake's texts beyond ASCII, written once: the build makes the code page 932 form from them.
#include "surface/surface_texts.h"

NATIVE_TEXT_DEFINE(COMPATIBLE_DC_TEXT, "内部エラーです（CreateCompatibleDC in ZBmake2）");
NATIVE_TEXT_DEFINE(DIB_SECTION_TEXT, "内部エラーです（CreateDIBSection in ZBmake2）");
