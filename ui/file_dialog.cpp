// Filling the common dialog structure that the open and the save dialog share.
#include "ui/file_dialog.h"

#include <string.h>

#include "base/sizes.h"

void FileDialogSetup(OPENFILENAMEA* dialog, HWND owner, const char* filter, char* file,
                     const char* title, DWORD flags, const char* defaultExtension) {
  memset(dialog, 0, sizeof *dialog);
  // The size without the Windows 2000 fields: the dialog then has no places bar.
  dialog->lStructSize = OPENFILENAME_SIZE_VERSION_400;
  dialog->hwndOwner = owner;
  dialog->lpstrFilter = filter;
  dialog->lpstrFile = file;
  dialog->nMaxFile = PATH_BUFFER_SIZE;
  dialog->lpstrTitle = title;
  dialog->Flags = flags;
  dialog->lpstrDefExt = defaultExtension;
}
