// The probe programs' result lines.
#include "tests/probes/probe_output.h"

// Opens a probe's result file and prints labelled lines of pixels or numbers to it; the caller
// owns the open file and closes it.
FILE* ProbeOpenOutput(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT-FILE\n", argc > 0 ? argv[0] : "probe");
    return nullptr;
  }
  // Binary mode keeps each line end a bare \n on Windows too, so outputs from both builds can
  // match byte for byte.
  FILE* out = fopen(argv[1], "wb");
  if (out == nullptr) perror(argv[1]);
  return out;
}

void ProbeWritePixels(FILE* out, const char* check, const char* name, const uint32_t* pixels,
                      size_t count) {
  fprintf(out, "%s %s:", check, name);
  for (size_t i = 0; i < count; ++i)
    fprintf(out, " %06X", static_cast<unsigned>(pixels[i] & 0xFFFFFF));
  fputc('\n', out);
}

void ProbeWriteNumbers(FILE* out, const char* check, const char* name, const long* values,
                       size_t count) {
  fprintf(out, "%s %s:", check, name);
  for (size_t i = 0; i < count; ++i) fprintf(out, " %ld", values[i]);
  fputc('\n', out);
}
