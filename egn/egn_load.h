// Loading one EGN file into the image record.
#pragma once

#include "egn/egn_read.h"
#include "surface/zbimage.h"

// Reads the file at path, expands it and hands the BMP image to the intake. Returns 1 when the
// record holds the file's picture (image 1 of 1); 0 after a failure that has been reported.
// number, the image wanted, is not used: an EGN file holds one picture.
int EGNload(HWND hwnd, ZBimage* image, const char* path, int number);

// Loads the EGN file that source gives, as EGNload loads one from disk; name stands for it in the
// messages and in the record's sourcePath.
int EGNloadSource(HWND hwnd, ZBimage* image, const char* name, const EGNsource* source);
