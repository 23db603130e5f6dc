// Bytes from a seeded generator.
#include "tests/support/random_bytes.h"

std::vector<unsigned char> RandomBytes(std::mt19937* random, size_t length) {
  std::vector<unsigned char> bytes(length);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>((*random)());
  return bytes;
}

std::vector<unsigned char> RandomBytes(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  return RandomBytes(&random, length);
}
