// Generated BMP file images for the viewer tests, the colour each pixel must show, and EGN files
// packed from them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct TestPicture {
  int width;
  int height;
  int bitCount;      // 2, 4, 8, 16, 24 or 32
  int bitfields565;  // 16 bits: BI_BITFIELDS with the 5-6-5 masks instead of BI_RGB 5-5-5
  int topDown;       // rows stored top row first (negative biHeight)
  uint32_t solid;    // 0: a pattern that differs from pixel to pixel; else this one colour
};

// The complete BMP file image of the picture.
std::vector<unsigned char> TestPictureBmp(const TestPicture& picture);
// 0x00RRGGBB that the pixel at column x, row y (row 0 at the top) must show on screen.
uint32_t TestPictureColour(const TestPicture& picture, int x, int y);
// Packs the picture into an EGN file at path. Returns 1 when the file was written whole.
int WriteTestEgn(const std::string& path, const TestPicture& picture);
