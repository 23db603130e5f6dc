// Generated BMP file images for the viewer tests, the colour each pixel must show, and EGN files
// packed from them.
#include "tests/ui/test_pictures.h"

#include <algorithm>

#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"

static int PaletteSize(const TestPicture& picture) {
  if (picture.bitCount > 8) return 0;
  return 1 << picture.bitCount;
}

// Palette entry i: colours far apart so a wrong index shows.
static uint32_t PaletteColour(int i) {
  return static_cast<uint32_t>((i * 97 + 13) % 256) << 16 |
         static_cast<uint32_t>((i * 53 + 200) % 256) << 8 |
         static_cast<uint32_t>((i * 31 + 7) % 256);
}

// 5-bit and 6-bit channels show as their top bits repeated into the low ones.
static uint32_t Expand(uint32_t value, int bits) {
  return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

// 16-bit channel levels whose 8-bit value is the same whether a GDI repeats the top bits or
// rounds v * 255 / max: the test is about where pixels land, not about that choice.
static const uint32_t LEVELS_5[] = {0, 5, 10, 16, 21, 26, 31};
static const uint32_t LEVELS_6[] = {0, 10, 21, 32, 42, 53, 63};

static uint32_t Pattern16(const TestPicture& picture, int x, int y) {
  uint32_t r = LEVELS_5[(x + y) % 7], b = LEVELS_5[(x + 3 * y) % 7];
  if (picture.bitfields565) return r << 11 | LEVELS_6[(2 * x + y) % 7] << 5 | b;
  return r << 10 | LEVELS_5[(2 * x + y) % 7] << 5 | b;
}

static uint32_t PatternValue(const TestPicture& picture, int x, int y) {
  switch (picture.bitCount) {
    case 2:
    case 4:
    case 8:
      return static_cast<uint32_t>(x * 3 + y * 5) % static_cast<uint32_t>(PaletteSize(picture));
    case 16:
      return Pattern16(picture, x, y);
    default:
      return static_cast<uint32_t>(x * 41 + y * 1031 + (x ^ y) * 65537) & 0xFFFFFF;
  }
}

// The stored value of a solid colour: palette index 1 holds it for palette pictures.
static uint32_t StoredValue(const TestPicture& picture, int x, int y) {
  if (picture.solid == 0) return PatternValue(picture, x, y);
  if (picture.bitCount <= 8) return 1;
  if (picture.bitCount == 16) {
    uint32_t r = picture.solid >> 19 & 0x1F, g = picture.solid >> 10 & 0x3F,
             b = picture.solid >> 3 & 0x1F;
    return picture.bitfields565 ? (r << 11 | g << 5 | b) : (r << 10 | (g >> 1) << 5 | b);
  }
  return picture.solid;
}

static uint32_t EntryColour(const TestPicture& picture, int i) {
  if (picture.solid != 0 && i == 1) return picture.solid;
  return PaletteColour(i);
}

uint32_t TestPictureColour(const TestPicture& picture, int x, int y) {
  uint32_t value = StoredValue(picture, x, y);
  if (picture.bitCount <= 8) return EntryColour(picture, static_cast<int>(value));
  if (picture.bitCount == 16) {
    if (picture.bitfields565)
      return Expand(value >> 11 & 0x1F, 5) << 16 | Expand(value >> 5 & 0x3F, 6) << 8 |
             Expand(value & 0x1F, 5);
    return Expand(value >> 10 & 0x1F, 5) << 16 | Expand(value >> 5 & 0x1F, 5) << 8 |
           Expand(value & 0x1F, 5);
  }
  return value & 0xFFFFFF;
}

static void Put32(std::vector<unsigned char>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++)
    out[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// The file as BuildBmp lays it out (the suites' one BMP builder), with the picture's own colour
// table and pixels.
std::vector<unsigned char> TestPictureBmp(const TestPicture& picture) {
  int is565 = picture.bitCount == 16 && picture.bitfields565;
  BmpFixture fixture = BuildBmp({40,
                                 picture.width,
                                 picture.topDown ? -picture.height : picture.height,
                                 static_cast<uint16_t>(picture.bitCount),
                                 is565 ? 3u : 0u,
                                 {0xF800, 0x07E0, 0x001F}});
  std::vector<unsigned char>& out = fixture.bytes;
  for (int i = 0; i < fixture.colourCount; i++)
    Put32(out, fixture.colourOffset + 4 * static_cast<size_t>(i), EntryColour(picture, i));
  std::fill(out.begin() + static_cast<long>(fixture.pixelOffset), out.end(), 0);
  for (int y = 0; y < picture.height; y++) {
    int storedRow = picture.topDown ? y : picture.height - 1 - y;
    size_t row = fixture.pixelOffset + fixture.stride * static_cast<size_t>(storedRow);
    for (int x = 0; x < picture.width; x++) {
      uint32_t value = StoredValue(picture, x, y);
      size_t bit = static_cast<size_t>(x * picture.bitCount);
      if (picture.bitCount < 8) {
        int shift = 8 - picture.bitCount - static_cast<int>(bit % 8);
        out[row + bit / 8] = static_cast<unsigned char>(out[row + bit / 8] | value << shift);
      } else {
        for (int i = 0; i < picture.bitCount / 8; i++)
          out[row + bit / 8 + static_cast<size_t>(i)] =
              static_cast<unsigned char>(value >> (8 * i));
      }
    }
  }
  return out;
}

int WriteTestEgn(const std::string& path, const TestPicture& picture) {
  std::vector<unsigned char> file = PackedEgn(TestPictureBmp(picture), 0, 0);
  return !file.empty() && WriteFileBytes(path, file);
}
