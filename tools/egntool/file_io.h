// Whole-file reading and writing for the egntool subcommands. Writes go through a temporary file
// beside the target, so an existing file is replaced only by a complete one; or, where the caller
// holds the file open to read the result, into the file itself.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// Reads the whole regular file at path as FileReadAll does, which the caller frees. A file longer
// than largest bytes is refused with tooLarge as the reason. Returns 1 with *data and *length set;
// 0 with *reason set, in the loader's words, and nothing allocated when it cannot be read whole,
// also when its length changes while it is read.
int ReadWholeFile(const std::string& path, uint64_t largest, const char* tooLarge,
                  unsigned char** data, size_t* length, std::string* reason);

// Writes length bytes as the file at path, replacing it only once all are written. Returns 0 with
// *reason set, in the BMP writer's words, the target untouched, on failure.
int WriteWholeFile(const std::string& path, const unsigned char* data, size_t length,
                   std::string* reason);

// Bytes of a file that lie in several buffers.
struct FilePiece {
  const unsigned char* data;
  size_t length;
};

// WriteWholeFile of the count pieces one after another, each written from where it lies.
int WriteFilePieces(const std::string& path, const FilePiece* pieces, int count,
                    std::string* reason);

// For the whole run of egntool: with keep 1 no file that is at an output, or appears there before
// it is whole, is replaced (the write fails instead), as without --force; with 0 (the default)
// outputs are replaced. Every write of the run, the BMP writer's included, takes it.
void FileWriteKeepExisting(int keep);
int FileWriteKeepsExisting();

// For the whole process: with into 1, a write whose target is an existing regular file (through
// links) goes into that file in place: cut to nothing and written, so that a program holding it
// open reads the bytes through its own descriptor, as thumbnail services read the file they
// handed out; it keeps its inode and permissions, and is left empty, never half written, when the
// write fails. With 0 (the default) every write goes through a temporary file.
void FileWriteIntoExisting(int into);
