// The Win32 interfaces the system is written against. On Windows these are the real headers;
// elsewhere the project's own layer declares exactly the subset the system uses, with Win32's
// documented widths, layouts and values.
#pragma once

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the other two rely on its declarations.
#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>

#else

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#define WINAPI
#define CALLBACK

// Basic types: Win32 widths on every system (LONG and DWORD are 32-bit, WPARAM/LPARAM
// pointer-sized).
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// int32_t rather than long, which is 64 bits wide on LP64 systems and would break the 40-byte
// BITMAPINFOHEADER checked below.
typedef int32_t LONG;
typedef unsigned int UINT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t WPARAM;
// Wide enough for a pointer: DefWindowProcA casts the lParam of WM_SETTEXT back to the title text.
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;

#define TRUE 1
#define FALSE 0

// Handles are distinct opaque pointer types, as with STRICT.
#define MORVANE_DECLARE_HANDLE(name) typedef struct name##__* name
MORVANE_DECLARE_HANDLE(HWND);
MORVANE_DECLARE_HANDLE(HDC);
MORVANE_DECLARE_HANDLE(HBITMAP);
MORVANE_DECLARE_HANDLE(HPALETTE);
MORVANE_DECLARE_HANDLE(HBRUSH);
MORVANE_DECLARE_HANDLE(HMENU);
MORVANE_DECLARE_HANDLE(HICON);
MORVANE_DECLARE_HANDLE(HINSTANCE);
// wm_drop.cpp completes the struct behind this type, so the handle points straight at the drop's
// record.
MORVANE_DECLARE_HANDLE(HDROP);
MORVANE_DECLARE_HANDLE(HMONITOR);
#undef MORVANE_DECLARE_HANDLE
typedef void* HANDLE;
// A plain void pointer, so SelectObject and DeleteObject take the typed GDI handles without a
// cast; the object SelectObject returns needs one.
typedef void* HGDIOBJ;
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;

// Keeps the number in the low 16 bits of a pointer and leaves the rest zero: 32512 becomes 0x7F00.
// WmIsIntegerName recognises such a name by its zero upper bits, a test that must come before
// reading the name as a string.
#define MAKEINTRESOURCEA(i) reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i)))

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Geometry and messages.
typedef struct tagRECT {
  LONG left;
  LONG top;
  // Right and bottom lie one past the last pixel: GetWindowRect stores x + width here, so a width
  // is right - left.
  LONG right;
  LONG bottom;
} RECT, *LPRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// RegisterClassA copies this structure and the strings behind its two names, so the caller may
// free or reuse them afterwards.
typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // With a null brush DefWindowProcA answers WM_ERASEBKGND with 0 and paints nothing.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

// The BMP file format's structures: these must match the file layout byte for byte.
#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  // Sits at offset 2 only because of the packing; default alignment would move it to 4 and grow
  // the header to 16 bytes.
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // The sign gives the row order: positive stores the bottom row first, negative the top row.
  // Sizes must be computed from the absolute value.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD {
  // Blue comes first here but red comes first in PALETTEENTRY, so a colour table must be converted
  // field by field, not with memcpy.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Declared with one entry but used as the start of a longer array. A 256-colour table needs 40 +
  // 256 * 4 = 1064 bytes, while sizeof(BITMAPINFO) is only 44.
  RGBQUAD bmiColors[1];
} BITMAPINFO;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // Also the start of a longer array, palNumEntries long: 256 entries take 4 + 256 * 4 = 1028
  // bytes.
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE;

static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes in a BMP file");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes in a BMP file");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes in a BMP file");
static_assert(offsetof(BITMAPINFO, bmiColors) == 40, "colour table follows the header directly");

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME;

#define MAX_PATH 260

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  // The high half comes first and must be widened to 64 bits before shifting: 5 GiB is high 1, low
  // 0x40000000.
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

