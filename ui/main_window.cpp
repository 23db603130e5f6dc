// The main window: its class, the message loop, and the turning of menu commands, keys, mouse
// buttons and dropped files into calls on the file queue, the painting and the save commands.
#include "ui/main_window.h"

#include <string.h>

#include "base/program_name.h"
#include "base/report.h"
#include "base/system_names.h"
#include "base/text_compose.h"
#include "ui/file_dialog.h"
#include "ui/full_screen.h"
#include "ui/paint.h"
#include "ui/save_commands.h"
#include "ui/ui_texts.h"
#include "viewer/file_queue.h"
#include "viewer/folder_listing.h"
#include "viewer/shown_history.h"

ZBimage currentImage;
char openPath[PATH_BUFFER_SIZE];

enum { START_WIDTH = 640, START_HEIGHT = 480 };

// Each key stands for a mouse button or a command; its message is handled at once, nested in
// the key message.
struct KeyBinding {
  WPARAM key;
  UINT message;
  WPARAM wParam;
};

static const KeyBinding KEY_BINDINGS[] = {
    {VK_SPACE, WM_LBUTTONDOWN, 0},       {VK_RIGHT, WM_LBUTTONDOWN, 0},
    {VK_NEXT, WM_LBUTTONDOWN, 0},        {VK_RETURN, WM_RBUTTONDOWN, 0},
    {VK_BACK, WM_COMMAND, IDM_BACK},     {VK_LEFT, WM_COMMAND, IDM_BACK},
    {VK_PRIOR, WM_COMMAND, IDM_BACK},    {'S', WM_COMMAND, IDM_SAVE},
    {'E', WM_COMMAND, IDM_QUICKSAVE},    {'Q', WM_COMMAND, IDM_QUIT},
    {VK_ESCAPE, WM_COMMAND, IDM_ESCAPE}, {VK_F11, WM_COMMAND, IDM_FULL_SCREEN},
    {'F', WM_COMMAND, IDM_FULL_SCREEN},
};

// Wheel distance not yet turned into a step: a fine-grained wheel sends less than a notch.
static int wheelRest;

