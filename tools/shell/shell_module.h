// The shell extension DLL: its module handle, its count of live objects, and the lock that keeps
// the system's one message buffer to one thumbnail at a time.
#pragma once

#include <windows.h>

extern HINSTANCE shellModule;
extern CRITICAL_SECTION thumbnailLock;

// Every object and class-factory lock counts; the DLL may be unloaded at 0.
void ShellModuleAddRef();
void ShellModuleRelease();

// The objects the class factories make, handed out as interface iid.
HRESULT ThumbnailProviderCreate(REFIID iid, void** object);
HRESULT OpenVerbCreate(REFIID iid, void** object);
HRESULT ConvertVerbCreate(REFIID iid, void** object);
