// Folder arguments, listed by the viewer's own folder listing.
#include "tools/egntool/folder_arguments.h"

#include "base/report.h"
#include "tools/egntool/batch.h"
#include "viewer/folder_listing.h"

int ExpandFolderArguments(std::vector<std::string>* files, int withSubfolders) {
  std::vector<std::string> expanded;
  for (const std::string& file : *files) {
    if (file == "-" || !FolderIsFolder(file.c_str())) {
      expanded.push_back(file);
      continue;
    }
    NameList paths = {nullptr, 0, 0};
    FolderListing listing = FolderEgnPaths(nullptr, file.c_str(), withSubfolders, &paths);
    for (size_t i = 0; listing == FOLDER_LISTED && i < paths.count; i++) {
      expanded.push_back(paths.names[i]);
    }
    size_t found = paths.count;
    NameListFree(&paths);
    if (listing == FOLDER_OUT_OF_MEMORY) {
      char reason[256];
      ReportTake(reason, sizeof reason);
      BatchError(file + ": " + reason);
      return 0;
    }
    // A folder that cannot be listed is read as a file: its failure names it with the reason.
    if (listing == FOLDER_UNREADABLE) {
      expanded.push_back(file);
    } else if (found == 0) {
      BatchError(file + ": holds no EGN files" +
                 (withSubfolders ? "" : " (-r looks in its subfolders)"));
    }
  }
  files->swap(expanded);
  return 1;
}
