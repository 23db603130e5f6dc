// What the resource compiler reads from a .rc file: menus and icons, before they are written out
// as tables.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct RcItem {
  std::string text;  // UTF-8
  unsigned id;
  unsigned flags;  // RC_ITEM_* of platform/wm/resource_table.h
  std::vector<RcItem> items;
};

struct RcMenuResource {
  std::string name;
  std::vector<RcItem> items;
};

struct RcIconResource {
  std::string name;
  int width;
  int height;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

struct RcResources {
  std::vector<RcMenuResource> menus;
  std::vector<RcIconResource> icons;
  std::vector<std::string> inputs;  // every file read, for the build's dependencies
};
