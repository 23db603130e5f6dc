// egntool info: what an EGN file holds.
#include "tools/egntool/cmd_info.h"

#include <stdio.h>

#include "base/bytes.h"
#include "surface/bmp_format.h"

#include "tools/egntool/batch.h"
#include "tools/egntool/egn_file.h"
#include "tools/egntool/json_text.h"

struct InfoRecord {
  EGNheader header;
  uint64_t fileLength;
  int expanded;        // 1: the stream expanded whole
  std::string reason;  // why it was not expanded
  int bmp;             // 1: the expansion begins with "BM" and holds the fields below
  int32_t width;
  int32_t height;
  uint32_t bitCount;
  uint32_t compression;
};

static void InfoReadBmp(const std::vector<unsigned char>& image, InfoRecord* record) {
  record->bmp = image.size() >= BMP_FIELDS_END && image[0] == 'B' && image[1] == 'M';
  if (!record->bmp) return;
  record->width = static_cast<int32_t>(ReadLE32(&image[BMP_WIDTH_AT]));
  record->height = static_cast<int32_t>(ReadLE32(&image[BMP_HEIGHT_AT]));
  record->bitCount = ReadLE16(&image[BMP_BIT_COUNT_AT]);
  record->compression = ReadLE32(&image[BMP_COMPRESSION_AT]);
}

static std::string InfoText(const std::string& path, const InfoRecord& r) {
  char text[512];
  std::string line = path + ": ";
  snprintf(text, sizeof text, "%s form, set %d", r.header.shortForm ? "short" : "long",
           r.header.set);
  line += text;
  if (r.header.set < EGN_SET_COUNT) {
    snprintf(text, sizeof text, " (%d offset bits, minimum length %d)",
             EGN_PARAMETER_SETS[r.header.set].offsetBits,
             EGN_PARAMETER_SETS[r.header.set].minLength);
  } else {
    snprintf(text, sizeof text, " (no parameters)");
  }
  line += text;
  snprintf(text, sizeof text, ", type %d, %llu bytes packed, %lu bytes expanded", r.header.type,
           static_cast<unsigned long long>(r.fileLength),
           static_cast<unsigned long>(r.header.size));
  line += text;
  if (!r.expanded) return line + ", not expanded: " + r.reason;
  if (!r.bmp) return line + ", not a BMP image";
  snprintf(text, sizeof text, ", BMP %ldx%ld, %lu bits, compression %lu",
           static_cast<long>(r.width), static_cast<long>(r.height),
           static_cast<unsigned long>(r.bitCount), static_cast<unsigned long>(r.compression));
  return line + text;
}

static std::string InfoJson(const std::string& path, const InfoRecord& r) {
  char text[512];
  std::string line = "{\"file\":" + JsonString(path);
  snprintf(text, sizeof text, ",\"form\":\"%s\",\"set\":%d", r.header.shortForm ? "short" : "long",
           r.header.set);
  line += text;
  if (r.header.set < EGN_SET_COUNT) {
    snprintf(text, sizeof text, ",\"offsetBits\":%d,\"minLength\":%d",
             EGN_PARAMETER_SETS[r.header.set].offsetBits,
             EGN_PARAMETER_SETS[r.header.set].minLength);
  } else {
    snprintf(text, sizeof text, ",\"offsetBits\":null,\"minLength\":null");
  }
  line += text;
  snprintf(text, sizeof text,
           ",\"type\":%d,\"compressedSize\":%llu,\"expandedSize\":%lu,\"expanded\":%s",
           r.header.type, static_cast<unsigned long long>(r.fileLength),
           static_cast<unsigned long>(r.header.size), r.expanded ? "true" : "false");
  line += text;
  if (!r.expanded) {
    return line + ",\"reason\":" + JsonString(r.reason) +
           ",\"bmp\":null,\"error\":" + JsonString(r.reason) + "}";
  }
  if (!r.bmp) return line + ",\"bmp\":null}";
  snprintf(text, sizeof text,
           ",\"bmp\":{\"width\":%ld,\"height\":%ld,\"bitCount\":%lu,\"compression\":%lu}}",
           static_cast<long>(r.width), static_cast<long>(r.height),
           static_cast<unsigned long>(r.bitCount), static_cast<unsigned long>(r.compression));
  return line + text;
}

// The object of a file that could not be read far enough to be described.
static std::string InfoJsonError(const std::string& path, const std::string& reason) {
  return "{\"file\":" + JsonString(path) + ",\"error\":" + JsonString(reason) + "}";
}

static int InfoFile(int json, const std::string& name, const std::string& source,
                    std::string* reason) {
  EgnFile file;
  InfoRecord record = {};
  if (!EgnFileRead(source, &file, reason)) {
    if (json) printf("%s\n", InfoJsonError(name, *reason).c_str());
    return 0;
  }
  record.header = file.input.header;
  record.fileLength = file.input.fileLength;
  std::vector<unsigned char> image;
  record.expanded = EgnFileExpand(source, file, &image, &record.reason);
  EgnFileRelease(&file);
  if (record.expanded) InfoReadBmp(image, &record);
  std::string line = json ? InfoJson(name, record) : InfoText(name, record);
  printf("%s\n", line.c_str());
  if (!record.expanded) *reason = record.reason;
  return record.expanded;
}

int RunInfo(int json, const std::vector<std::string>& files) {
  // Quiet: a progress line on standard error would break into the lines on a terminal. One
  // process: the lines go to standard output as they are made.
  BatchOptions options = {std::string(), 0, 1, 1, 0};
  BatchCommand command = {nullptr, "described",
                          [json](const BatchFile& file, std::string* reason, std::string*) {
                            return InfoFile(json, file.name, file.source, reason);
                          }};
  return BatchRun(options, files, command);
}
