// egntool info: what an EGN file holds.
#include "tools/egntool/cmd_info.h"

#include <stdio.h>

#include "base/shown_text.h"
#include "tools/egntool/batch.h"
#include "tools/egntool/bmp_description.h"
#include "tools/egntool/egn_file.h"
#include "tools/egntool/json_text.h"
#include "tools/egntool/standard_output.h"

struct InfoRecord {
  EGNheader header;
  uint64_t fileLength;
  int expanded;                      // 1: the stream expanded whole
  std::string reason;                // why it was not expanded
  std::vector<unsigned char> image;  // the expansion
};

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
  return line + BmpDescriptionText(r.image.data(), r.image.size());
}

// The object's start: the file's name, and its bytes as well where the name is not UTF-8, which
// "file" then holds with U+FFFD in place of each stray byte.
static std::string InfoJsonFile(const std::string& path) {
  std::string members = "{\"file\":" + JsonString(path);
  if (!JsonStringIsExact(path)) members += ",\"fileBytes\":" + JsonHexBytes(path);
  return members;
}

static std::string InfoJson(const std::string& path, const InfoRecord& r) {
  char text[512];
  std::string line = InfoJsonFile(path);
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
           ",\"bmp\":null,\"viewable\":false,\"error\":" + JsonString(r.reason) + "}";
  }
  return line + BmpDescriptionJson(r.image.data(), r.image.size()) + "}";
}

// The object of a file that could not be read far enough to be described.
static std::string InfoJsonError(const std::string& path, const std::string& reason) {
  return InfoJsonFile(path) + ",\"error\":" + JsonString(reason) + "}";
}

static int InfoFile(int json, const std::string& name, const std::string& source,
                    std::string* reason) {
  EgnFile file;
  InfoRecord record = {};
  if (!EgnFileRead(source, &file, reason)) {
    if (json) StandardOutputWrite(InfoJsonError(name, *reason) + "\n");
    return 0;
  }
  record.header = file.input.header;
  record.fileLength = file.input.fileLength;
  record.expanded = EgnFileExpand(source, file, &record.image, &record.reason);
  EgnFileRelease(&file);
  std::string line = json ? InfoJson(name, record) : ShownText(InfoText(name, record));
  StandardOutputWrite(line + "\n");
  if (!record.expanded) *reason = record.reason;
  return record.expanded;
}

int RunInfo(int json, const std::vector<std::string>& files) {
  // Quiet: a progress line on standard error would break into the lines on a terminal. One
  // process: the lines go to standard output as they are made.
  BatchOptions options = {std::string(), 0, 1, 0, 1, 0, 0};
  BatchCommand command = {nullptr, "described",
                          [json](const BatchFile& file, std::string* reason, std::string*) {
                            return InfoFile(json, file.name, file.source, reason);
                          },
                          nullptr};
  return BatchRun(options, files, command);
}
