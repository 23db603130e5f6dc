// Message boxes and the open and save dialogs as modal GTK dialogs. Their loop keeps the layer's
// windows painting while they are open.
#include <fnmatch.h>
#include <stdlib.h>
#include <string.h>

#include "platform/host/host.h"
#include "platform/host/host_gtk.h"

struct ModalState {
  int done;
  int response;
};

static void OnResponse(GtkDialog*, gint response, gpointer data) {
  ModalState* state = static_cast<ModalState*>(data);
  state->done = 1;
  state->response = response;
}

// Escape, Alt+F4 and the close box send a delete event: the dialog answers it with
// GTK_RESPONSE_DELETE_EVENT, and by default GTK would then destroy the dialog under its caller,
// which destroys it once, itself.
static gboolean KeepOnDelete(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

int HostGtkRunModal(GtkWidget* dialog) {
  ModalState state = {0, GTK_RESPONSE_NONE};
  gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &state);
  gulong keeper = g_signal_connect(dialog, "delete-event", G_CALLBACK(KeepOnDelete), nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_present(GTK_WINDOW(dialog));
  // The loop of a modal Win32 dialog: input for the owner is held back (GTK's grab), but what
  // needs painting is painted.
  while (!state.done) {
    g_main_context_iteration(nullptr, TRUE);
    WmPaintWindows();
  }
  g_signal_handler_disconnect(dialog, keeper);
  g_signal_handler_disconnect(dialog, handler);
  return state.response;
}

// ---- Message boxes ------------------------------------------------------------------------------

static const UINT MB_ICON_MASK = 0xF0;

struct IconMapping {
  UINT icon;
  GtkMessageType type;
  const char* iconName;
};

static const IconMapping ICON_TABLE[] = {
    {0x10, GTK_MESSAGE_ERROR, "dialog-error"},        // MB_ICONERROR
    {0x20, GTK_MESSAGE_QUESTION, "dialog-question"},  // MB_ICONQUESTION
    {0x30, GTK_MESSAGE_WARNING, "dialog-warning"},    // MB_ICONWARNING
    {0x40, GTK_MESSAGE_INFO, "dialog-information"},   // MB_ICONINFORMATION
};

static const IconMapping* FindIcon(UINT type) {
  for (const IconMapping& mapping : ICON_TABLE) {
    if (mapping.icon == (type & MB_ICON_MASK)) return &mapping;
  }
  return nullptr;
}

// GTK 3 message dialogs no longer show their type's icon: the box puts it beside the text.
static void AddIcon(GtkWidget* dialog, const char* iconName) {
  GtkWidget* text = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GtkWidget* row = gtk_widget_get_parent(text);
  if (!GTK_IS_BOX(row)) return;
  GtkWidget* image = gtk_image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(image, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(row), image, 0);
  gtk_widget_show(image);
}

// The system asks only for MB_OK boxes: the one button is OK.
int HostMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  char* message = HostGtkText(text);
  char* title = HostGtkText(caption);
  const IconMapping* icon = FindIcon(type);
  GtkWidget* dialog = gtk_message_dialog_new(HostGtkParent(owner), GTK_DIALOG_MODAL,
                                             icon != nullptr ? icon->type : GTK_MESSAGE_OTHER,
                                             GTK_BUTTONS_OK, "%s", message);
  if (icon != nullptr) AddIcon(dialog, icon->iconName);
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  HostGtkRunModal(dialog);
  gtk_widget_destroy(dialog);
  g_free(title);
  g_free(message);
  return IDOK;
}

// ---- Open and save dialogs ----------------------------------------------------------------------

// The path whose overwrite question was answered Yes while the last save dialog was open: the
// layer's question about the same path is not asked twice.
static gchar* confirmedPath;

// Lines of the question: one line each, cut in the middle where they are longer than this. A
// wrapped path of a deep folder would make the question taller than the screen.
enum { QUESTION_WIDTH_CHARS = 70 };

static void CutInTheMiddle(GtkWidget* widget, gpointer) {
  if (!GTK_IS_LABEL(widget)) return;
  GtkLabel* label = GTK_LABEL(widget);
  gtk_label_set_line_wrap(label, FALSE);
  gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_width_chars(label, QUESTION_WIDTH_CHARS / 2);
  gtk_label_set_max_width_chars(label, QUESTION_WIDTH_CHARS);
}

// The question of OFN_OVERWRITEPROMPT, captioned with the save dialog's title as on Windows. It
// names the file, then its folder, each on a line of its own.
static int AskReplace(GtkWindow* parent, const char* title, const char* path) {
  char* shown = HostGtkText(path);
  char* name = g_path_get_basename(shown);
  char* folder = g_path_get_dirname(shown);
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO,
                             "%s already exists.\nDo you want to replace it?", name);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "in %s", folder);
  gtk_container_foreach(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))),
      CutInTheMiddle, nullptr);
  g_free(folder);
  g_free(name);
  g_free(shown);
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  AddIcon(dialog, "dialog-warning");
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
  int replace = HostGtkRunModal(dialog) == GTK_RESPONSE_YES;
  gtk_widget_destroy(dialog);
  return replace;
}