typedef struct tagOFNA {
  // Must be set before the call: RunFileDialog returns FALSE for anything below
  // OPENFILENAME_SIZE_VERSION_400.
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  // Goes both ways: the initial name on entry, the accepted path on return. It must not be null,
  // and should hold an empty string when there is no initial name.
  LPSTR lpstrFile;
  // Counts the terminator: with 260, a path of 259 bytes is accepted and one of 260 ends the
  // dialog with FALSE.
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  // Byte offset of the name in lpstrFile: 5 for "/tmp/a.bmp". As this is a WORD, the dialog
  // refuses paths longer than 0xFFFF bytes.
  WORD nFileOffset;
  // Offset just after the last dot of the name, 7 for "/tmp/a.bmp"; without a dot it is the path's
  // length, so it points at the terminator.
  WORD nFileExtension;
  // Given without its dot and added only when the chosen name has none: "bmp" turns "a" into
  // "a.bmp" but leaves "v1.2" alone.
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

// The size of the structure without the Windows 2000 fields (76 bytes in a 32-bit process).
#define OPENFILENAME_SIZE_VERSION_400A (offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR))
// The value follows the pointer width and comes to 136 with 8-byte pointers, so compare with the
// macro and not with a literal 76.
#define OPENFILENAME_SIZE_VERSION_400 OPENFILENAME_SIZE_VERSION_400A

// Window messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
// WmSendSize packs the client size into lParam, height in the high word: 800 x 600 arrives as
// 0x02580320.
#define WM_SIZE 0x0005
#define WM_SETTEXT 0x000C
#define WM_PAINT 0x000F
// DefWindowProcA destroys the window on this message, so a procedure that wants to keep it open
// must return without passing it on.
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_MOUSEACTIVATE 0x0021
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_COMMAND 0x0111
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MOUSEWHEEL 0x020A
#define WM_DROPFILES 0x0233

// WM_MOUSEACTIVATE: lParam holds the hit-test code (low word) and the mouse message (high word);
// the answer says whether the window is activated and whether that mouse message is dropped.
#define LOWORD(value) (static_cast<WORD>(static_cast<uintptr_t>(value) & 0xFFFF))
#define HTCLIENT 1
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_MOUSEWHEEL: the high word of wParam is the signed distance, in WHEEL_DELTA steps a notch;
// positive turns the wheel away from the user.
#define WHEEL_DELTA 120
// The cast to short restores the sign: a wParam of 0xFF880000 has the high word 0xFF88, which
// gives -120, one notch towards the user.
#define GET_WHEEL_DELTA_WPARAM(wParam) (static_cast<short>(static_cast<WORD>((wParam) >> 16)))
#define VK_BACK 0x08
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_LEFT 0x25
#define VK_RIGHT 0x27
#define VK_F11 0x7A

// Window class and window styles.
#define CS_VREDRAW 0x0001
// With this bit a changed width makes ResizeSurface invalidate the whole client area, as
// CS_VREDRAW does for the height; otherwise only the newly exposed strips are repainted.
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_BYTEALIGNWINDOW 0x2000

// Zero, so no bit test can find it; WmTrackSize treats a window as overlapped when WS_POPUP is
// absent.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_VISIBLE 0x10000000L
// Two bits, either of which can be set alone. Test with (style & WS_CAPTION) == WS_CAPTION, as the
// frame code does.
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_SHOWDEFAULT 10

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
// Needed after a style or menu change: SetWindowPos then recomputes the client area even at the
// same outer size, where WmResizeWindow would return early.
#define SWP_FRAMECHANGED 0x0020
#define SWP_NOOWNERZORDER 0x0200
#define HWND_TOP (static_cast<HWND>(nullptr))
#define GWL_STYLE (-16)
// Monitors.
typedef struct tagMONITORINFO {
  // The caller fills this in first; GetMonitorInfoA returns FALSE when it is smaller than the
  // structure.
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

// Menus.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_UNCHECKED 0x00000000L
// MF_UNCHECKED and MF_BYCOMMAND are both zero, so leaving out this bit or MF_BYPOSITION selects
// them.
#define MF_CHECKED 0x00000008L

// Message boxes.
#define MB_OK 0x00000000L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define IDOK 1

#define IDC_ARROW MAKEINTRESOURCEA(32512)

// GDI.
#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define DEFAULT_PALETTE 15
#define PC_RESERVED 0x01
#define GDI_ERROR 0xFFFFFFFFL
// StretchBlt's modes for the pixels that fall together when shrinking.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
// After choosing this mode, Win32 expects SetBrushOrgEx to be called, or the halftone brush may be
// misaligned.
#define HALFTONE 4

// Common dialogs.
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
// Checks the folder as well as the file, even without OFN_PATHMUSTEXIST, and a directory does not
// count as a file.
#define OFN_FILEMUSTEXIST 0x00001000

// Kernel. A file handle of the layer is the file descriptor plus one: never null.
typedef DWORD* LPDWORD;
// Left incomplete, so callers can pass a pointer, normally null, but cannot create one of these.
typedef struct OVERLAPPED OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;
typedef struct SECURITY_ATTRIBUTES SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
// Can also be the low half of a real size, so callers that ask for the high half must check
// GetLastError against NO_ERROR.
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define CP_UTF8 65001
// CreateFileA and FindFirstFileA report failure with this value, so a null check misses it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
// Has every bit set, FILE_ATTRIBUTE_DIRECTORY included, so compare with it before testing single
// attributes.
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_NO_DATA 232L
#define ERROR_PIPE_NOT_CONNECTED 233L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_FILE_TOO_LARGE 223L
#define ERROR_DIRECTORY 267L
#define ERROR_MR_MID_NOT_FOUND 317L
// Changes the meaning of the buffer argument: it is then the address of an LPSTR, cast to LPSTR,
// which receives the allocated text.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

// USER32
ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow);
HWND WINAPI GetActiveWindow(void);
BOOL WINAPI UpdateWindow(HWND hwnd);
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Returns 0 for WM_QUIT but can return -1 on an error, so a loop should test for a result above 0.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so anything lParam points to must outlive the call,
// unlike with SendMessageA.
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HMENU WINAPI GetMenu(HWND hwnd);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
int WINAPI GetMenuItemCount(HMENU menu);
BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text);
int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount);
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
LONG WINAPI GetWindowLongA(HWND hwnd, int index);
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu);
BOOL WINAPI DestroyMenu(HMENU menu);
HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD flags);
BOOL WINAPI GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// GDI32
HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset);
// Returns the object it replaces; select that back before deleting the new one or its DC.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
HGDIOBJ WINAPI GetStockObject(int object);
UINT WINAPI SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT WINAPI RealizePalette(HDC dc);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                   int sourceY, DWORD rop);
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                       int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
int WINAPI SetStretchBltMode(HDC dc, int mode);
int WINAPI GetStretchBltMode(HDC dc);
BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
// Call it before touching the pixels of a DIB section directly, since GDI may still hold batched
// drawing to it.
BOOL WINAPI GdiFlush(void);

