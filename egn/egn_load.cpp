// The EGN loader: one EGN file read header first, expanded, and handed to the BMP intake.
#include "egn/egn_load.h"

#include <stdlib.h>
#include <string.h>

#include "base/file_failure.h"
#include "base/program_name.h"
#include "base/report.h"
#include "base/text_compose.h"
#include "egn/egn_check.h"
#include "egn/egn_read.h"
#include "surface/bmp_intake.h"

void EGNreportFault(HWND hwnd, const char* path, EGNfault fault, const EGNheader* header) {
  // A size above the largest is one that could not be allocated: the same message.
  if (fault == EGN_FAULT_SIZE) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return;
  }
  // The loader's own refusals share the error reporter's caption and style.
  EGNcomposeFault(messageBuffer, sizeof messageBuffer, fault, path, header);
  ReportBox(hwnd, messageBuffer, PROGRAM_NAME, MB_OK | MB_ICONERROR);
}

int EGNreportRead(HWND hwnd, const char* path, EGNreadEnd end, const EGNinput* input) {
  switch (end) {
    case EGN_READ_DONE:
      return 1;
    case EGN_READ_NOT_OPENED:
      ReportReadFailure(hwnd, path, FILE_READ_NOT_OPENED, input->systemError);
      return 0;
    case EGN_READ_NOT_REGULAR:
      ReportReadFailure(hwnd, path, FILE_READ_NOT_REGULAR, input->systemError);
      return 0;
    case EGN_READ_FAILED:
      ReportReadFailure(hwnd, path, FILE_READ_FAILED, input->systemError);
      return 0;
    case EGN_READ_NO_MEMORY:
      ReportReadFailure(hwnd, path, FILE_READ_NO_MEMORY, input->systemError);
      return 0;
    case EGN_READ_FAULT:
      break;
  }
  EGNreportFault(hwnd, path, input->fault, &input->header);
  return 0;
}

// Expands the stream into a new buffer of size + EGN_SPARE_BYTES. Returns the buffer, or null
// after the refusal has been shown.
static unsigned char* EGNexpandInput(HWND hwnd, const char* path, const EGNinput* input) {
  unsigned char* output = static_cast<unsigned char*>(malloc(input->header.size + EGN_SPARE_BYTES));
  if (output == nullptr) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return nullptr;
  }
  EGNfault fault = EGNexpandFile(input->bytes, input->length, &input->header, output);
  if (fault != EGN_FAULT_NONE) {
    EGNreportFault(hwnd, path, fault, &input->header);
    free(output);
    return nullptr;
  }
  return output;
}

// Expands what was read and hands it to the intake; input->bytes is freed.
static int EGNloadInput(HWND hwnd, ZBimage* image, const char* path, EGNinput* input) {
  unsigned char* output = EGNexpandInput(hwnd, path, input);
  // The stream is not needed once expanded: the intake's pixels take its place.
  free(input->bytes);
  int loaded = output != nullptr && ZBmake2(hwnd, image, output, input->header.size, 0) == 1;
  if (loaded) {
    CopyTextPart(image->sourcePath, sizeof image->sourcePath, path, strlen(path));
    image->imageCount = 1;
    image->imageNumber = 1;
  }
  free(output);
  return loaded;
}

int EGNload(HWND hwnd, ZBimage* image, const char* path, int) {
  EGNinput input;
  EGNreadEnd end = EGNreadInput(path, &input);
  return EGNreportRead(hwnd, path, end, &input) && EGNloadInput(hwnd, image, path, &input);
}

int EGNloadSource(HWND hwnd, ZBimage* image, const char* name, const EGNsource* source) {
  EGNinput input;
  EGNreadEnd end = EGNreadSource(source, &input);
  return EGNreportRead(hwnd, name, end, &input) && EGNloadInput(hwnd, image, name, &input);
}
