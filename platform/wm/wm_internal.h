// What the window manager's files share with each other and with the headless host: the records
// behind window, class and menu handles, and the routines one file offers the others.
#pragma once

#include "platform/gdi/gdi_internal.h"
#include "platform/win32.h"

struct WmClass {
  WmClass* next;
  ATOM atom;
  WNDCLASSA wc;  // lpszClassName and lpszMenuName point at this record's own copies
};

// A top-level window. Handles are numbers that are never reused, so a destroyed window's handle
// stays invalid instead of naming a later window.
struct WmWindow {
  WmWindow* next;
  HWND handle;
  const WmClass* windowClass;
  DWORD style;
  int x, y, width, height;  // the outer rectangle, screen coordinates
  GdiSurface surface;       // the client area; its size is the client size
  char* title;
  HMENU menu;
  int hostMenuBarHeight;  // 0: the layer's estimate
  int hostFrameKnown;     // 1: the host's window manager draws hostFrame around the window
  RECT hostFrame;         // the widths of its left, top (caption included), right and bottom
  RECT update;            // client coordinates; empty when right <= left
  int updateErase;
  int visible;
  int sizeSent;
  int acceptFiles;
  int destroying;
  int announced;  // the host was told of its creation
};

// Windows (window.cpp).
WmWindow* WmFindWindow(HWND hwnd);
WmWindow* WmFirstWindow(void);
LRESULT WmCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WmDestroyAllWindows(void);
// Makes hwnd the active window (active 1), or no window active when it was hwnd (0).
void WmSetActiveWindow(HWND hwnd, int active);
// DefWindowProcA's WM_SETTEXT.
LRESULT WmStoreTitle(HWND hwnd, const char* text);

// Classes (window_class.cpp).
// A name below 0x10000 is a number (MAKEINTATOM, MAKEINTRESOURCEA), not a pointer.
int WmIsIntegerName(LPCSTR name);
const WmClass* WmFindClass(LPCSTR name);
void WmUnregisterAllClasses(void);

// Frame geometry (frame.cpp).
// The outer size a client size needs, and the client size an outer size gives, with the window's
// own style and menu bar.
void WmOuterFromClient(const WmWindow* window, int clientWidth, int clientHeight, int* width,
                       int* height);
void WmClientFromOuter(const WmWindow* window, int width, int height, int* clientWidth,
                       int* clientHeight);
// Bounds an outer size by the window's tracking sizes, as Win32 bounds what SetWindowPos and
// CreateWindowEx ask for.
void WmTrackSize(const WmWindow* window, int* width, int* height);
// Gives the window this outer size: client surface, WM_SIZE, repainting. Returns 0 (nothing
// changed) when the client surface cannot be allocated.
int WmResizeWindow(WmWindow* window, int width, int height, int tellHost);
// The same, also when the outer size stays: the client area follows a new style or menu.
int WmApplyFrame(WmWindow* window, int width, int height, int tellHost);
// Sends WM_SIZE with the client size (the window may be gone afterwards).
void WmSendSize(WmWindow* window);
// Allocates surface pixels for a client of this size (limited to what a window can hold);
// 0 when out of memory.
int WmAllocSurface(GdiSurface* surface, int clientWidth, int clientHeight);
// The client surface of a window, or null for no window.
GdiSurface* WmClientSurface(HWND hwnd);
// The surface's pixels in rect have been drawn: the host may show them.
void WmSurfaceChanged(HWND hwnd, const RECT* rect);

// Painting (window_paint.cpp).
void WmInvalidate(WmWindow* window, const RECT* rect, int erase);
int WmNeedsPaint(const WmWindow* window);
// Sends WM_PAINT. Returns 0 when the procedure left the update region as it was (it does not
// validate), so that a loop that paints until nothing is left can stop instead of spinning.
int WmDispatchPaint(HWND hwnd);

// The queue (message_queue.cpp).
int WmPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
// The next message, as GetMessageA takes it: posted messages, then WM_QUIT (only when takeQuit),
// then a synthesised WM_PAINT. Returns 0 when there is none.
int WmTakeMessage(MSG* msg, int takeQuit);
int WmQuitPending(int* exitCode);
// Drops the messages posted to a window that is going away.
void WmDiscardMessages(HWND hwnd);
void WmResetQueue(void);

// Input state (input.cpp).
void WmResetInput(void);

// Menus (menu.cpp).
HMENU WmLoadMenu(LPCSTR name);
void WmDestroyMenu(HMENU menu);
void WmAttachMenu(HMENU menu, HWND owner);
// The lines a menu bar this wide needs: its items wrap onto more lines when they do not fit.
int WmMenuBarLines(HMENU menu, int barWidth);
// Where an item of a menu bar this wide sits: its line (from 0), its left edge on that line and
// its width. Returns 0 when the menu has no item at position.
struct WmMenuBarSpot {
  int line, x, width;
};
int WmMenuBarPlace(HMENU menu, int barWidth, int position, WmMenuBarSpot* spot);
// The width of the bar item at position as the host shows it (0: the layer's estimate).
void WmMenuSetBarItemWidth(HMENU menu, int position, int width);
// 1 checked, 0 unchecked, -1 when the menu holds no command item with this id.
int WmMenuCommandState(HMENU menu, UINT id);

// Shell drag and drop (drop.cpp).
HDROP WmCreateDrop(const char* const* paths, int count);
void WmFreeAllDrops(void);

// Resources (resources.cpp): a menu template by name (a string or MAKEINTRESOURCEA number).
struct RcMenu;
const RcMenu* WmFindMenuResource(LPCSTR name);
