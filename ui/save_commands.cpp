// Save, which proposes an output path in a save dialog, and Quick save, which writes under the
// composed path at once once a first save has set the output folder.
#include "ui/save_commands.h"

#include <string.h>

#include "base/report.h"
#include "base/text_compose.h"
#include "surface/bmp_writer.h"
#include "ui/file_dialog.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"
#include "viewer/output_naming.h"

char savePath[PATH_BUFFER_SIZE];

static const char SAVE_DEFAULT_NAME[] = "dummy.bmp";

// The proposed path: the folder of the last output (at first that of the last file opened, or
// the program's own), the source file's base name, and ".BMP". Returns 0 after telling the user
// when that path does not fit a path buffer: nothing is saved under a path cut short.
static int SaveProposePath(HWND hwnd, const ZBimage* image) {
  if (savePath[0] == '\0') {
    if (openPath[0] != '\0') {
      CopyTextPart(savePath, sizeof savePath, openPath, strlen(openPath));
    } else {
      ProgramDir(savePath);
      size_t used = strlen(savePath);
      CopyTextPart(savePath + used, sizeof savePath - used, SAVE_DEFAULT_NAME,
                   sizeof SAVE_DEFAULT_NAME - 1);
    }
  }
  if (MakeSaveName(savePath, image->sourcePath, ".BMP", image->imageCount, image->imageNumber)) {
    return 1;
  }
  ComposeText(messageBuffer, sizeof messageBuffer,
              "the output path for %s is too long; nothing was saved", image->sourcePath);
  ShowError(hwnd, ERR_OTHER, messageBuffer);
  return 0;
}

// The title a successful save set last, and the status line it replaced: a failed save puts the
// status line back rather than leave an earlier save's word that the picture is saved.
static char savedTitle[MESSAGE_BUFFER_SIZE];
static char statusTitle[MESSAGE_BUFFER_SIZE];

// Writes savePath; after a complete write the title names the source file. On failure the
// writer has shown its message, the title is the picture's status line and savePath is what it
// was before (kept): Quick save goes on writing where the last save went.
static void SaveWriteAndReport(HWND hwnd, ZBimage* image, const char* kept) {
  char title[MESSAGE_BUFFER_SIZE];
  GetWindowTextA(hwnd, title, sizeof title);
  int showsSaved = savedTitle[0] != '\0' && strcmp(title, savedTitle) == 0;
  if (ZBsave(hwnd, savePath, image) != 1) {
    CopyTextPart(savePath, sizeof savePath, kept, strlen(kept));
    if (showsSaved) SetWindowTextA(hwnd, statusTitle);
    return;
  }
  if (!showsSaved) CopyTextPart(statusTitle, sizeof statusTitle, title, strlen(title));
  ComposeText(savedTitle, sizeof savedTitle, "%s is saved.", image->sourcePath);
  SetWindowTextA(hwnd, savedTitle);
}

void SaveImage(HWND hwnd, ZBimage* image) {
  char kept[PATH_BUFFER_SIZE];
  CopyTextPart(kept, sizeof kept, savePath, strlen(savePath));
  if (image->bitCount == 0 || !SaveProposePath(hwnd, image)) return;
  OPENFILENAMEA dialog;
  FileDialogSetup(&dialog, hwnd, NATIVE_TEXT(SAVE_FILTER), savePath, NATIVE_TEXT(SAVE_TITLE),
                  OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "BMP");
  if (!GetSaveFileNameA(&dialog)) return;
  SaveWriteAndReport(hwnd, image, kept);
}

void QuickSaveImage(HWND hwnd, ZBimage* image) {
  if (image->bitCount == 0) return;
  if (savePath[0] == '\0') {
    SaveImage(hwnd, image);
    return;
  }
  char kept[PATH_BUFFER_SIZE];
  CopyTextPart(kept, sizeof kept, savePath, strlen(savePath));
  if (SaveProposePath(hwnd, image)) SaveWriteAndReport(hwnd, image, kept);
}
