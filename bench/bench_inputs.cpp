// Loading and compressing the benchmark pictures.
#include "bench/bench_inputs.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <lz4hc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <algorithm>

#include "base/file_read.h"
#include "egn/codec/egn_format.h"
#include "egn/pack/egn_pack.h"

// The index ties this table to BenchPicture::egn: egn[i] is the stream packed with BENCH_SETS[i].
// BenchCompress and the benchmark registration both rely on that order.
const int BENCH_SETS[BENCH_SET_COUNT] = {0, 5};

// Packs bmp with set (or EGN_SET_AUTO) into *stream and *chosen, the set in the header.
static int BenchPack(const std::vector<unsigned char>& bmp, int set,
                     std::vector<unsigned char>* stream, int* chosen) {
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  if (!EGNpack(bmp.data(), bmp.size(), set, 0, &file, &fileLength)) return 0;
  // Short form: the stream follows the 4-byte header, whose first byte holds the set complemented.
  stream->assign(file + 4, file + fileLength);
  *chosen = ~file[0] & EGN_SET_MASK;
  // assign has copied the stream, so the packed file can go. On failure the function returns
  // before this and leaves *stream and *chosen as they were.
  free(file);
  return 1;
}

static int BenchCompress(BenchPicture* picture) {
  const std::vector<unsigned char>& bmp = picture->bmp;
  int chosen = 0;
  // chosen is not used after these calls, since the set was given; only the automatic packing
  // below needs the answer.
  for (int i = 0; i < BENCH_SET_COUNT; i++) {
    if (!BenchPack(bmp, BENCH_SETS[i], &picture->egn[i], &chosen)) return 0;
  }
  if (!BenchPack(bmp, EGN_SET_AUTO, &picture->egnAuto, &picture->autoSet)) return 0;
  for (int i = 0; i < BENCH_SET_COUNT; i++) {
    // A set that is benchmarked anyway needs no second stream: when the choice is 5, egn[1]
    // already covers it. The empty egnAuto tells the caller to register nothing more, while
    // autoSet still names the choice.
    if (BENCH_SETS[i] == picture->autoSet) picture->egnAuto.clear();
  }
  picture->lz4.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(bmp.size()))));
  int lz4Length = LZ4_compress_HC(reinterpret_cast<const char*>(bmp.data()),
                                  (char*)picture->lz4.data(), static_cast<int>(bmp.size()),
                                  static_cast<int>(picture->lz4.size()), LZ4HC_CLEVEL_MAX);
  if (lz4Length <= 0) return 0;
  // Cut from the worst-case bound to the bytes written, because the decoder is given the vector's
  // size as its input length.
  picture->lz4.resize(static_cast<size_t>(lz4Length));
  // In and out: the room available before the call, the compressed length after it.
  uLongf zlibLength = compressBound((uLong)bmp.size());
  picture->zlib.resize(zlibLength);
  if (compress2(picture->zlib.data(), &zlibLength, bmp.data(), (uLong)bmp.size(),
                Z_BEST_COMPRESSION) != Z_OK)
    return 0;
  picture->zlib.resize(zlibLength);
  return 1;
}

static int BenchReadPictures(const std::string& dir, std::vector<BenchPicture>* pictures) {
  DIR* folder = opendir(dir.c_str());
  if (!folder) {
    fprintf(stderr, "cannot read the picture folder %s\n", dir.c_str());
    return 0;
  }
  std::vector<std::string> names;
  while (struct dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    // The size test leaves out a file called just ".bmp", whose picture name would be empty. The
    // comparison is case-sensitive, so "logo.BMP" is not taken.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0)
      names.push_back(name.substr(0, name.size() - 4));
  }
  closedir(folder);
  // readdir promises no order; sorting keeps the order of the benchmarks the same from run to run.
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    fprintf(stderr, "no pictures in %s\n", dir.c_str());
    return 0;
  }
  pictures->resize(names.size());
  for (size_t i = 0; i < names.size(); i++) {
    BenchPicture* picture = &(*pictures)[i];
    picture->name = names[i];
    if (!FileReadBytes((dir + "/" + names[i] + ".bmp").c_str(), &picture->bmp) ||
        picture->bmp.empty()) {
      fprintf(stderr, "cannot read %s/%s.bmp\n", dir.c_str(), names[i].c_str());
      return 0;
    }
  }
  return 1;
}

static int BenchLoadPictures(const std::string& dir, std::vector<BenchPicture>* pictures) {
  if (!BenchReadPictures(dir, pictures)) return 0;
  for (BenchPicture& picture : *pictures) {
    if (!BenchCompress(&picture)) {
      fprintf(stderr, "cannot compress %s/%s.bmp\n", dir.c_str(), picture.name.c_str());
      return 0;
    }
  }
  return 1;
}

static std::string BenchTakePicturesArgument(int* argc, char** argv) {
  static const char OPTION[] = "--pictures=";
  std::string dir = MORVANE_BENCH_PICTURES;
  // Kept arguments are moved down in place, starting after the program name. With "bench
  // --pictures=x --benchmark_filter=y" the filter moves from index 2 to 1 and *argc becomes 2.
  // When the option is repeated, the last one wins.
  int kept = 1;
  for (int i = 1; i < *argc; i++) {
    if (strncmp(argv[i], OPTION, sizeof OPTION - 1) == 0)
      dir = argv[i] + sizeof OPTION - 1;
    else
      argv[kept++] = argv[i];
  }
  *argc = kept;
  return dir;
}

int BenchStart(int* argc, char** argv, int compress, std::vector<BenchPicture>* pictures) {
  // Must come before the check for unrecognized arguments, which would refuse --pictures.
  // Initialize takes out the flags it knows, so what is left after it is unknown to both.
  std::string dir = BenchTakePicturesArgument(argc, argv);
  benchmark::Initialize(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return 2;
  int read = compress ? BenchLoadPictures(dir, pictures) : BenchReadPictures(dir, pictures);
  return read ? 0 : 1;
}

std::vector<unsigned char> BenchLiteralStream(const std::vector<unsigned char>& data) {
  std::vector<unsigned char> stream;
  stream.reserve(data.size() + data.size() / 8 + 1);
  for (size_t i = 0; i < data.size(); i += 8) {
    size_t count = std::min<size_t>(8, data.size() - i);
    // Sets the top count bits, one for each literal that follows: 8 gives FF, 3 gives 1FE0, cut to
    // E0. Ten bytes of data thus become FF, eight bytes, C0, two bytes: 12 in all, just what was
    // reserved.
    stream.push_back(static_cast<unsigned char>(0xFF00u >> count));
    stream.insert(stream.end(), data.begin() + static_cast<long>(i),
                  data.begin() + static_cast<long>(i + count));
  }
  return stream;
}
