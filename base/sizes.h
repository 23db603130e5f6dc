// The buffer sizes the whole system shares: whole paths, the parts of a split path, and the one
// buffer for composed message texts.
#pragma once

enum { PATH_BUFFER_SIZE = 1040, PATH_PART_SIZE = 260, MESSAGE_BUFFER_SIZE = 1024 };
