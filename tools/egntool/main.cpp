// egntool: the command-line converter and encoder for EGN files. Registers the subcommands and
// turns usage errors into exit status 2.
#include <string.h>
#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "base/command_line.h"
#include "base/report.h"
#include "base/shown_text.h"
#include "egn/codec/egn_format.h"
#include "egn/pack/egn_pack.h"
#include "tools/egntool/batch.h"
#include "tools/egntool/cmd_convert.h"
#include "tools/egntool/cmd_info.h"
#include "tools/egntool/cmd_pack.h"
#include "tools/egntool/cmd_thumbnail.h"
#include "tools/egntool/cmd_unpack.h"
#include "tools/egntool/folder_arguments.h"
#include "tools/egntool/png_encode.h"
#include "tools/egntool/standard_output.h"
#include "tools/egntool/system.h"

static CLI::App* AddCommand(CLI::App* app, const char* name, const char* description) {
  CLI::App* command = app->add_subcommand(name, description);
  command->set_version_flag("--version", EGNTOOL_VERSION);
  return command;
}

// The options of the subcommands that write one output for each file.
static CLI::Option* AddBatchOptions(CLI::App* command, BatchOptions* options,
                                    std::vector<std::string>* files) {
  command->add_option("-o,--output-dir", options->outputDir,
                      "Folder for the outputs (default: each file's own folder)");
  command->add_flag("-f,--force", options->force, "Replace outputs that exist");
  command->add_flag("-q,--quiet", options->quiet, "Show nothing but errors");
  command->add_flag("-v,--verbose", options->verbose, "Name each file skipped as well");
  command
      ->add_option("-j,--jobs", options->jobs,
                   "Worker processes (default: one for each online processor)")
      ->check(CLI::Range(1, static_cast<int>(BATCH_JOBS_MAX)));
  command
      ->add_option(
          "--memory", options->memory,
          "Memory the files in the workers' hands may take at once, e.g. 4G (default: half "
          "the physical memory); a file that takes more runs alone")
      ->transform(CLI::AsSizeValue(false));
  command->add_flag("-c,--stdout", options->toStdout, "Write the one output to standard output");
  return command->add_option("FILE", *files, "Input files; - alone reads standard input")
      ->required();
}

// CLI11 takes no file after "--" once a file came before it, so the files after it are taken out
// of the arguments here (the files are then not required of the parse) and added to the
// command's files after it.
static std::vector<std::string> TakeFilesAfterDoubleDash(int* argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 2; i < *argc; i++) {
    if (strcmp(argv[i], "--") != 0) continue;
    files.assign(argv + i + 1, argv + *argc);
    *argc = i;
    break;
  }
  return files;
}

static int IsCommand(CLI::App* app, const char* name) {
  for (const CLI::App* command : app->get_subcommands([](CLI::App*) { return true; })) {
    if (command->get_name() == name) return 1;
  }
  return 0;
}

