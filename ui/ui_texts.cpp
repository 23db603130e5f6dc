// The viewer's texts beyond ASCII, written once: the build makes the code page 932 form from them.
#include "ui/ui_texts.h"

NATIVE_TEXT_DEFINE(OPEN_FILTER, "EGN file (*.EGN)\0*.EGN\0すべてのファイル\0*.*\0");
NATIVE_TEXT_DEFINE(OPEN_TITLE, "ファイルを読み込む");
NATIVE_TEXT_DEFINE(SAVE_FILTER, "BMP file\0*.BMP\0すべてのファイル\0*.*\0");
NATIVE_TEXT_DEFINE(SAVE_TITLE, "ファイルにセーブ");
