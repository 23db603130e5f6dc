// egntool info's description of a BMP file image, from the layout reader.
#include "tools/egntool/bmp_description.h"

#include <stdio.h>

#include "surface/bmp_format.h"
#include "surface/bmp_layout.h"
#include "tools/egntool/json_text.h"

// An OS/2 2.x header may end after any of its fields, from 16 bytes up to its whole 64.
static const uint32_t OS2_V2_SMALLEST = 16, OS2_V2_LARGEST = 64;

struct HeaderKind {
  uint32_t size;
  const char* name;
};

// Sizes must differ from one another, as the size alone picks the entry. 40, 52 and 56 also lie in
// the OS/2 2.x range of 16 to 64; an entry here takes them out of it.
static const HeaderKind HEADER_KINDS[] = {
    {BMP_OS2_HEADER_SIZE, "OS/2 1.x"},
    {40, "Windows"},
    {52, "Windows V2"},
    {56, "Windows V3"},
    {108, "Windows V4"},
    {124, "Windows V5"},
};

static const HeaderKind* DefinedHeader(uint32_t size) {
  for (const HeaderKind& kind : HEADER_KINDS) {
    if (kind.size == size) return &kind;
  }
  return nullptr;
}

// The table is asked first, so 40 is a Windows header although it lies in the range, while 48 or
// 64, which no entry has, counts as OS/2 2.x.
static int IsOs2V2(uint32_t size) {
  return DefinedHeader(size) == nullptr && size >= OS2_V2_SMALLEST && size <= OS2_V2_LARGEST;
}

static const char* HeaderName(uint32_t size) {
  const HeaderKind* defined = DefinedHeader(size);
  if (defined != nullptr) return defined->name;
  return IsOs2V2(size) ? "OS/2 2.x" : "unknown";
}

// The name of the compression; an unnamed value is written as a number into room.
static const char* CompressionName(const BmpFileLayout& layout, char* room, size_t roomSize) {
  // The same two numbers mean different things under an OS/2 2.x header, so that case has to be
  // settled before the switch; its other values share the names below.
  uint32_t compression = layout.compression;
  if (IsOs2V2(layout.headerSize)) {
    if (compression == BMP_BIT_FIELDS) return "Huffman 1D";
    if (compression == BMP_JPEG) return "RLE24";
  }
  switch (compression) {
    case BMP_RGB:
      return "uncompressed";
    case BMP_RLE8:
      return "RLE8";
    case BMP_RLE4:
      return "RLE4";
    case BMP_BIT_FIELDS:
      return "bit fields";
    case BMP_JPEG:
      return "JPEG";
    case BMP_PNG:
      return "PNG";
    case BMP_ALPHA_BIT_FIELDS:
      return "alpha bit fields";
  }
  // The result is either a literal or room itself, so room has to live as long as the result is
  // used. The longest 32-bit value makes 22 characters and the ending null, within the callers' 32
  // bytes.
  snprintf(room, roomSize, "compression %lu", static_cast<unsigned long>(compression));
  return room;
}

// The length is tested first, so an empty or one-byte image is never read past its end.
static int IsBmp(const unsigned char* bmp, size_t length) {
  return length >= 2 && bmp[0] == 'B' && bmp[1] == 'M';
}

std::string BmpDescriptionText(const unsigned char* bmp, size_t length) {
  BmpFileLayout layout;
  BmpFault fault = BmpReadLayout(bmp, length, &layout);
  std::string text = IsBmp(bmp, length) ? ", BMP" : ", not a BMP image";
  char part[128];
  // The fault is not looked at before this: an image that is refused is still described as far as
  // its headers were read.
  if (layout.described) {
    // Widened before the sign is turned, since the lowest 32-bit height, -2147483648, has no
    // positive 32-bit counterpart. A height of -64 is told as 64 rows and "top-down".
    int64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
    snprintf(part, sizeof part, " %ldx%lld%s", static_cast<long>(layout.width),
             static_cast<long long>(rows), layout.height < 0 ? " top-down" : "");
    text += part;
    // A JPEG or PNG picture in place of the pixels gives its own bit count, and the field is 0.
    int embedded = layout.compression == BMP_JPEG || layout.compression == BMP_PNG;
    if (layout.bitCount != 0 || !embedded) {
      snprintf(part, sizeof part, ", %lu bit%s", static_cast<unsigned long>(layout.bitCount),
               layout.bitCount == 1 ? "" : "s");
      text += part;
    }
    char number[32];
    text += std::string(", ") + CompressionName(layout, number, sizeof number);
  }
  if (layout.headerSize != 0) {
    snprintf(part, sizeof part, ", %s header (%lu bytes)", HeaderName(layout.headerSize),
             static_cast<unsigned long>(layout.headerSize));
    text += part;
  }
  if (fault == BMP_FAULT_NONE) return text + ", viewable";
  return text + ", not viewable: " + BmpFaultText(fault);
}

// Gives members only, starting with a comma: the caller has opened the object and closes it.
std::string BmpDescriptionJson(const unsigned char* bmp, size_t length) {
  BmpFileLayout layout;
  BmpFault fault = BmpReadLayout(bmp, length, &layout);
  std::string json = ",\"bmp\":";
  if (!IsBmp(bmp, length)) {
    json += "null";
  } else {
    char part[256];
    // Both branches leave the "bmp" object open; the branches on layout.described below close it.
    if (layout.headerSize != 0) {
      snprintf(part, sizeof part, "{\"header\":\"%s\",\"headerSize\":%lu",
               HeaderName(layout.headerSize), static_cast<unsigned long>(layout.headerSize));
    } else {
      snprintf(part, sizeof part, "{\"header\":null,\"headerSize\":null");
    }
    json += part;
    if (layout.described) {
      char number[32];
      // The height keeps its sign here, unlike in the text: -64 gives "height":-64 with
      // "topDown":true.
      snprintf(part, sizeof part,
               ",\"width\":%ld,\"height\":%ld,\"topDown\":%s,\"bitCount\":%lu,\"compression\":%lu,"
               "\"compressionName\":",
               static_cast<long>(layout.width), static_cast<long>(layout.height),
               layout.height < 0 ? "true" : "false", static_cast<unsigned long>(layout.bitCount),
               static_cast<unsigned long>(layout.compression));
      json += part + JsonString(CompressionName(layout, number, sizeof number)) + "}";
    } else {
      json +=
          ",\"width\":null,\"height\":null,\"topDown\":null,\"bitCount\":null,\"compression\":null,"
          "\"compressionName\":null}";
    }
  }
  // "bmp" is complete by now, so these members belong to the caller's object and are present even
  // when "bmp" is null.
  if (fault == BMP_FAULT_NONE) return json + ",\"viewable\":true";
  return json + ",\"viewable\":false,\"refusal\":" + JsonString(BmpFaultText(fault));
}
