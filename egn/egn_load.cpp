// The EGN loader: one EGN file read whole, expanded, and handed to the BMP intake.
#include "egn/egn_load.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "egn/egn_format.h"
#include "surface/bmp_intake.h"
#include "viewer/error_report.h"
#include "viewer/program_name.h"
#include "viewer/text_compose.h"

// The loader's own refusals share the error reporter's caption and style.
static void EGNshowRefusal(HWND hwnd) {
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
  if (unreadable || end < 0 || (unsigned long)end > SIZE_MAX - EGN_SPARE_BYTES) {
    ShowError(hwnd, ERR_READ, nullptr);
    fclose(file);
    return nullptr;
  }
  *length = (size_t)end;
  unsigned char* input = (unsigned char*)malloc(*length + EGN_SPARE_BYTES);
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

// Checks the header in the order length, type, parameter set. Returns 0 after the refusal has
// been shown.
static int EGNcheckHeader(HWND hwnd, const char* path, unsigned char* input, size_t length,
                          EGNheader* header) {
  if (!EGNreadHeader(input, length, header)) {
    ComposeText(messageBuffer, sizeof messageBuffer,
                "%s is too short to be an EGN file; it is damaged or of another kind.", path);
  } else if (header->type != 0) {
    ComposeText(messageBuffer, sizeof messageBuffer, "%s is not support type(%x)", path,
                (unsigned)header->type);
  } else if (header->set >= EGN_SET_COUNT) {
    ComposeText(messageBuffer, sizeof messageBuffer,
                "%s names an unknown compression setting (%d); the file is damaged.", path,
                header->set);
  } else {
    return 1;
  }
  EGNshowRefusal(hwnd);
  return 0;
}

int EGNload(HWND hwnd, ZBimage* image, const char* path, int) {
  size_t length;
  unsigned char* input = EGNreadFile(hwnd, path, &length);
  if (input == nullptr) return 0;

  EGNheader header;
  unsigned char* output = nullptr;
  int loaded = 0;
  if (!EGNcheckHeader(hwnd, path, input, length, &header)) goto done;
  if (header.size <= EGN_LARGEST_SIZE) output = (unsigned char*)malloc(header.size + EGN_SPARE_BYTES);
  if (output == nullptr) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    goto done;
  }
  if (!EGNexpand(input + header.streamOffset, length - header.streamOffset, output, header.size,
                 header.set)) {
    ComposeText(messageBuffer, sizeof messageBuffer,
                "%s ends before its picture is complete; the file is damaged or cut short.", path);
    EGNshowRefusal(hwnd);
    goto done;
  }
  if (ZBmake2(hwnd, image, output, header.size, 0) != 1) goto done;
  CopyTextPart(image->sourcePath, sizeof image->sourcePath, path, strlen(path));
  image->imageCount = 1;
  image->imageNumber = 1;
  loaded = 1;
done:
  free(output);
  free(input);
  return loaded;
}
