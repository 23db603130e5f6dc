// egntool info: what an EGN file holds.
#pragma once

#include <string>
#include <vector>

// Prints one line for each file on standard output, as text or, with json 1, as one JSON object
// (with an "error" member for a file it could not describe). Returns the batch exit status: a
// file fails when it cannot be read or its stream cannot be expanded; whatever else is wrong with
// it is told in its line.
int RunInfo(int json, const std::vector<std::string>& files);
