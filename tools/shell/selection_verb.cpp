// The Open and Convert to PNG verbs as drop targets: Explorer hands a drop target the whole
// selection at once, where a verb's command line would start one process for each file. Open
// starts one viewer with every file, so they form one queue; Convert to PNG runs one egntool
// convert in a console that stays open only when a file failed.
#include <windows.h>

#include <shellapi.h>

#include <new>
#include <string>
#include <vector>

#include "tools/shell/shell_module.h"

// The longest command line CreateProcess takes, and the longest cmd.exe runs.
static const size_t COMMAND_LINE_LIMIT = 32767;
static const size_t CONSOLE_LINE_LIMIT = 8191;

// The variable that carries the converter's command line into cmd.exe, which expands it once:
// percent signs in file names are never taken for variables, quotes keep & | ^ ( ) plain.
static const wchar_t CONVERT_VARIABLE[] = L"MORVANE_CONVERT_COMMAND";

enum SelectionAction { SELECTION_OPEN, SELECTION_CONVERT };

// The program beside this DLL, quoted.
static std::wstring SelectionProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(shellModule, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return std::wstring();
  std::wstring folder(path, length);
  return L"\"" + folder.substr(0, folder.find_last_of(L'\\') + 1) + name + L"\"";
}

// The environment of this process with CONVERT_VARIABLE set to command, as CreateProcess takes
// it: NAME=VALUE strings, each ended by a zero, then one more zero.
static std::wstring SelectionEnvironment(const std::wstring& command) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  std::wstring prefix = std::wstring(CONVERT_VARIABLE) + L"=";
  for (const wchar_t* entry = strings; entry != nullptr && *entry != 0;
       entry += wcslen(entry) + 1) {
    if (_wcsnicmp(entry, prefix.c_str(), prefix.size()) == 0) continue;
    block.append(entry);
    block.push_back(0);
  }
  if (strings != nullptr) FreeEnvironmentStringsW(strings);
  block += prefix + command;
  block.push_back(0);
  return block;
}

// The programs start in the folder of the selection's first file.
static int SelectionStart(std::wstring commandLine, const std::wstring* environment, DWORD flags,
                          const std::wstring& folder) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  void* block = environment != nullptr ? const_cast<wchar_t*>(environment->data()) : nullptr;
  if (environment != nullptr) flags |= CREATE_UNICODE_ENVIRONMENT;
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, flags, block,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return 0;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 1;
}

// Starts the action's program for the files that programLine has gathered.
static int SelectionRun(SelectionAction action, const std::wstring& programLine,
                        const std::wstring& folder) {
  if (action == SELECTION_OPEN) return SelectionStart(programLine, nullptr, 0, folder);
  wchar_t system[MAX_PATH];
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 0;
  std::wstring console = L"\"" + std::wstring(system, length) + L"\\cmd.exe\" /d /v:off /c %" +
                         CONVERT_VARIABLE + L"% & if errorlevel 1 pause";
  std::wstring environment = SelectionEnvironment(programLine);
  return SelectionStart(console, &environment, CREATE_NEW_CONSOLE, folder);
}

// Runs the action on files: one process for them all, or, when their names pass what one command
// line holds, one for each command line they fill.
static int SelectionRunAll(SelectionAction action, const std::vector<std::wstring>& files) {
  std::wstring program = action == SELECTION_OPEN ? SelectionProgram(L"morvane-load.exe")
                                                  : SelectionProgram(L"egntool.exe");
  if (program.empty()) return 0;
  std::wstring start = action == SELECTION_OPEN ? program + L" --" : program + L" convert --to png";
  size_t limit = action == SELECTION_OPEN ? COMMAND_LINE_LIMIT : CONSOLE_LINE_LIMIT;
  std::wstring folder = files[0].substr(0, files[0].find_last_of(L'\\') + 1);
  std::wstring line = start;
  int started = 1, pending = 0;
  for (const std::wstring& file : files) {
    std::wstring argument = L" \"" + file + L"\"";
    if (start.size() + argument.size() > limit) return 0;
    if (line.size() + argument.size() > limit) {
      started &= SelectionRun(action, line, folder);
      line = start;
      pending = 0;
    }
    line += argument;
    pending = 1;
  }
  if (pending) started &= SelectionRun(action, line, folder);
  return started;
}

// The files of a drop: its CF_HDROP data, in the selection's order.
static HRESULT SelectionFiles(IDataObject* data, std::vector<std::wstring>* files) {
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium;
  HRESULT result = data->GetData(&format, &medium);
  if (FAILED(result)) return result;
  HDROP drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
  if (drop == nullptr) {
    ReleaseStgMedium(&medium);
    return E_FAIL;
  }
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  try {
    for (UINT i = 0; i < count; i++) {
      UINT length = DragQueryFileW(drop, i, nullptr, 0);
      std::wstring name(length + 1, L'\0');
      DragQueryFileW(drop, i, &name[0], length + 1);
      name.resize(length);
      if (length > 0) files->push_back(name);
    }
    result = S_OK;
  } catch (const std::bad_alloc&) {
    result = E_OUTOFMEMORY;
  }
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return result;
}

struct SelectionVerb : IDropTarget {
  LONG references = 1;
  SelectionAction action;

  explicit SelectionVerb(SelectionAction verbAction) : action(verbAction) { ShellModuleAddRef(); }
  virtual ~SelectionVerb() { ShellModuleRelease(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = InterlockedDecrement(&references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_NONE;
    std::vector<std::wstring> files;
    HRESULT result = SelectionFiles(data, &files);
    if (FAILED(result)) return result;
    if (files.empty()) return S_OK;
    if (!SelectionRunAll(action, files)) return E_FAIL;
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
};

static HRESULT SelectionVerbCreate(SelectionAction action, REFIID iid, void** object) {
  SelectionVerb* verb = new (std::nothrow) SelectionVerb(action);
  if (verb == nullptr) return E_OUTOFMEMORY;
  HRESULT result = verb->QueryInterface(iid, object);
  verb->Release();
  return result;
}

HRESULT OpenVerbCreate(REFIID iid, void** object) {
  return SelectionVerbCreate(SELECTION_OPEN, iid, object);
}

HRESULT ConvertVerbCreate(REFIID iid, void** object) {
  return SelectionVerbCreate(SELECTION_CONVERT, iid, object);
}