static char* DialogTitle(const char* title, int save) {
  return HostGtkText(title != nullptr ? title : save ? "Save As" : "Open");
}

// Asked while the save dialog stays open, about the path the layer will take (the default
// extension on the name), so that No goes back to the dialog.
static int MayReplace(GtkWidget* chooser, const HostFileRequest* request, const char* filename) {
  char* path = WmPathWithDefaultExtension(filename, request->defExt);
  if (path == nullptr) return 0;
  int replace = 1;
  if (g_file_test(path, G_FILE_TEST_EXISTS) && !g_file_test(path, G_FILE_TEST_IS_DIR)) {
    char* title = DialogTitle(request->title, 1);
    replace = AskReplace(GTK_WINDOW(chooser), title, path);
    g_free(title);
    if (replace) confirmedPath = g_strdup(path);
  }
  free(path);
  return replace;
}

// Win32 patterns match without case ("*.EGN" takes pic.egn).
static gboolean MatchesPattern(const GtkFileFilterInfo* info, gpointer pattern) {
  return info->display_name != nullptr &&
         fnmatch(static_cast<const char*>(pattern), info->display_name, FNM_CASEFOLD) == 0;
}

// One filter's patterns, separated by ';'. "*" and "*.*" take every file, as on Windows.
static void AddPatterns(GtkFileFilter* filter, const char* patterns) {
  gchar** list = g_strsplit(patterns, ";", -1);
  for (gchar** pattern = list; *pattern != nullptr; pattern++) {
    gchar* valid = HostGtkText(g_strstrip(*pattern));
    if (strcmp(valid, "*") == 0 || strcmp(valid, "*.*") == 0) {
      gtk_file_filter_add_pattern(filter, "*");
      g_free(valid);
    } else if (valid[0] != '\0') {
      gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, MatchesPattern, valid,
                                 g_free);
    } else {
      g_free(valid);
    }
  }
  g_strfreev(list);
}

// The OPENFILENAMEA list: text, patterns, text, patterns, ..., "". Index 1 is the first pair;
// 0 (no custom filter here) or an index past the end selects the first as well.
static void AddFilters(GtkFileChooser* chooser, const char* list, DWORD index) {
  if (list == nullptr) return;
  GtkFileFilter* selected = nullptr;
  DWORD number = 1;
  for (const char* text = list; *text != '\0'; number++) {
    const char* patterns = text + strlen(text) + 1;
    if (*patterns == '\0') break;
    GtkFileFilter* filter = gtk_file_filter_new();
    char* name = HostGtkText(text);
    gtk_file_filter_set_name(filter, name);
    g_free(name);
    AddPatterns(filter, patterns);
    gtk_file_chooser_add_filter(chooser, filter);
    if (number == 1 || number == index) selected = filter;
    text = patterns + strlen(patterns) + 1;
  }
  if (selected != nullptr) gtk_file_chooser_set_filter(chooser, selected);
}

// The initial file name gives the folder shown (the current folder when it names none) and, for
// a save, the name proposed; an open dialog selects it when it exists.
static void SetInitialFile(GtkFileChooser* chooser, const char* initialFile, int save) {
  gchar* folder =
      strchr(initialFile, '/') != nullptr ? g_path_get_dirname(initialFile) : g_get_current_dir();
  if (g_file_test(folder, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, folder);
  g_free(folder);
  if (initialFile[0] == '\0') return;
  if (save) {
    gchar* name = g_path_get_basename(initialFile);
    gchar* display = g_filename_display_name(name);
    gtk_file_chooser_set_current_name(chooser, display);
    g_free(display);
    g_free(name);
  } else if (g_file_test(initialFile, G_FILE_TEST_IS_REGULAR)) {
    gtk_file_chooser_select_filename(chooser, initialFile);
  }
}

char* HostFileDialog(const HostFileRequest* request) {
  int save = request->save;
  char* title = DialogTitle(request->title, save);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title, HostGtkParent(request->owner),
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
      GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  g_free(title);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, request->filter, request->filterIndex);
  SetInitialFile(chooser, request->initialFile != nullptr ? request->initialFile : "", save);
  int askOverwrite = save && (request->flags & OFN_OVERWRITEPROMPT);

  g_free(confirmedPath);
  confirmedPath = nullptr;
  char* chosen = nullptr;
  int answered = 0;
  while (!answered && HostGtkRunModal(dialog) == GTK_RESPONSE_ACCEPT) {
    gchar* filename = gtk_file_chooser_get_filename(chooser);
    answered = filename == nullptr || !askOverwrite || MayReplace(dialog, request, filename);
    if (answered && filename != nullptr) {
      size_t size = strlen(filename) + 1;
      chosen = static_cast<char*>(malloc(size));
      if (chosen != nullptr) memcpy(chosen, filename, size);
    }
    g_free(filename);
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

// Asked by the layer once the default extension is on the name: only a path that was not
// already asked about while the dialog was open gets a question of its own.
int HostConfirmOverwrite(HWND owner, const char* title, const char* path) {
  if (confirmedPath != nullptr && strcmp(confirmedPath, path) == 0) return 1;
  char* caption = DialogTitle(title, 1);
  int replace = AskReplace(HostGtkParent(owner), caption, path);
  g_free(caption);
  return replace;
}
