// What the probe programs share: one line of results each, written to the file the program is
// given, so the same program built for the Win32 layer and for Windows can be compared.
//
//   CLASS NAME: VALUE VALUE ...
//
// CLASS says how the two builds must agree: "exact", "near" (each colour channel within one
// step), or "info" (recorded, not compared).
#pragma once

#include <stdint.h>
#include <stdio.h>

// Opens the output named by the program's one argument; prints the usage and returns null
// without it.
FILE* ProbeOpenOutput(int argc, char** argv);

// One line of 0x00RRGGBB pixels (the unused byte is left out), written as RRGGBB.
void ProbeWritePixels(FILE* out, const char* check, const char* name, const uint32_t* pixels,
                      size_t count);
// One line of whole numbers.
void ProbeWriteNumbers(FILE* out, const char* check, const char* name, const long* values,
                       size_t count);
