// What egntool needs of the system beyond the system code, with a POSIX and a Win32 file: file
// identity, the console, processors, temporary folders (the reason a call failed is in
// system_reason.h).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

// What tells one file from every other: device and inode, or volume serial and file index.
struct SystemFileId {
  uint64_t volume, index;
  bool operator<(const SystemFileId& other) const {
    return volume != other.volume ? volume < other.volume : index < other.index;
  }
};

// The identity of the file or folder at path (links followed). Returns 0 when it cannot be had.
int SystemFileIdentify(const std::string& path, SystemFileId* id);
// 1 when something is at path, a link that leads nowhere included.
int SystemPathTaken(const std::string& path);
// 1 when path is a folder; otherwise 0 with *reason set to the system's words.
int SystemIsFolder(const std::string& path, std::string* reason);
// A file name as the file system compares names: as it is, or in upper case where case is ignored.
std::string SystemNameKey(const std::string& name);
// path as the system writes paths: '/' becomes '\' on Windows.
std::string SystemPathForm(const std::string& path);

enum SystemOpenEnd {
  SYSTEM_OPENED,       // *fd is open
  SYSTEM_NOT_OPENED,   // SystemReason says why
  SYSTEM_NOT_REGULAR,  // a folder, a device, a pipe
};
// Opens path for reading, or for writing when writing is 1 (never creating it), when it is a
// regular file, never waiting for a pipe's other end: *fd its file descriptor, *size its length.
SystemOpenEnd SystemOpenRegular(const std::string& path, int writing, int* fd, uint64_t* size);

// Makes a new folder of egntool's own for temporary files. Returns 0 with *reason set when none
// can be made.
int SystemMakeTempFolder(std::string* folder, std::string* reason);
void SystemRemoveFolder(const std::string& folder);

// Makes the entries of folder (the names moved into it) last through a power cut: its own flush
// where the system has one (POSIX); Windows offers a program none for folders. Returns 0 with
// *reason set when the flush fails.
int SystemFlushFolder(const std::string& folder, std::string* reason);

// Makes sure standard input, output and error are open, on a null device that refuses the
// transfer for any that was closed: a file the program opens then never takes their place, and a
// write to a closed standard output fails as it would have.
void SystemHoldStandardStreams(void);

// Standard input and output carry bytes as they are (no line-end or end-of-file translation).
void SystemBinaryStreams(void);

// Makes the console, if any, show the program's texts, whatever its code page; undone at exit.
void SystemConsoleBegin(void);
// 1 when stream is a terminal or console (a device such as NUL is not).
int SystemIsTerminal(FILE* stream);
// The width of the terminal of stream; 80 when it cannot be told.
size_t SystemTerminalColumns(FILE* stream);
// Writes line on the terminal of stream, over the line shown before it; with an empty line, only
// clears it.
void SystemShowOverLine(FILE* stream, const std::string& line);

// 1 where "/?" asks a program for help (Windows).
int SystemHelpWord(void);

// The bytes of physical memory; 0 when they cannot be told.
uint64_t SystemPhysicalMemory(void);

// The processors this process may run on.
size_t SystemProcessorCount(void);
