// The DLL's entry points: the class factories of its three objects, chosen by class identifier.
// The installer writes every registry key; the DLL registers nothing itself.
#include "tools/shell/shell_module.h"

#include "base/report.h"

HINSTANCE shellModule;
CRITICAL_SECTION thumbnailLock;
static LONG moduleReferences;

void ShellModuleAddRef() { InterlockedIncrement(&moduleReferences); }
void ShellModuleRelease() { InterlockedDecrement(&moduleReferences); }

struct ShellClass {
  const char* clsid;  // in the registry's form: braces, upper-case hexadecimal
  HRESULT (*create)(REFIID iid, void** object);
};

static const ShellClass SHELL_CLASSES[] = {
    {MORVANE_THUMBNAIL_CLSID, ThumbnailProviderCreate},
    {MORVANE_OPEN_VERB_CLSID, OpenVerbCreate},
    {MORVANE_CONVERT_VERB_CLSID, ConvertVerbCreate},
};

// One factory object for each class, never freed: its references only keep the module.
struct ShellClassFactory : IClassFactory {
  const ShellClass* shellClass;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    ShellModuleAddRef();
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    ShellModuleRelease();
    return 1;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return shellClass->create(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      ShellModuleAddRef();
    } else {
      ShellModuleRelease();
    }
    return S_OK;
  }
};

static ShellClassFactory shellFactories[sizeof SHELL_CLASSES / sizeof SHELL_CLASSES[0]];

// 1 when clsid is the one written as text.
static int ShellClassIs(REFCLSID clsid, const char* text) {
  wchar_t written[40];
  if (StringFromGUID2(clsid, written, 40) == 0) return 0;
  for (int i = 0; written[i] != 0 || text[i] != 0; i++) {
    if (static_cast<unsigned char>(text[i]) != written[i]) return 0;
  }
  return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    shellModule = instance;
    DisableThreadLibraryCalls(instance);
    InitializeCriticalSection(&thumbnailLock);
    // The shell shows no box for a picture it cannot show: the refusal is its error code.
    ReportSetRecordOnly(1);
    for (size_t i = 0; i < sizeof SHELL_CLASSES / sizeof SHELL_CLASSES[0]; i++) {
      shellFactories[i].shellClass = &SHELL_CLASSES[i];
    }
  } else if (reason == DLL_PROCESS_DETACH) {
    DeleteCriticalSection(&thumbnailLock);
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  *object = nullptr;
  for (size_t i = 0; i < sizeof SHELL_CLASSES / sizeof SHELL_CLASSES[0]; i++) {
    if (ShellClassIs(clsid, SHELL_CLASSES[i].clsid)) {
      return shellFactories[i].QueryInterface(iid, object);
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return moduleReferences == 0 ? S_OK : S_FALSE;
}