void UpdateOptionMenu(HWND hwnd) {
  HMENU option = GetSubMenu(GetMenu(hwnd), 1);
  UINT syncCheck = static_cast<UINT>(syncWindowSize ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(option, IDM_SYNC, MF_BYCOMMAND | syncCheck);
  CheckMenuItem(option, IDM_FIT_SHRINK, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(option, IDM_FIT_ALWAYS, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(option, IDM_FIT_NONE, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(option, static_cast<UINT>(IDM_FIT_SHRINK + fitMode), MF_BYCOMMAND | MF_CHECKED);
}

// The window is resized and repainted only when the queue has shown an image; otherwise the
// queue's title and the loader's message are all the user sees.
void ShowNextImage(HWND hwnd, int advance) {
  PaintReleaseCopies();
  if (QueueShowNext(hwnd, &currentImage, advance) != 1) return;
  FitWindowToImage(hwnd, &currentImage);
  PaintImage(hwnd, &currentImage);
}

// Back to the picture shown before, fitted and painted as any picture shown.
static void ShowPreviousImage(HWND hwnd) {
  if (QueueShowPrevious(hwnd, &currentImage) != 1) return;
  FitWindowToImage(hwnd, &currentImage);
  PaintImage(hwnd, &currentImage);
}

// Each notch away from the user goes back, each towards the user steps on like a left click.
static void TurnWheel(HWND hwnd, int delta) {
  wheelRest += delta;
  for (; wheelRest >= WHEEL_DELTA; wheelRest -= WHEEL_DELTA) ShowPreviousImage(hwnd);
  for (; wheelRest <= -WHEEL_DELTA; wheelRest += WHEEL_DELTA) ShowNextImage(hwnd, 0);
}

static void RefreshAfterOptionChange(HWND hwnd) {
  UpdateOptionMenu(hwnd);
  if (currentImage.bitCount == 0) return;
  FitWindowToImage(hwnd, &currentImage);
  PaintImage(hwnd, &currentImage);
}

static void LoadFileCommand(HWND hwnd) {
  OPENFILENAMEA dialog;
  FileDialogSetup(&dialog, hwnd, NATIVE_TEXT(OPEN_FILTER), openPath, NATIVE_TEXT(OPEN_TITLE),
                  OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, "EGN");
  if (!GetOpenFileNameA(&dialog)) return;
  QueuePush(hwnd, openPath);
  ShowNextImage(hwnd, 1);
}

// Pushed in the order the drop lists them, so the one listed last is shown first; a folder
// stands for its EGN files.
static void DropFiles(HWND hwnd, HDROP drop) {
  UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT index = 0; index < count; index++) {
    // A path cut to fit would name another file: it is refused, named as far as it goes. A name
    // that cannot be held has been reported.
    UINT length = DragQueryNameA(hwnd, drop, index, nullptr, 0);
    if (length == 0) continue;
    if (length >= sizeof openPath) {
      char shown[MESSAGE_BUFFER_SIZE / 2];
      DragQueryFileA(drop, index, shown, sizeof shown);
      ComposeText(messageBuffer, sizeof messageBuffer, "%s... is too long a path to open", shown);
      ShowError(hwnd, ERR_OTHER, messageBuffer);
      continue;
    }
    DragQueryNameA(hwnd, drop, index, openPath, sizeof openPath);
    QueuePath(hwnd, openPath);
  }
  MarkFolder(openPath, sizeof openPath);
  DragFinish(drop);
  ShowNextImage(hwnd, 1);
}

static void RunCommand(HWND hwnd, WPARAM command) {
  switch (command) {
    case IDM_LOAD:
      LoadFileCommand(hwnd);
      break;
    case IDM_QUIT:
      // As the close box: WM_CLOSE goes to DefWindowProcA, which destroys the window.
      SendMessageA(hwnd, WM_CLOSE, 0, 0);
      break;
    case IDM_SYNC:
      syncWindowSize = !syncWindowSize;
      RefreshAfterOptionChange(hwnd);
      break;
    case IDM_FIT_SHRINK:
    case IDM_FIT_ALWAYS:
    case IDM_FIT_NONE:
      fitMode = static_cast<int32_t>(command - IDM_FIT_SHRINK);
      RefreshAfterOptionChange(hwnd);
      break;
    case IDM_BACK:
      ShowPreviousImage(hwnd);
      break;
    case IDM_FULL_SCREEN:
      ToggleFullScreen(hwnd);
      break;
    case IDM_ESCAPE:
      // Full screen is left first; a menu open takes Escape itself and never sends it here.
      if (!LeaveFullScreen(hwnd)) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      break;
    case IDM_SAVE:
      SaveImage(hwnd, &currentImage);
      break;
    case IDM_QUICKSAVE:
      QuickSaveImage(hwnd, &currentImage);
      break;
    default:
      break;
  }
}

// Every auto-repeated key message acts again: the repeat count is not looked at.
static void PressKey(HWND hwnd, WPARAM key) {
  for (const KeyBinding& binding : KEY_BINDINGS) {
    if (binding.key == key) {
      SendMessageA(hwnd, binding.message, binding.wParam, 0);
      return;
    }
  }
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      UpdateOptionMenu(hwnd);
      memset(&currentImage, 0, sizeof currentImage);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      PaintReleaseCopies();
      ZBfree(hwnd, &currentImage);
      QueueClear();
      HistoryClear();
      FullScreenRelease();
      wheelRest = 0;
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      if (currentImage.bitCount == 0) return DefWindowProcA(hwnd, message, wParam, lParam);
      PaintWindow(hwnd, &currentImage);
      return 0;
    case WM_MOUSEACTIVATE:
      // The click that brings the window to the front only does that; a click on the menu bar
      // or the frame still does what it does there.
      if (LOWORD(lParam) == HTCLIENT) return MA_ACTIVATEANDEAT;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      ShowNextImage(hwnd, 0);
      return 0;
    case WM_RBUTTONDOWN:
      ShowNextImage(hwnd, 1);
      return 0;
    case WM_MOUSEWHEEL:
      TurnWheel(hwnd, GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_KEYDOWN:
      PressKey(hwnd, wParam);
      return 0;
    case WM_DROPFILES:
      DropFiles(hwnd, reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COMMAND:
      RunCommand(hwnd, wParam);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HWND CreateMainWindow(HINSTANCE instance, HINSTANCE prevInstance, int cmdShow) {
  if (!prevInstance) {
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    // Redrawn whole after every change of size, so a fitted picture is fitted again.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNWINDOW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "FirstIco");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = "FirstMenu";
    windowClass.lpszClassName = PROGRAM_NAME;
    if (!RegisterClassA(&windowClass)) return nullptr;
  }
  HWND hwnd = CreateWindowExA(0, PROGRAM_NAME, PROGRAM_NAME, WS_OVERLAPPEDWINDOW, 0, 0, START_WIDTH,
                              START_HEIGHT, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  ShowWindow(hwnd, cmdShow);
  UpdateWindow(hwnd);
  DragAcceptFiles(hwnd, TRUE);
  SetClientSize(hwnd, START_WIDTH, START_HEIGHT);
  return hwnd;
}

int RunMessageLoop(void) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
