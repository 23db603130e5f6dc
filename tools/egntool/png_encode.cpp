// Encoding a picture as a PNG file and writing it: the filtered image of png_filter.h deflated at
// once into its chunk, and the chunks framed around it.
#include "tools/egntool/png_encode.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/egntool/file_io.h"
#include "tools/egntool/png_deflate.h"
#include "tools/egntool/png_filter.h"
#include "tools/egntool/standard_output.h"
#include "tools/egntool/system_reason.h"

enum { PNG_CHUNK_FRAME = 12 };
static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// PNG's largest width, height and chunk length.
static const uint64_t PNG_LARGEST = 0x7FFFFFFFu;

static const char NO_MEMORY_TEXT[] = "not enough memory to encode it as PNG";
static const char TOO_LARGE_TEXT[] =
    "it cannot be encoded as PNG (its size is beyond PNG's limits)";

static void PngPut32(unsigned char* p, uint32_t value) {
  p[0] = static_cast<unsigned char>(value >> 24);
  p[1] = static_cast<unsigned char>(value >> 16);
  p[2] = static_cast<unsigned char>(value >> 8);
  p[3] = static_cast<unsigned char>(value);
}

// A chunk whose length bytes of data already sit at chunk + 8: its length, type and CRC around
// them. Returns the chunk's whole length.
static size_t PngFrameChunk(unsigned char* chunk, const char* type, size_t length) {
  PngPut32(chunk, static_cast<uint32_t>(length));
  memcpy(chunk + 4, type, 4);
  PngPut32(chunk + 8 + length, PngCrc32(0, chunk + 4, 4 + length));
  return PNG_CHUNK_FRAME + length;
}

// The header chunks (signature, IHDR, PLTE) into header, which holds PNG_HEADER_ROOM bytes.
// Returns their length.
static size_t PngWriteHeader(const PngPicture& picture, unsigned char* header) {
  memcpy(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE);
  size_t length = sizeof PNG_SIGNATURE;
  unsigned char* ihdr = header + length + 8;
  PngPut32(ihdr, picture.width);
  PngPut32(ihdr + 4, picture.height);
  ihdr[8] = static_cast<unsigned char>(picture.bitDepth);
  ihdr[9] = picture.kind == PNG_KIND_PALETTE ? 3 : 2;  // colour type: palette or RGB
  ihdr[10] = ihdr[11] = ihdr[12] = 0;                  // deflate, adaptive filters, no interlace
  length += PngFrameChunk(header + length, "IHDR", 13);
  if (picture.kind == PNG_KIND_PALETTE) {
    unsigned char* plte = header + length + 8;
    for (int i = 0; i < picture.paletteCount; i++) {
      plte[3 * i] = picture.palette[i].red;
      plte[3 * i + 1] = picture.palette[i].green;
      plte[3 * i + 2] = picture.palette[i].blue;
    }
    length += PngFrameChunk(header + length, "PLTE", 3 * static_cast<size_t>(picture.paletteCount));
  }
  return length;
}

int PngEncode(const PngPicture& picture, int level, PngFile* png, std::string* reason) {
  const size_t rowBytes = PngRowBytes(picture);
  if (picture.width == 0 || picture.height == 0 || picture.width > PNG_LARGEST ||
      picture.height > PNG_LARGEST ||
      static_cast<uint64_t>(rowBytes + 1) * picture.height > PNG_LARGEST) {
    *reason = TOO_LARGE_TEXT;
    return 0;
  }
  unsigned char* scratch = static_cast<unsigned char*>(malloc(picture.rowScratchSize + 1));
  size_t filteredLength = 0;
  unsigned char* filtered =
      scratch != nullptr ? PngFilterImage(picture, scratch, &filteredLength) : nullptr;
  free(scratch);
  // The IDAT chunk, its stream deflated in place, and IEND after it.
  const size_t bound = filtered != nullptr ? PngDeflateBound(filteredLength) : 0;
  png->body = filtered != nullptr && bound <= SIZE_MAX - 2 * PNG_CHUNK_FRAME
                  ? static_cast<unsigned char*>(malloc(bound + 2 * PNG_CHUNK_FRAME))
                  : nullptr;
  size_t idatLength =
      png->body != nullptr ? PngDeflate(filtered, filteredLength, level, png->body + 8, bound) : 0;
  free(filtered);
  if (idatLength == 0) {
    PngFileFree(png);
    *reason = NO_MEMORY_TEXT;
    return 0;
  }
  png->headerLength = PngWriteHeader(picture, png->header);
  png->bodyLength = PngFrameChunk(png->body, "IDAT", idatLength);
  png->bodyLength += PngFrameChunk(png->body + png->bodyLength, "IEND", 0);
  return 1;
}

void PngFileFree(PngFile* png) {
  free(png->body);
  png->body = nullptr;
}

int PngWriteFile(const PngFile& png, const std::string& path, std::string* reason) {
  const FilePiece pieces[] = {{png.header, png.headerLength}, {png.body, png.bodyLength}};
  if (path != "-") return WriteFilePieces(path, pieces, 2, reason);
  SystemReasonClear();
  int written = 1;
  for (const FilePiece& piece : pieces) {
    written = fwrite(piece.data, 1, piece.length, stdout) == piece.length;
    if (!written) break;
  }
  if (written && fflush(stdout) == 0 && !ferror(stdout)) return 1;
  *reason = StandardOutputFailureText();
  // Said here, as the file's failure: not once more at the end of the run.
  StandardOutputFailed();
  return 0;
}

int PngEncodeFile(const PngPicture& picture, int level, const std::string& path,
                  std::string* reason) {
  PngFile png;
  if (!PngEncode(picture, level, &png, reason)) return 0;
  int written = PngWriteFile(png, path, reason);
  PngFileFree(&png);
  return written;
}
