// Bytes from a seeded generator.
#include "tests/support/random_bytes.h"

// Makes test data from a std::mt19937 that the caller owns or a seed starts. Values are taken from
// the generator directly and cut down with % or a cast, because the standard fixes its output but
// not that of the distributions. The number and order of the draws shape the result: one draw more
// changes everything after it.
std::vector<unsigned char> RandomBytes(std::mt19937* random, size_t length) {
  std::vector<unsigned char> bytes(length);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>((*random)());
  return bytes;
}

std::vector<unsigned char> RandomBytes(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  return RandomBytes(&random, length);
}

std::vector<unsigned char> RepeatedRows(std::mt19937* random, size_t window, size_t flatMost,
                                        size_t length) {
  std::vector<unsigned char> data;
  while (data.size() < length) {
    const size_t kind = (*random)() % 4;
    if (kind <= 1) {
      std::vector<unsigned char> rows[3];
      // A row has 1 to window / 3 bytes, so window must be at least 3; 300 gives rows of up to
      // 100.
      rows[0].resize(1 + (*random)() % (window / 3));
      for (unsigned char& byte : rows[0]) byte = static_cast<unsigned char>((*random)() % 4 * 0x41);
      for (int i = 1; i < 3; i++) {
        // Each row copies the one before it and redraws the bytes from a random place on.
        rows[i] = rows[i - 1];
        for (size_t at = (*random)() % rows[i].size(); at < rows[i].size(); at++)
          rows[i][at] = static_cast<unsigned char>((*random)() % 4 * 0x41);
      }
      for (size_t count = 2 + (*random)() % 12; count > 0; count--) {
        const std::vector<unsigned char>& row = rows[(*random)() % 3];
        data.insert(data.end(), row.begin(), row.end());
      }
    } else if (kind == 2) {
      data.insert(data.end(), 1 + (*random)() % flatMost, static_cast<unsigned char>((*random)()));
    } else {
      // May add nothing; the outer loop then simply draws again.
      for (size_t count = (*random)() % 40; count > 0; count--)
        data.push_back(static_cast<unsigned char>((*random)()));
    }
  }
  data.resize(length);
  return data;
}
