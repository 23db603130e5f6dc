// Loading one EGN file into the image record.
#pragma once

#include "egn/egn_read.h"
#include "surface/zbimage.h"

// Reads the file at path, expands it and hands the BMP image to the intake. Returns 1 when the
// record holds the file's picture (image 1 of 1); 0 after a failure that has been reported.
// number, the image wanted, is not used: an EGN file holds one picture.
int EGNload(HWND hwnd, ZBimage* image, const char* path, int number);

// Reports how reading the EGN file at path ended, as the loader does: for EGN_READ_DONE nothing
// (returns 1); otherwise the failure with the system's reason, or the header's fault (returns 0).
// Every reader of EGN files reports through it and EGNreportFault, so that one failure has one
// wording in the viewer and in every egntool subcommand.
int EGNreportRead(HWND hwnd, const char* path, EGNreadEnd end, const EGNinput* input);

// Reports fault, found in the EGN file at path with *header, as the loader does.
void EGNreportFault(HWND hwnd, const char* path, EGNfault fault, const EGNheader* header);

// Loads the EGN file that source gives, as EGNload loads one from disk; name stands for it in the
// messages and in the record's sourcePath.
int EGNloadSource(HWND hwnd, ZBimage* image, const char* name, const EGNsource* source);
