// The fields of a BMP file image that the system reads or writes: offsets from the start of the
// file (little-endian values), header sizes and the file type.
#pragma once

#include <stdint.h>

static const uint32_t BMP_FILE_HEADER_SIZE = 14;
static const uint32_t BMP_INFO_HEADER_SIZE = 40;
// The file header and a 40-byte information header: where a colour table or masks follow.
static const uint32_t BMP_HEADERS_SIZE = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;
static const uint32_t BMP_OS2_HEADER_SIZE = 12;
static const uint32_t BMP_MASKS_SIZE = 12;

static const uint32_t BMP_OFF_BITS_AT = 10;
static const uint32_t BMP_INFO_SIZE_AT = 14;
static const uint32_t BMP_WIDTH_AT = 18;
static const uint32_t BMP_HEIGHT_AT = 22;
static const uint32_t BMP_BIT_COUNT_AT = 28;
static const uint32_t BMP_COMPRESSION_AT = 30;
// Everything up to and including biCompression.
static const uint32_t BMP_FIELDS_END = 34;

// biCompression values: plain pixels, run-length coded 8- and 4-bit pixels, bit fields, a JPEG or
// PNG file in place of the pixels, and bit fields with an alpha mask after the three colour masks.
// After an OS/2 2.x header, 3 and 4 are Huffman 1D and 24-bit run-length coding instead.
static const uint32_t BMP_RGB = 0;
static const uint32_t BMP_RLE8 = 1;
static const uint32_t BMP_RLE4 = 2;
static const uint32_t BMP_BIT_FIELDS = 3;
static const uint32_t BMP_JPEG = 4;
static const uint32_t BMP_PNG = 5;
static const uint32_t BMP_ALPHA_BIT_FIELDS = 6;

// "BM" read as a little-endian 16-bit value.
static const uint16_t BMP_FILE_TYPE = 0x4D42;
