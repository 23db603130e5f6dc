// The headless display host's test API: input as a user would give it, the answers of file
// dialogs, and what the windows show. Everything runs on the calling thread; nothing blocks.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/win32.h"

// Dispatches every pending message, those they post and the WM_PAINTs the queue synthesises,
// until nothing is left. A pending WM_QUIT is not taken: it stays for GetMessageA (see
// HeadlessQuitPosted).
void HeadlessPump(void);
// 1 when PostQuitMessage was called and its WM_QUIT not yet taken; *exitCode gets its code.
int HeadlessQuitPosted(int* exitCode);

// A press of the left (rightButton 0) or right button at client (0, 0) at time timeMs and its
// release, queued. The press is WM_xBUTTONDOWN, or WM_xBUTTONDBLCLK when the class has
// CS_DBLCLKS and the previous press of that button was within 500 ms (a third press is a plain
// press again). A press on a window that is not the active one is first WM_MOUSEACTIVATE.
void HeadlessMouseButton(HWND hwnd, int rightButton, uint32_t timeMs);
// Another program's window became the active one (active 0), or this one did (1).
void HeadlessActivate(HWND hwnd, int active);
// The wheel turned by delta (WHEEL_DELTA a notch; positive away from the user) with the cursor
// at client (0, 0): WM_MOUSEWHEEL queued.
void HeadlessMouseWheel(HWND hwnd, int delta);
// WM_KEYDOWN `repeats` times (the first a press, the others auto-repeat), then WM_KEYUP, queued.
void HeadlessKey(HWND hwnd, UINT virtualKey, int repeats);
// WM_DROPFILES with these paths in this order, queued (when the window accepts files).
void HeadlessDropFiles(HWND hwnd, const std::vector<std::string>& paths);
// As if the user chose the menu item with this command: WM_COMMAND queued. Returns 0 (nothing
// queued) when the window's menu has no such command item.
int HeadlessMenuCommand(HWND hwnd, UINT command);
// The close box: WM_CLOSE queued.
void HeadlessCloseWindow(HWND hwnd);
// The user drags the frame to this outer size: WM_SIZE is sent at once, repainting is queued.
void HeadlessResizeWindow(HWND hwnd, int width, int height);

// The next file dialog answers with path, as if the user typed or chose it; nullptr = Cancel.
// Answers are used in the order queued; a dialog with no answer queued is cancelled.
void HeadlessQueueDialogAnswer(const char* path);
// One file dialog as the system called it.
struct HeadlessDialogCall {
  int save;
  DWORD structSize;
  std::string title;
  std::string filter;  // with its NULs, up to and including the final empty string's
  std::string initialFile;
  std::string defExt;
  DWORD flags;
  HWND owner;
  int answered;           // 0: cancelled
  std::string answer;     // the path the host answered, before the layer's rules
  int overwritePrompted;  // OFN_OVERWRITEPROMPT asked about an existing file (answered yes)
};
// The dialog calls since the last take (or reset), oldest first.
std::vector<HeadlessDialogCall> HeadlessTakeDialogCalls(void);

// 0x00RRGGBB of the client surface at (x, y); 0xFFFFFFFF outside it or for no window.
uint32_t HeadlessClientPixel(HWND hwnd, int x, int y);
// The oldest window still alive, or null.
HWND HeadlessMainWindow(void);
// The check state of the menu item with this command in the window's menu: 1 checked,
// 0 unchecked, -1 no such item.
int HeadlessMenuItemChecked(HWND hwnd, UINT command);

// A fresh start between tests: destroys all windows (their procedures see WM_DESTROY and
// WM_NCDESTROY), unregisters all classes, empties the queue (WM_QUIT included), the key and
// click state, the dialog script and the recorded dialog calls.
void HeadlessReset(void);
