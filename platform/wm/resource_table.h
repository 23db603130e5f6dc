// The tables the layer's resource compiler generates from a .rc file, and their registration:
// each generated file registers its tables when the program starts, as a module's resources.
#pragma once

#include <stdint.h>

enum {
  RC_ITEM_POPUP = 1,
  RC_ITEM_SEPARATOR = 2,
  RC_ITEM_CHECKED = 4,
};

struct RcMenuItem {
  const char* text;         // the .rc text, UTF-8; "" for a separator
  unsigned id;              // the command; 0 for popups and separators
  unsigned flags;           // RC_ITEM_*
  const RcMenuItem* items;  // a popup's items
  int itemCount;
};

struct RcMenu {
  const char* name;  // the .rc name; a number N is named "#N"
  const RcMenuItem* items;
  int itemCount;
};

struct RcIcon {
  const char* name;
  int width;
  int height;
  const uint32_t* pixels;  // 0xAARRGGBB, top row first
};

struct RcModule {
  const RcMenu* menus;
  int menuCount;
  const RcIcon* icons;
  int iconCount;
};

// Makes the module's resources visible to LoadIconA and the class menus. Returns 1, or 0 when
// too many modules are registered.
int RcRegisterModule(const RcModule* module);
