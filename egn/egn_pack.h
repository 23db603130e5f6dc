// Packing any byte string (a BMP file image) into a complete EGN file.
#pragma once

#include <stddef.h>
#include <stdint.h>