// COMDLG32
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);

// SHELL32
void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
// The length returned for a null buffer leaves out the terminator, so allocate one byte more and
// pass that as size.
UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
void WINAPI DragFinish(HDROP drop);

// KERNEL32
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
UINT WINAPI GetACP(void);
// In code page 932 a trail byte can equal a backslash (0x5C), so path scans must step over both
// bytes of a character.
BOOL WINAPI IsDBCSLeadByte(BYTE testChar);
void WINAPI Sleep(DWORD milliseconds);
BOOL WINAPI MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags);
DWORD WINAPI GetFileAttributesA(LPCSTR fileName);
BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes);
// Already delivers the first entry, so process it before calling FindNextFileA; the handle is
// closed with FindClose, not CloseHandle.
HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL WINAPI FindClose(HANDLE findFile);
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile);
// At the end of a file it succeeds with zero bytes read, so a loop must check the count as well as
// the result.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                      LPOVERLAPPED overlapped);
BOOL WINAPI FlushFileBuffers(HANDLE file);
BOOL WINAPI CloseHandle(HANDLE object);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
DWORD WINAPI GetFileType(HANDLE file);
BOOL WINAPI DeleteFileA(LPCSTR fileName);
// Read it straight after the failing call, as later calls may overwrite the value.
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD errorCode);
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            LPSTR buffer, DWORD size, va_list* arguments);

// The program's arguments in the ANSI code page, as the C runtime keeps them on Windows; set by
// the layer's main.
extern int __argc;
extern char** __argv;

// The program's entry point, called by the layer's main as the C runtime does on Windows.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

#endif
