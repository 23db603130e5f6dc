; The Windows installer of Morvane Load, built with NSIS's makensis on Linux (dist/CMakeLists.txt).
; It installs for the current user alone, without administrator rights: the programs into
; %LOCALAPPDATA%\Programs\Morvane Load, the file association into HKCU\Software\Classes, a Start
; menu entry, and an uninstaller that takes away every file and key it made and nothing else.
;
; makensis -DVERSION=... -DOUTFILE=... -DVIEWER=... -DSHELL_X86=... -DSHELL_X64=... -DREADME=...
;          -DICON=... -DTHUMBNAIL_CLSID=... -DOPEN_VERB_CLSID=... -DCONVERT_VERB_CLSID=...
;          [-DEGNTOOL=...] morvane-load.nsi
; Without EGNTOOL the installer has no converter and no "Convert to PNG" verb.

Unicode true
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Morvane Load"
!define PROGID "MorvaneLoad.EGN"
!define CLASSES "Software\Classes"
!define APPLICATION "${CLASSES}\Applications\morvane-load.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MorvaneLoad"
; The shell's thumbnail handler slot of a file type (IThumbnailProvider).
!define THUMBNAIL_SLOT "{E357FCCD-A995-4576-B01F-234630154E96}"
!define START_MENU_LINK "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PRODUCT} team"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A shell extension class under CLASS_ROOT, as an apartment-threaded server in DLL.
!macro WRITE_CLASS CLASS_ROOT CLSID NAME DLL
  WriteRegStr HKCU "${CLASS_ROOT}\${CLSID}" "" "${NAME}"
  WriteRegStr HKCU "${CLASS_ROOT}\${CLSID}\InprocServer32" "" "$INSTDIR\${DLL}"
  WriteRegStr HKCU "${CLASS_ROOT}\${CLSID}\InprocServer32" "ThreadingModel" "Apartment"
!macroend

; The classes in one architecture's DLL. On 64-bit Windows HKCU\Software\Classes\CLSID has two
; views: 64-bit programs (Explorer) read CLSID, 32-bit ones (their file dialogs) read
; Wow6432Node\CLSID.
!macro WRITE_CLASSES CLASS_ROOT DLL
  !insertmacro WRITE_CLASS "${CLASS_ROOT}" "${THUMBNAIL_CLSID}" "${PRODUCT} thumbnails" "${DLL}"
  !insertmacro WRITE_CLASS "${CLASS_ROOT}" "${OPEN_VERB_CLSID}" "${PRODUCT} open" "${DLL}"
  !ifdef EGNTOOL
    !insertmacro WRITE_CLASS "${CLASS_ROOT}" "${CONVERT_VERB_CLSID}" "${PRODUCT} convert to PNG" "${DLL}"
  !endif
!macroend

!macro DELETE_CLASSES CLASS_ROOT
  DeleteRegKey HKCU "${CLASS_ROOT}\${THUMBNAIL_CLSID}"
  DeleteRegKey HKCU "${CLASS_ROOT}\${OPEN_VERB_CLSID}"
  DeleteRegKey HKCU "${CLASS_ROOT}\${CONVERT_VERB_CLSID}"
!macroend

; On 64-bit Windows every key is written and removed through the 64-bit view, where each lies
; under the name it has: the file type's keys are one for both views, each view's classes apart.
!macro NATIVE_REGISTRY_VIEW
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

