// The picture in the image record as a PNG file holding exactly the pixels of its BMP save.
#pragma once

#include <string>

#include "surface/zbimage.h"

// Writes image as the PNG file at path, replacing it only once it is whole: 2-, 4- and 8-bit
// pictures as palette PNGs of the same depth with the colour table's entries, 16-bit ones and
// 32-bit ones of other than the standard masks as RGB converted as the BMP save converts them,
// other 24- and 32-bit ones as RGB. Returns 0 with *reason set when it cannot.
int PicturePng(const ZBimage& image, int level, const std::string& path, std::string* reason);
