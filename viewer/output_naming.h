// Composing the path under which the current image is written, and the path splitting it rests on.
#pragma once

#include "base/sizes.h"

// Splits path into drive, directory, base name and extension (each a PATH_PART_SIZE buffer),
// character by character in the ANSI code page.
void SplitPath(const char* path, char* drive, char* dir, char* name, char* ext);

// Writes the drive and directory of the program's own executable into buffer (PATH_BUFFER_SIZE).
void ProgramDir(char* buffer);

// Rewrites savePath (PATH_BUFFER_SIZE) as its folder followed by the base name of sourcePath, a
// number suffix when count is not 1, and ext.
void MakeSaveName(char* savePath, const char* sourcePath, const char* ext, int count, int number);