static int EgntoolMain(int argc, char** argv) {
  // The arguments as the system gives them, whatever the code page; pointers into them for CLI11.
  std::vector<std::string> arguments = CommandLineArguments(argc, argv);
  std::vector<char*> words;
  for (std::string& argument : arguments) {
    // "/?" asks for help in Windows programs.
    words.push_back(argument == "/?" && SystemHelpWord() ? const_cast<char*>("--help")
                                                         : &argument[0]);
  }
  argc = static_cast<int>(words.size());
  argv = words.data();
  SystemConsoleBegin();
#ifdef __GLIBC__
  // A batch expands one picture after another: buffers handed back to the kernel after each file
  // would be faulted in and cleared again for the next, which doubles the system time.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  // egntool never shows a box: the reporter keeps each failure's text for the file's line.
  ReportSetRecordOnly(1);
  CLI::App app("Converts, inspects, unpacks and packs EGN pictures.", "egntool");
  app.set_version_flag("--version", EGNTOOL_VERSION);
  app.require_subcommand(1);
  // Options are the same on every system: a path that starts with '/' is never an option.
  app.allow_windows_style_options(false);

  BatchOptions convertOptions = {std::string(), 0, 0, 0, 0, 0, 0};
  ConvertOptions convertFormat = {0, PNG_LEVEL_DEFAULT};
  std::string convertTo = "bmp";
  std::vector<std::string> convertFiles;
  CLI::App* convert = AddCommand(
      &app, "convert", "EGN files to BMP files, as the viewer's Save writes them, or PNG files");
  CLI::Option* convertFileOption = AddBatchOptions(convert, &convertOptions, &convertFiles);
  int convertRecursive = 0;
  convert->add_flag("-r,--recursive", convertRecursive,
                    "A FILE that is a folder: its subfolders too");
  convert->add_option("--to", convertTo, "Output format: bmp (default) or png, in any case")
      ->transform(CLI::IsMember({"bmp", "png"}, CLI::ignore_case));
  convert
      ->add_option("--png-level", convertFormat.pngLevel, "PNG deflate level, 0 to 9 (default 6)")
      ->check(CLI::Range(0, 9));

  uint32_t thumbnailSize = 0;
  std::string thumbnailSource, thumbnailOutput;
  CLI::App* thumbnail = AddCommand(
      &app, "thumbnail", "One EGN picture shrunk to fit SIZE x SIZE (never enlarged), as PNG");
  thumbnail->add_option("-s,--size", thumbnailSize, "Largest width and height in pixels")
      ->required()
      ->check(CLI::Range(1u, 1u << 20));
  thumbnail->add_option("IN", thumbnailSource, "EGN file")->required();
  thumbnail->add_option("OUT", thumbnailOutput, "PNG file to write; - for standard output")
      ->required();

  int json = 0;
  std::vector<std::string> infoFiles;
  CLI::App* info = AddCommand(&app, "info", "What an EGN file holds, one line a file");
  info->add_flag("--json", json, "One JSON object a line");
  CLI::Option* infoFileOption =
      info->add_option("FILE", infoFiles, "EGN files; a folder stands for its .EGN files")
          ->required();
  int infoRecursive = 0;
  info->add_flag("-r,--recursive", infoRecursive, "A FILE that is a folder: its subfolders too");

  BatchOptions unpackOptions = {std::string(), 0, 0, 0, 0, 0, 0};
  std::vector<std::string> unpackFiles;
  CLI::App* unpack =
      AddCommand(&app, "unpack", "The BMP file image inside each EGN file, byte for byte");
  CLI::Option* unpackFileOption = AddBatchOptions(unpack, &unpackOptions, &unpackFiles);
  int unpackRecursive = 0;
  unpack->add_flag("-r,--recursive", unpackRecursive,
                   "A FILE that is a folder: its subfolders too");

  BatchOptions packOptions = {std::string(), 0, 0, 0, 0, 0, 0};
  std::vector<std::string> packFiles;
  std::string setName = "auto";
  int longForm = 0;
  int best = 0;
  CLI::App* pack = AddCommand(&app, "pack", "Any files to EGN files");
  CLI::Option* packFileOption = AddBatchOptions(pack, &packOptions, &packFiles);
  pack->add_option("--set", setName,
                   "Parameter set, 0 to 9, or auto: the one that packs each file smallest")
      ->check(CLI::IsMember({"auto", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}))
      ->capture_default_str();
  pack->add_flag("--long", longForm, "Write the 8-byte header whatever the size");
  pack->add_flag("--best", best, "The smallest stream the set allows (slower)");

  // "egntool" alone and "egntool help [COMMAND]" are asking for the usage.
  if (argc == 1 || strcmp(argv[1], "help") == 0) {
    int ofCommand = argc > 2 && IsCommand(&app, argv[2]);
    StandardOutputWrite(ofCommand ? app.get_subcommand(argv[2])->help("egntool") : app.help());
    return EXIT_ALL_DONE;
  }
  // CLI11 would take an unknown subcommand for a stray argument and ask for a subcommand.
  if (argv[1][0] != '-' && !IsCommand(&app, argv[1])) {
    fprintf(stderr, "egntool: unknown subcommand '%s'\n%s", ShownText(argv[1]).c_str(),
            app.help().c_str());
    return EXIT_BAD_USAGE;
  }
  std::vector<std::string> afterDoubleDash;
  if (strcmp(argv[1], "thumbnail") != 0) afterDoubleDash = TakeFilesAfterDoubleDash(&argc, argv);
  for (CLI::Option* files : {convertFileOption, infoFileOption, unpackFileOption, packFileOption})
    files->required(afterDoubleDash.empty());
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end the parse with exit code 0; every other is a usage error, named
    // the way the program's other messages are.
    if (error.get_exit_code() == 0) {
      std::ostringstream text;
      int code = app.exit(error, text, std::cerr);
      StandardOutputWrite(text.str());
      return code == 0 ? EXIT_ALL_DONE : EXIT_BAD_USAGE;
    }
    const char* command = IsCommand(&app, argv[1]) ? argv[1] : nullptr;
    fprintf(stderr, "egntool: %s\nTry 'egntool %s%s--help'.\n", ShownText(error.what()).c_str(),
            command ? command : "", command ? " " : "");
    return EXIT_BAD_USAGE;
  }
  for (std::vector<std::string>* files : {&convertFiles, &infoFiles, &unpackFiles, &packFiles})
    files->insert(files->end(), afterDoubleDash.begin(), afterDoubleDash.end());
  if (thumbnail->parsed()) return RunThumbnail(thumbnailSize, thumbnailSource, thumbnailOutput);
  if (convert->parsed()) {
    convertFormat.png = convertTo == "png";
    if (!ExpandFolderArguments(&convertFiles, convertRecursive)) return EXIT_ANY_FAILED;
    return RunConvert(convertOptions, convertFormat, convertFiles);
  }
  if (info->parsed()) {
    if (!ExpandFolderArguments(&infoFiles, infoRecursive)) return EXIT_ANY_FAILED;
    return RunInfo(json, infoFiles);
  }
  if (unpack->parsed()) {
    if (!ExpandFolderArguments(&unpackFiles, unpackRecursive)) return EXIT_ANY_FAILED;
    return RunUnpack(unpackOptions, unpackFiles);
  }
  int set = setName == "auto" ? EGN_SET_AUTO : std::stoi(setName);
  return RunPack(packOptions, set, longForm, best ? EGN_PARSE_OPTIMAL : EGN_PARSE_GREEDY,
                 packFiles);
}

int main(int argc, char** argv) {
  SystemHoldStandardStreams();
  int status = EgntoolMain(argc, argv);
  if (!StandardOutputFinish() && status == EXIT_ALL_DONE) status = EXIT_ANY_FAILED;
  return status;
}
