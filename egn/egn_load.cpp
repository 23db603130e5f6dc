// The EGN loader: one EGN file read whole, expanded, and handed to the BMP intake.
#include "egn/egn_load.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/program_name.h"
#include "base/text_compose.h"
#include "egn/egn_check.h"
#include "surface/bmp_intake.h"
#include "viewer/error_report.h"

// The loader's own refusals share the error reporter's caption and style.
static void EGNshowFault(HWND hwnd, EGNfault fault, const char* path, const EGNheader* header) {
  EGNcomposeFault(messageBuffer, sizeof messageBuffer, fault, path, header);
  MessageBoxA(hwnd, messageBuffer, PROGRAM_NAME, MB_OK | MB_ICONERROR);
}

// Reads the whole file into a buffer of its length + EGN_SPARE_BYTES. Returns the buffer, or null
// after the failure has been reported.
static unsigned char* EGNreadFile(HWND hwnd, const char* path, size_t* length) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) {
    ComposeText(messageBuffer, sizeof messageBuffer, "open %s ", path);
    ShowError(hwnd, ERR_OPEN, messageBuffer);
    return nullptr;
  }
  long end = -1;
  if (fseek(file, 0, SEEK_END) == 0) end = ftell(file);
  rewind(file);
  // A first byte that cannot be read (a folder, say) is a read error before any length is
  // trusted: a folder's end position can be huge.
  fgetc(file);
  int unreadable = ferror(file);
  rewind(file);
  if (unreadable || end < 0 || static_cast<unsigned long>(end) > SIZE_MAX - EGN_SPARE_BYTES) {
    ShowError(hwnd, ERR_READ, nullptr);
    fclose(file);
    return nullptr;
  }
  *length = static_cast<size_t>(end);
  // The input buffer keeps EGN_SPARE_BYTES after the file, as the output buffer does; they are
  // never filled from the file, and expansion never reads them (it is bounded by the length).
  unsigned char* input = static_cast<unsigned char*>(malloc(*length + EGN_SPARE_BYTES));
  if (input == nullptr) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    fclose(file);
    return nullptr;
  }
  if (fread(input, 1, *length, file) != *length) {
    ShowError(hwnd, ERR_READ, nullptr);
    free(input);
    fclose(file);
    return nullptr;
  }
  fclose(file);
  return input;
}

// Checks the header and expands the stream into a new buffer of size + EGN_SPARE_BYTES. Returns
// the buffer, or null after the refusal has been shown.
static unsigned char* EGNexpandInput(HWND hwnd, const char* path, unsigned char* input,
                                     size_t length, EGNheader* header) {
  EGNfault fault = EGNcheckHeader(input, length, header);
  if (fault != EGN_FAULT_NONE && fault != EGN_FAULT_SIZE) {
    EGNshowFault(hwnd, fault, path, header);
    return nullptr;
  }
  // A size above the largest is one that could not be allocated: the same message.
  unsigned char* output = nullptr;
  if (fault == EGN_FAULT_NONE)
    output = static_cast<unsigned char*>(malloc(header->size + EGN_SPARE_BYTES));
  if (output == nullptr) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return nullptr;
  }
  fault = EGNexpandFile(input, length, header, output);
  if (fault != EGN_FAULT_NONE) {
    EGNshowFault(hwnd, fault, path, header);
    free(output);
    return nullptr;
  }
  return output;
}

int EGNload(HWND hwnd, ZBimage* image, const char* path, int) {
  size_t length;
  unsigned char* input = EGNreadFile(hwnd, path, &length);
  if (input == nullptr) return 0;
  EGNheader header;
  unsigned char* output = EGNexpandInput(hwnd, path, input, length, &header);
  int loaded = output != nullptr && ZBmake2(hwnd, image, output, header.size, 0) == 1;
  if (loaded) {
    CopyTextPart(image->sourcePath, sizeof image->sourcePath, path, strlen(path));
    image->imageCount = 1;
    image->imageNumber = 1;
  }
  free(output);
  free(input);
  return loaded;
}
