// Composing the path under which the current image is written, and the path splitting it rests on.
#pragma once

#include "base/sizes.h"

// Splits path into drive, directory, base name and extension (each a PATH_PART_SIZE buffer),
// character by character in the ANSI code page. Returns 1 when every part fitted its buffer; 0
// when one had to be cut (on a character boundary), so the parts no longer join into path.
int SplitPath(const char* path, char* drive, char* dir, char* name, char* ext);

// Writes the drive and directory of the program's own executable into buffer (PATH_BUFFER_SIZE).
void ProgramDir(char* buffer);

// Rewrites savePath (PATH_BUFFER_SIZE) as its folder followed by the base name of sourcePath, a
// number suffix when count is not 1, and ext. Returns 1 when it did; 0, with savePath untouched,
// when a part or the whole does not fit its buffer: a cut path would name another file.
int MakeSaveName(char* savePath, const char* sourcePath, const char* ext, int count, int number);