; SHCNE_ASSOCCHANGED: Explorer reads the associations again, without a new logon.
!macro NOTIFY_SHELL
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section
  SetShellVarContext current
  !insertmacro NATIVE_REGISTRY_VIEW
  SetOutPath "$INSTDIR"
  File "/oname=morvane-load.exe" "${VIEWER}"
  !ifdef EGNTOOL
    File "/oname=egntool.exe" "${EGNTOOL}"
  !endif
  File "/oname=morvane-shell-x86.dll" "${SHELL_X86}"
  ${If} ${RunningX64}
    File "/oname=morvane-shell-x64.dll" "${SHELL_X64}"
  ${EndIf}
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "${START_MENU_LINK}" "$INSTDIR\morvane-load.exe"

  ; .egn in any case: the registry's names are without case.
  WriteRegStr HKCU "${CLASSES}\.egn" "" "${PROGID}"
  WriteRegStr HKCU "${CLASSES}\.egn" "PerceivedType" "image"
  WriteRegStr HKCU "${CLASSES}\.egn\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${CLASSES}\.egn\ShellEx\${THUMBNAIL_SLOT}" "" "${THUMBNAIL_CLSID}"

  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "EGN picture"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\morvane-load.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell" "" "open"
  ; Open: Explorer hands the whole selection to the drop target, which starts one viewer with
  ; every file, one queue; the command serves callers that open one file (ShellExecute).
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open" "MultiSelectModel" "Player"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\morvane-load.exe" -- "%1"'
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\DropTarget" "CLSID" "${OPEN_VERB_CLSID}"
  !ifdef EGNTOOL
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\convert" "" "Convert to PNG"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\convert" "MultiSelectModel" "Player"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\convert\DropTarget" "CLSID" "${CONVERT_VERB_CLSID}"
  !endif

  ; Open with: the program by name, with the types it takes.
  WriteRegStr HKCU "${APPLICATION}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr HKCU "${APPLICATION}\DefaultIcon" "" "$INSTDIR\morvane-load.exe,0"
  WriteRegStr HKCU "${APPLICATION}\SupportedTypes" ".egn" ""
  WriteRegStr HKCU "${APPLICATION}\shell\open\command" "" '"$INSTDIR\morvane-load.exe" -- "%1"'

  ${If} ${RunningX64}
    !insertmacro WRITE_CLASSES "${CLASSES}\CLSID" "morvane-shell-x64.dll"
    !insertmacro WRITE_CLASSES "${CLASSES}\Wow6432Node\CLSID" "morvane-shell-x86.dll"
  ${Else}
    !insertmacro WRITE_CLASSES "${CLASSES}\CLSID" "morvane-shell-x86.dll"
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT} team"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvane-load.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  !insertmacro NOTIFY_SHELL
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro NATIVE_REGISTRY_VIEW
  Delete "${START_MENU_LINK}"
  Delete "$INSTDIR\morvane-load.exe"
  Delete "$INSTDIR\egntool.exe"
  ; A shell extension still loaded by Explorer goes at the next start.
  Delete /REBOOTOK "$INSTDIR\morvane-shell-x86.dll"
  Delete /REBOOTOK "$INSTDIR\morvane-shell-x64.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  ; The extension's key is shared with other programs: only what is this program's goes.
  ReadRegStr $0 HKCU "${CLASSES}\.egn" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.egn" ""
    DeleteRegValue HKCU "${CLASSES}\.egn" "PerceivedType"
  ${EndIf}
  DeleteRegValue HKCU "${CLASSES}\.egn\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.egn\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\.egn\ShellEx\${THUMBNAIL_SLOT}" ""
  ${If} $0 == "${THUMBNAIL_CLSID}"
    DeleteRegKey HKCU "${CLASSES}\.egn\ShellEx\${THUMBNAIL_SLOT}"
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\.egn\ShellEx"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.egn"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${APPLICATION}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\Applications"
  !insertmacro DELETE_CLASSES "${CLASSES}\CLSID"
  DeleteRegKey /ifempty HKCU "${CLASSES}\CLSID"
  ${If} ${RunningX64}
    !insertmacro DELETE_CLASSES "${CLASSES}\Wow6432Node\CLSID"
    DeleteRegKey /ifempty HKCU "${CLASSES}\Wow6432Node\CLSID"
    DeleteRegKey /ifempty HKCU "${CLASSES}\Wow6432Node"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro NOTIFY_SHELL
SectionEnd
