// Drives the installed shell extension as Explorer does, for the Windows checks under Wine:
//
//   shell_check thumbnail SIZE FILE OUT.ppm   the thumbnail of FILE, written as a binary PPM
//   shell_check replay SIZE FOLDER...         every .egn file of each FOLDER: a picture or an error
//   shell_check refuse SIZE FOLDER...         every .egn file of each FOLDER: an error
//   shell_check drop VERB FILE...             the selection dropped on the verb's drop target
//
// Each class is found as Explorer finds it, through the registry: the thumbnail handler under the
// extension's ShellEx key, the verbs' drop targets under the file type's shell key. Exit status 0
// when all went as it should, 1 when the extension refused (its error code on standard error), 2
// for a fault of the extension (a bitmap with an error, a wrong size) or of the check itself.
#include <windows.h>

#include <propsys.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <stdio.h>
#include <thumbcache.h>

#include <string>
#include <vector>

static const wchar_t THUMBNAIL_HANDLER_KEY[] =
    L".egn\\ShellEx\\{E357FCCD-A995-4576-B01F-234630154E96}";

enum { CHECK_DONE = 0, CHECK_REFUSED = 1, CHECK_FAULT = 2 };

// A replay tells only of faults: most of its files are refused, as they should be.
static int quietRefusals;

// The class named by a registry value under HKEY_CLASSES_ROOT, as the shell reads it.
static int CheckRegisteredClass(const wchar_t* key, const wchar_t* value, CLSID* clsid) {
  wchar_t text[64];
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key, value, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    fwprintf(stderr, L"shell_check: no class registered at %ls\n", key);
    return 0;
  }
  return SUCCEEDED(CLSIDFromString(text, clsid));
}

struct Thumbnail {
  HRESULT result;
  HBITMAP bitmap;
};

static Thumbnail CheckThumbnail(const CLSID& clsid, const wchar_t* path, UINT size) {
  Thumbnail thumbnail = {E_FAIL, nullptr};
  IInitializeWithStream* initialize = nullptr;
  IThumbnailProvider* provider = nullptr;
  IStream* stream = nullptr;
  thumbnail.result =
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IInitializeWithStream),
                       reinterpret_cast<void**>(&initialize));
  if (SUCCEEDED(thumbnail.result)) {
    thumbnail.result =
        SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &stream);
  }
  if (SUCCEEDED(thumbnail.result)) thumbnail.result = initialize->Initialize(stream, STGM_READ);
  if (SUCCEEDED(thumbnail.result)) {
    thumbnail.result = initialize->QueryInterface(__uuidof(IThumbnailProvider),
                                                  reinterpret_cast<void**>(&provider));
  }
  if (SUCCEEDED(thumbnail.result)) {
    WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
    thumbnail.result = provider->GetThumbnail(size, &thumbnail.bitmap, &alpha);
    if (SUCCEEDED(thumbnail.result) && alpha != WTSAT_RGB) {
      fwprintf(stderr, L"shell_check: %ls: alpha type %d\n", path, alpha);
      thumbnail.result = E_UNEXPECTED;
    }
  }
  if (provider != nullptr) provider->Release();
  if (stream != nullptr) stream->Release();
  if (initialize != nullptr) initialize->Release();
  return thumbnail;
}

// The bitmap's pixels, top row first, as red, green, blue; 0 unless a 32-bit DIB section. The
// rows are read through GetDIBits, which gives them in the order asked for, whichever way they lie.
static int CheckBitmapPixels(HBITMAP bitmap, LONG* width, LONG* height,
                             std::vector<unsigned char>* rgb) {
  DIBSECTION section;
  if (GetObjectW(bitmap, sizeof section, &section) != sizeof section) return 0;
  if (section.dsBm.bmBitsPixel != 32 || section.dsBm.bmBits == nullptr) return 0;
  *width = section.dsBm.bmWidth;
  *height = section.dsBm.bmHeight;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = *width;
  info.bmiHeader.biHeight = -*height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<unsigned char> bgrx(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4);
  HDC screen = GetDC(nullptr);
  int rows =
      GetDIBits(screen, bitmap, 0, static_cast<UINT>(*height), bgrx.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != *height) return 0;
  for (size_t i = 0; i < bgrx.size(); i += 4) {
    rgb->push_back(bgrx[i + 2]);
    rgb->push_back(bgrx[i + 1]);
    rgb->push_back(bgrx[i]);
  }
  return 1;
}

// A finished thumbnail call: a bitmap exactly when it succeeded, never larger than asked.
static int CheckOutcome(const wchar_t* path, const Thumbnail& thumbnail, UINT size, LONG* width,
                        LONG* height, std::vector<unsigned char>* rgb) {
  if (FAILED(thumbnail.result)) {
    if (!quietRefusals) {
      fwprintf(stderr, L"shell_check: %ls: refused, 0x%08lx\n", path,
               static_cast<unsigned long>(thumbnail.result));
    }
    if (thumbnail.bitmap == nullptr) return CHECK_REFUSED;
    fwprintf(stderr, L"shell_check: %ls: a bitmap came with the error\n", path);
    return CHECK_FAULT;
  }
  if (!CheckBitmapPixels(thumbnail.bitmap, width, height, rgb)) {
    fwprintf(stderr, L"shell_check: %ls: not a 32-bit DIB section\n", path);
    return CHECK_FAULT;
  }
  if (*width < 1 || *height < 1 || *width > static_cast<LONG>(size) ||
      *height > static_cast<LONG>(size)) {
    fwprintf(stderr, L"shell_check: %ls: %ldx%ld for %u\n", path, *width, *height, size);
    return CHECK_FAULT;
  }
  return CHECK_DONE;
}

