// The viewer's own texts beyond ASCII (titles and filters of its dialogs), in UTF-8 and code page
// 932. Its menu is a resource, held in UTF-16 and right under every code page.
#pragma once

#include "base/native_text.h"

NATIVE_TEXT_DECLARE(OPEN_FILTER);
NATIVE_TEXT_DECLARE(OPEN_TITLE);
NATIVE_TEXT_DECLARE(SAVE_FILTER);
NATIVE_TEXT_DECLARE(SAVE_TITLE);
