// Reading a whole file, or what is left of a stream, into memory.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <vector>

// Reads what is left of stream into a new malloc'd buffer. Returns 1 with *data and *length set;
// 0 with nothing allocated and errno set when reading fails or memory runs out.
int FileReadStream(FILE* stream, unsigned char** data, size_t* length);

// Opens path and reads it whole as FileReadStream does; 0 also when it cannot be opened.
int FileReadWhole(const char* path, unsigned char** data, size_t* length);

// The same into bytes, for the C++ programs around the system.
int FileReadBytes(const char* path, std::vector<unsigned char>* bytes);
