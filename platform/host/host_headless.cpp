// The headless display host: no display and no input of its own. Tests drive it through
// headless.h; file dialogs answer from a script; message boxes are in headless_messages.cpp.
#include <stdlib.h>
#include <string.h>

#include <deque>

#include "platform/host/host.h"
#include "platform/testing/headless.h"
#include "platform/wm/wm_internal.h"

// Implements the host calls the window layer makes, mostly as no-ops with fixed results, and the
// Headless calls that tests use to feed input and read back state. Input goes through the WmInput
// functions, and HeadlessPump then takes the queued messages and dispatches them. File dialogs run
// on two shared containers: HeadlessQueueDialogAnswer fills the script, HostFileDialog uses up one
// answer per call and records the call, and HeadlessTakeDialogCalls hands the records over.
// Answers must be queued before the code that opens the dialog runs, since a dialog never waits
// for one.
struct DialogAnswer {
  int cancel;
  std::string path;
};

static std::deque<DialogAnswer> dialogScript;
static std::vector<HeadlessDialogCall> dialogCalls;

int HostInit(int*, char***) { return 1; }
void HostStart(void) {}
void HostWindowCreated(HWND) {}
void HostWindowDestroyed(HWND) {}
void HostWindowShown(HWND, int) {}
void HostWindowGeometryChanged(HWND) {}
void HostWindowTitleChanged(HWND, const char*) {}
void HostActivateWindow(HWND) {}
void HostWindowMenuChanged(HWND) {}
void HostSurfaceChanged(HWND, const RECT*) {}

// The screen of the virtual displays the desktop and Windows checks run on.
void HostScreenSize(int* width, int* height) {
  *width = 1280;
  *height = 1024;
}

// The work area is the whole screen, so its numbers must stay in step with HostScreenSize.
void HostWorkArea(RECT* area) { *area = {0, 0, 1280, 1024}; }

// Nothing will ever arrive: the queue holds all there is.
int HostWaitForInput(void) { return 0; }

static std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The filter list up to and including the terminator of its final empty string.
static std::string FilterList(const char* filter) {
  // The list must end in two NULs, as nothing else stops the loop. For "A\0*\0\0" it stops at
  // length 3, and length + 2 keeps all five characters, both final NULs included.
  if (filter == nullptr) return "";
  size_t length = 0;
  while (filter[length] != '\0' || filter[length + 1] != '\0') length++;
  return std::string(filter, length + 2);
}

// The path returned is a malloc block to which the host keeps no pointer; null means cancelled, or
// that the allocation failed.
char* HostFileDialog(const HostFileRequest* request) {
  HeadlessDialogCall call = {request->save,
                             request->structSize,
                             Text(request->title),
                             FilterList(request->filter),
                             Text(request->initialFile),
                             Text(request->defExt),
                             request->flags,
                             request->owner,
                             0,
                             "",
                             0};
  char* chosen = nullptr;
  if (!dialogScript.empty()) {
    DialogAnswer answer = dialogScript.front();
    dialogScript.pop_front();
    if (!answer.cancel) {
      chosen = static_cast<char*>(malloc(answer.path.size() + 1));
      if (chosen != nullptr) memcpy(chosen, answer.path.c_str(), answer.path.size() + 1);
      call.answered = chosen != nullptr;
      call.answer = answer.path;
    }
  }
  // Cancelled dialogs are recorded too. The record must be last in the list when this returns,
  // because HostConfirmOverwrite marks the last one.
  dialogCalls.push_back(call);
  return chosen;
}

int HostConfirmOverwrite(HWND, const char*, const char*) {
  if (!dialogCalls.empty()) dialogCalls.back().overwritePrompted = 1;
  return 1;
}

void HeadlessPump(void) {
  MSG msg;
  while (WmTakeMessage(&msg, 0)) {
    if (msg.message == WM_PAINT) {
      // A zero result ends the pump at once, leaving whatever is still pending in the queue.
      if (!WmDispatchPaint(msg.hwnd)) return;
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

int HeadlessQuitPosted(int* exitCode) { return WmQuitPending(exitCode); }

void HeadlessMouseButton(HWND hwnd, int rightButton, uint32_t timeMs) {
  WmInputMouseButton(hwnd, rightButton, 1, 0, 0, timeMs);
  WmInputMouseButton(hwnd, rightButton, 0, 0, 0, timeMs);
}

void HeadlessActivate(HWND hwnd, int active) { WmInputActivated(hwnd, active); }

void HeadlessMouseWheel(HWND hwnd, int delta) { WmInputMouseWheel(hwnd, delta, 0, 0); }

void HeadlessKey(HWND hwnd, UINT virtualKey, int repeats) {
  // With repeats 3 this queues three key-downs and one key-up; with 0 only the key-up.
  for (int i = 0; i < repeats; i++) WmInputKey(hwnd, virtualKey, 1);
  WmInputKey(hwnd, virtualKey, 0);
}

void HeadlessDropFiles(HWND hwnd, const std::vector<std::string>& paths) {
  std::vector<const char*> list;
  // The pointers borrow from paths, so they hold only while the caller's strings stay unchanged.
  for (const std::string& path : paths) list.push_back(path.c_str());
  WmInputDropFiles(hwnd, list.data(), static_cast<int>(list.size()));
}

int HeadlessMenuCommand(HWND hwnd, UINT command) { return WmInputMenuCommand(hwnd, command); }

void HeadlessCloseWindow(HWND hwnd) { WmInputClose(hwnd); }

void HeadlessResizeWindow(HWND hwnd, int width, int height) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window != nullptr) WmResizeWindow(window, width, height, 0);
}

void HeadlessQueueDialogAnswer(const char* path) {
  // Text turns null into an empty path, so the cancel flag is what keeps Cancel apart from an
  // answer.
  dialogScript.push_back(DialogAnswer{path == nullptr, Text(path)});
}

std::vector<HeadlessDialogCall> HeadlessTakeDialogCalls(void) {
  std::vector<HeadlessDialogCall> calls;
  calls.swap(dialogCalls);
  return calls;
}

uint32_t HeadlessClientPixel(HWND hwnd, int x, int y) {
  const GdiSurface* surface = WmClientSurface(hwnd);
  // Negative coordinates must be refused before the casts to size_t below, which would turn them
  // into huge indexes.
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->width || y >= surface->height) {
    return 0xFFFFFFFF;
  }
  // Rows lie end to end without padding: at width 200, pixel (5, 2) is at index 405.
  return surface->pixels[static_cast<size_t>(y) * static_cast<size_t>(surface->width) +
                         static_cast<size_t>(x)];
}

HWND HeadlessMainWindow(void) {
  const WmWindow* window = WmFirstWindow();
  return window != nullptr ? window->handle : nullptr;
}

int HeadlessMenuItemChecked(HWND hwnd, UINT command) {
  return WmMenuCommandState(GetMenu(hwnd), command);
}

// Windows go first, since their procedures still run while being destroyed and may post messages
// or open dialogs; the later steps clear what that leaves behind.
void HeadlessReset(void) {
  WmDestroyAllWindows();
  WmUnregisterAllClasses();
  WmResetQueue();
  WmResetInput();
  WmFreeAllDrops();
  dialogScript.clear();
  dialogCalls.clear();
}
