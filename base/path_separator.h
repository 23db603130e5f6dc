// The separator the platform joins folder and file names with. '/' separates on Windows too.
#pragma once

#ifdef _WIN32
#define PATH_SEPARATOR '\\'
#else
#define PATH_SEPARATOR '/'
#endif