static int CheckThumbnailCommand(UINT size, const wchar_t* path, const wchar_t* output) {
  CLSID clsid;
  if (!CheckRegisteredClass(THUMBNAIL_HANDLER_KEY, nullptr, &clsid)) return CHECK_FAULT;
  Thumbnail thumbnail = CheckThumbnail(clsid, path, size);
  LONG width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int outcome = CheckOutcome(path, thumbnail, size, &width, &height, &rgb);
  if (thumbnail.bitmap != nullptr) DeleteObject(thumbnail.bitmap);
  if (outcome != CHECK_DONE) return outcome;
  FILE* file = _wfopen(output, L"wb");
  if (file == nullptr) return CHECK_FAULT;
  fprintf(file, "P6\n%ld %ld\n255\n", width, height);
  int written = fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  written &= fclose(file) == 0;
  return written ? CHECK_DONE : CHECK_FAULT;
}

static int CheckReplayCommand(UINT size, int count, wchar_t** folders, int mustRefuse) {
  CLSID clsid;
  if (!CheckRegisteredClass(THUMBNAIL_HANDLER_KEY, nullptr, &clsid)) return CHECK_FAULT;
  quietRefusals = 1;
  int pictures = 0, refused = 0, faults = 0;
  for (int i = 0; i < count; i++) {
    std::wstring folder = folders[i];
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.egn").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return CHECK_FAULT;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::wstring path = folder + L"\\" + found.cFileName;
      Thumbnail thumbnail = CheckThumbnail(clsid, path.c_str(), size);
      LONG width = 0, height = 0;
      std::vector<unsigned char> rgb;
      int outcome = CheckOutcome(path.c_str(), thumbnail, size, &width, &height, &rgb);
      if (thumbnail.bitmap != nullptr) DeleteObject(thumbnail.bitmap);
      if (mustRefuse && outcome == CHECK_DONE) {
        fwprintf(stderr, L"shell_check: %ls: a thumbnail, not an error\n", path.c_str());
      }
      pictures += outcome == CHECK_DONE;
      refused += outcome == CHECK_REFUSED;
      faults += outcome == CHECK_FAULT || (mustRefuse && outcome == CHECK_DONE);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  printf("%d pictures, %d refused, %d faults\n", pictures, refused, faults);
  return faults == 0 ? CHECK_DONE : CHECK_FAULT;
}

// The selection as Explorer hands it to a drop target: CF_HDROP data of absolute paths.
struct CheckSelection : IDataObject {
  std::vector<std::wstring> files;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    size_t characters = 1;
    for (const std::wstring& file : files) characters += file.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                 sizeof(DROPFILES) + characters * sizeof(wchar_t));
    if (memory == nullptr) return E_OUTOFMEMORY;
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    wchar_t* names = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& file : files) {
      memcpy(names, file.c_str(), (file.size() + 1) * sizeof(wchar_t));
      names += file.size() + 1;
    }
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
};

static int CheckDropCommand(const wchar_t* verb, int count, wchar_t** files) {
  std::wstring key = std::wstring(L"MorvaneLoad.EGN\\shell\\") + verb + L"\\DropTarget";
  CLSID clsid;
  if (!CheckRegisteredClass(key.c_str(), L"CLSID", &clsid)) return CHECK_FAULT;
  CheckSelection selection;
  for (int i = 0; i < count; i++) selection.files.push_back(files[i]);
  IDropTarget* target = nullptr;
  HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTarget,
                                    reinterpret_cast<void**>(&target));
  POINTL point = {0, 0};
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  if (SUCCEEDED(result)) result = target->DragEnter(&selection, MK_LBUTTON, point, &effect);
  if (SUCCEEDED(result)) {
    effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    result = target->Drop(&selection, 0, point, &effect);
  }
  if (target != nullptr) target->Release();
  if (FAILED(result)) {
    fwprintf(stderr, L"shell_check: %ls: 0x%08lx\n", verb, static_cast<unsigned long>(result));
    return CHECK_REFUSED;
  }
  return CHECK_DONE;
}

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) {
    fputs(
        "usage: shell_check thumbnail SIZE FILE OUT.ppm | replay SIZE FOLDER... | drop VERB "
        "FILE...\n",
        stderr);
    return CHECK_FAULT;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return CHECK_FAULT;
  std::wstring command = arguments[1];
  UINT size = static_cast<UINT>(_wtoi(arguments[2]));
  int status = CHECK_FAULT;
  if (command == L"thumbnail" && count == 5) {
    status = CheckThumbnailCommand(size, arguments[3], arguments[4]);
  } else if (command == L"replay" || command == L"refuse") {
    status = CheckReplayCommand(size, count - 3, arguments + 3, command == L"refuse");
  } else if (command == L"drop") {
    status = CheckDropCommand(arguments[2], count - 3, arguments + 3);
  }
  CoUninitialize();
  LocalFree(arguments);
  return status;
}
