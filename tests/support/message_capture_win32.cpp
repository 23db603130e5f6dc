// Message capture on the real Win32. A CBT hook on the test thread sees every dialog box as it is
// activated; a message box is a dialog of class "#32770". Its text and caption are recorded and it
// is closed with IDOK at once, so no box ever waits for a user. The hook is installed when the
// program starts, so even a box shown before CaptureMessagesBegin cannot hang a test.
#include "tests/support/message_capture.h"

#include <string.h>

#include "platform/win32.h"

static std::vector<CapturedMessage> capturedMessages;

// Room for the longest text the reporter composes.
enum { CAPTURE_TEXT_SIZE = 8192, CAPTURE_CLASS_SIZE = 16 };

static int HasClass(HWND hwnd, const char* className) {
  char name[CAPTURE_CLASS_SIZE];
  if (GetClassNameA(hwnd, name, static_cast<int>(sizeof name)) == 0) return 0;
  return lstrcmpiA(name, className) == 0;
}

// The box's message is the one static control that shows text rather than an icon.
static BOOL CALLBACK FindMessageText(HWND child, LPARAM lParam) {
  CapturedMessage* message = reinterpret_cast<CapturedMessage*>(lParam);
  if (!HasClass(child, "Static")) return TRUE;
  if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return TRUE;
  char text[CAPTURE_TEXT_SIZE];
  if (GetWindowTextA(child, text, static_cast<int>(sizeof text)) == 0) return TRUE;
  message->text = text;
  return FALSE;
}

// The buttons a box has, from the dialog items that exist, as its MB_ type value.
static unsigned ButtonsOf(HWND box) {
  struct ButtonSet {
    unsigned type;
    int first;
    int second;
    int third;
  };
  static const ButtonSet sets[] = {
      {MB_ABORTRETRYIGNORE, IDABORT, IDRETRY, IDIGNORE},
      {MB_YESNOCANCEL, IDYES, IDNO, IDCANCEL},
      {MB_YESNO, IDYES, IDNO, 0},
      {MB_RETRYCANCEL, IDRETRY, IDCANCEL, 0},
      {MB_OKCANCEL, IDOK, IDCANCEL, 0},
  };
  for (const ButtonSet& set : sets) {
    if (GetDlgItem(box, set.first) == nullptr || GetDlgItem(box, set.second) == nullptr) continue;
    if (set.third != 0 && GetDlgItem(box, set.third) == nullptr) continue;
    return set.type;
  }
  return MB_OK;
}

struct IconMatch {
  HICON icon;
  unsigned type;
};

static BOOL CALLBACK FindIcon(HWND child, LPARAM lParam) {
  IconMatch* match = reinterpret_cast<IconMatch*>(lParam);
  if (!HasClass(child, "Static")) return TRUE;
  if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  match->icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
  return FALSE;
}

// The icon a box shows, as its MB_ICON value: the system icons are shared, so the handle the
// box displays is the one LoadIconA gives for the same name.
static unsigned IconOf(HWND box) {
  IconMatch match = {nullptr, 0};
  EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&match));
  if (match.icon == nullptr) return 0;
  struct SystemIcon {
    LPCSTR name;
    unsigned type;
  };
  static const SystemIcon icons[] = {
      {IDI_HAND, MB_ICONHAND},
      {IDI_QUESTION, MB_ICONQUESTION},
      {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
      {IDI_ASTERISK, MB_ICONASTERISK},
  };
  for (const SystemIcon& icon : icons) {
    if (LoadIconA(nullptr, icon.name) == match.icon) return icon.type;
  }
  return 0;
}

static void RecordBox(HWND box) {
  CapturedMessage message;
  char caption[CAPTURE_TEXT_SIZE];
  caption[0] = '\0';
  GetWindowTextA(box, caption, static_cast<int>(sizeof caption));
  message.caption = caption;
  EnumChildWindows(box, FindMessageText, reinterpret_cast<LPARAM>(&message));
  message.style = ButtonsOf(box) | IconOf(box);
  capturedMessages.push_back(message);
}

static HHOOK captureHook = nullptr;
static const char CAPTURED_PROPERTY[] = "MorvaneCaptured";

static LRESULT CALLBACK CaptureCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wParam);
    // A box is activated again whenever another window took the focus from it: record it once.
    if (HasClass(window, "#32770") && GetPropA(window, CAPTURED_PROPERTY) == nullptr) {
      SetPropA(window, CAPTURED_PROPERTY, reinterpret_cast<HANDLE>(1));
      RecordBox(window);
      // Posted, not sent: the box's own modal loop picks it up and returns IDOK.
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
  }
  // Properties must be removed before their window goes.
  if (code == HCBT_DESTROYWND) RemovePropA(reinterpret_cast<HWND>(wParam), CAPTURED_PROPERTY);
  return CallNextHookEx(captureHook, code, wParam, lParam);
}

static void InstallCaptureHook(void) {
  if (captureHook != nullptr) return;
  captureHook = SetWindowsHookExA(WH_CBT, CaptureCbtHook, nullptr, GetCurrentThreadId());
}

// Installed before main, on the thread that runs the tests.
static const int CAPTURE_INSTALLED = (InstallCaptureHook(), 1);

void CaptureMessagesBegin() {
  (void)CAPTURE_INSTALLED;
  InstallCaptureHook();
  capturedMessages.clear();
}

std::vector<CapturedMessage> CaptureMessagesTake() {
  std::vector<CapturedMessage> taken;
  taken.swap(capturedMessages);
  return taken;
}

int LiveGdiObjectCount() {
  return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}
