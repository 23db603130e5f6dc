// Menus: built from a menu template of the resources, check marks, the menu-bar layout, and the
// walk a host uses to build its own menu bar.
#include <stdlib.h>
#include <string.h>

#include "platform/host/host.h"
#include "platform/wm/resource_table.h"
#include "platform/wm/wm_internal.h"

enum {
  // The menu-bar item width estimate: the text's bytes and the item's margins.
  MENU_CHAR_WIDTH = 7,
  MENU_ITEM_MARGIN = 16,
};

struct MenuItem {
  char* text;
  int barWidth;  // on the menu bar, as the host measured it; 0: the layer's estimate
  UINT id;
  int separator;
  int checked;
  HMENU popup;
};

struct HMENU__ {
  HWND owner;  // the window whose menu bar this is part of, for telling the host of changes
  int count;
  MenuItem* items;
};

static HMENU BuildMenu(const RcMenuItem* templates, int count);

// Returns 0 when memory ran out; what was allocated is the item's and WmDestroyMenu frees it.
static int FillItem(MenuItem* item, const RcMenuItem* from) {
  size_t size = strlen(from->text) + 1;
  item->text = static_cast<char*>(malloc(size));
  if (item->text == nullptr) return 0;
  memcpy(item->text, from->text, size);
  item->id = from->id;
  item->separator = (from->flags & RC_ITEM_SEPARATOR) != 0;
  item->checked = (from->flags & RC_ITEM_CHECKED) != 0;
  if (from->flags & RC_ITEM_POPUP) {
    item->popup = BuildMenu(from->items, from->itemCount);
    if (item->popup == nullptr) return 0;
  }
  return 1;
}

static HMENU BuildMenu(const RcMenuItem* templates, int count) {
  HMENU menu = static_cast<HMENU>(calloc(1, sizeof(HMENU__)));
  if (menu == nullptr) return nullptr;
  if (count > 0)
    menu->items = static_cast<MenuItem*>(calloc(static_cast<size_t>(count), sizeof(MenuItem)));
  if (count > 0 && menu->items == nullptr) {
    free(menu);
    return nullptr;
  }
  for (int i = 0; i < count; i++) {
    menu->count = i + 1;
    if (!FillItem(&menu->items[i], &templates[i])) {
      WmDestroyMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

HMENU WmLoadMenu(LPCSTR name) {
  const RcMenu* resource = WmFindMenuResource(name);
  return resource != nullptr ? BuildMenu(resource->items, resource->itemCount) : nullptr;
}

void WmDestroyMenu(HMENU menu) {
  if (menu == nullptr) return;
  for (int i = 0; i < menu->count; i++) {
    free(menu->items[i].text);
    WmDestroyMenu(menu->items[i].popup);
  }
  free(menu->items);
  free(menu);
}

void WmAttachMenu(HMENU menu, HWND owner) {
  if (menu == nullptr) return;
  menu->owner = owner;
  for (int i = 0; i < menu->count; i++) WmAttachMenu(menu->items[i].popup, owner);
}

static int BarItemWidth(const MenuItem* item) {
  if (item->barWidth > 0) return item->barWidth;
  return static_cast<int>(strlen(item->text)) * MENU_CHAR_WIDTH + MENU_ITEM_MARGIN;
}

int WmMenuBarPlace(HMENU menu, int barWidth, int position, WmMenuBarSpot* spot) {
  if (menu == nullptr || position < 0 || position >= menu->count) return 0;
  spot->line = 0;
  spot->x = 0;
  for (int i = 0; i <= position; i++) {
    if (i > 0) spot->x += spot->width;
    spot->width = BarItemWidth(&menu->items[i]);
    // An item that does not fit starts a new line, unless it is alone on its line.
    if (spot->x > 0 && spot->x + spot->width > barWidth) {
      spot->line++;
      spot->x = 0;
    }
  }
  return 1;
}

int WmMenuBarLines(HMENU menu, int barWidth) {
  WmMenuBarSpot last;
  if (menu == nullptr || !WmMenuBarPlace(menu, barWidth, menu->count - 1, &last)) return 0;
  return last.line + 1;
}

void WmMenuSetBarItemWidth(HMENU menu, int position, int width) {
  if (menu != nullptr && position >= 0 && position < menu->count && width >= 0)
    menu->items[position].barWidth = width;
}

int WINAPI GetMenuItemCount(HMENU menu) { return menu != nullptr ? menu->count : -1; }

// The command item with this id, searched through the popups as MF_BYCOMMAND does.
static MenuItem* FindCommand(HMENU menu, UINT id) {
  if (menu == nullptr) return nullptr;
  for (int i = 0; i < menu->count; i++) {
    MenuItem* item = &menu->items[i];
    if (item->popup != nullptr) {
      MenuItem* found = FindCommand(item->popup, id);
      if (found != nullptr) return found;
    } else if (!item->separator && item->id == id) {
      return item;
    }
  }
  return nullptr;
}

int WmMenuCommandState(HMENU menu, UINT id) {
  const MenuItem* item = FindCommand(menu, id);
  return item != nullptr ? item->checked : -1;
}

HMENU WINAPI GetMenu(HWND hwnd) {
  const WmWindow* window = WmFindWindow(hwnd);
  return window != nullptr ? window->menu : nullptr;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  if (menu == nullptr || position < 0 || position >= menu->count) return nullptr;
  return menu->items[position].popup;
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* target = nullptr;
  if (check & MF_BYPOSITION) {
    if (menu != nullptr && item < static_cast<UINT>(menu->count)) target = &menu->items[item];
  } else {
    target = FindCommand(menu, item);
  }
  if (target == nullptr) return static_cast<DWORD>(-1);
  DWORD previous = target->checked ? MF_CHECKED : MF_UNCHECKED;
  int checked = (check & MF_CHECKED) != 0;
  if (checked != target->checked) {
    target->checked = checked;
    if (menu->owner != nullptr) HostWindowMenuChanged(menu->owner);
  }
  return previous;
}

int WmMenuGetItem(HMENU menu, int position, WmMenuEntry* entry) {
  if (menu == nullptr || entry == nullptr || position < 0 || position >= menu->count) return 0;
  const MenuItem* item = &menu->items[position];
  entry->text = item->text;
  entry->id = item->popup != nullptr ? 0 : item->id;
  entry->separator = item->separator;
  entry->checked = item->checked;
  entry->popup = item->popup;
  return 1;
}

// The menu a window had stays the caller's to set again or destroy, as on Windows.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return FALSE;
  if (window->menu == menu) return TRUE;
  WmAttachMenu(window->menu, nullptr);
  window->menu = menu;
  WmAttachMenu(menu, hwnd);
  HostWindowMenuChanged(hwnd);
  // The outer size stays; the client area gains or loses the menu bar's height.
  return WmApplyFrame(window, window->width, window->height, 1) ? TRUE : FALSE;
}

// A menu that a window still shows belongs to the window, which destroys it.
BOOL WINAPI DestroyMenu(HMENU menu) {
  if (menu == nullptr || menu->owner != nullptr) return FALSE;
  WmDestroyMenu(menu);
  return TRUE;
}
