// The GTK menu bar of a layer window, built by walking the layer's menu. A popup that holds a
// check mark shows its command items as check items from then on; the layer alone decides the
// marks (CheckMenuItem), GTK's own toggling is put back.
#include <string.h>

#include "platform/host/host.h"
#include "platform/host/host_gtk.h"

static const char COMMAND_KEY[] = "morvane-command";

// Win32's "&X" marks the mnemonic; GTK's is "_X". "&&" is a literal '&', and a literal '_' must
// be doubled for GTK.
static char* MnemonicLabel(const char* text) {
  char* valid = HostGtkText(text);
  GString* label = g_string_sized_new(strlen(valid) + 2);
  for (const char* p = valid; *p != '\0'; p++) {
    if (*p == '&' && p[1] != '\0') {
      p++;
      g_string_append_c(label, *p == '&' ? '&' : '_');
      if (*p != '&') g_string_append_c(label, *p);
    } else if (*p == '_') {
      g_string_append(label, "__");
    } else {
      g_string_append_c(label, *p);
    }
  }
  g_free(valid);
  return g_string_free(label, FALSE);
}

static int IsCheckMenu(const GtkHostWindow* host, HMENU menu) {
  for (guint i = 0; i < host->checkMenus->len; i++) {
    if (g_ptr_array_index(host->checkMenus, i) == static_cast<gpointer>(menu)) return 1;
  }
  return 0;
}

static int HoldsCheckMark(HMENU menu) {
  WmMenuEntry entry;
  for (int i = 0; WmMenuGetItem(menu, i, &entry); i++) {
    if (entry.popup == nullptr && !entry.separator && entry.checked) return 1;
  }
  return 0;
}

static void OnItemActivate(GtkMenuItem* item, gpointer data) {
  GtkHostWindow* host = static_cast<GtkHostWindow*>(data);
  UINT id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), COMMAND_KEY));
  WmInputMenuCommand(host->hwnd, id);
  // A check item has already toggled itself; it shows the layer's mark until the command runs.
  HostGtkSyncMenu(host);
}

// A command on the bar itself: GTK would only select it on a quick click (a menu bar opens menus
// on press and activates on a release only after a delay), so the click is taken here: the
// press is kept from the bar, the release activates.
static gboolean OnBarCommandButton(GtkWidget* item, GdkEventButton* event, gpointer) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  if (event->type == GDK_BUTTON_RELEASE) gtk_menu_item_activate(GTK_MENU_ITEM(item));
  return TRUE;
}

static void FillShell(GtkHostWindow* host, GtkMenuShell* shell, HMENU menu, int checkItems);

static GtkWidget* BuildItem(GtkHostWindow* host, const WmMenuEntry* entry, int checkItems,
                            int onBar) {
  if (entry->separator) return gtk_separator_menu_item_new();
  char* label = MnemonicLabel(entry->text);
  GtkWidget* item;
  if (entry->popup != nullptr) {
    item = gtk_menu_item_new_with_mnemonic(label);
    GtkWidget* submenu = gtk_menu_new();
    if (!IsCheckMenu(host, entry->popup) && HoldsCheckMark(entry->popup)) {
      g_ptr_array_add(host->checkMenus, entry->popup);
    }
    FillShell(host, GTK_MENU_SHELL(submenu), entry->popup, IsCheckMenu(host, entry->popup));
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
  } else {
    if (checkItems) {
      item = gtk_check_menu_item_new_with_mnemonic(label);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry->checked);
    } else {
      item = gtk_menu_item_new_with_mnemonic(label);
    }
    g_object_set_data(G_OBJECT(item), COMMAND_KEY, GUINT_TO_POINTER(entry->id));
    g_signal_connect(item, "activate", G_CALLBACK(OnItemActivate), host);
    if (onBar) {
      g_signal_connect(item, "button-press-event", G_CALLBACK(OnBarCommandButton), nullptr);
      g_signal_connect(item, "button-release-event", G_CALLBACK(OnBarCommandButton), nullptr);
    }
  }
  g_free(label);
  return item;
}

static void FillShell(GtkHostWindow* host, GtkMenuShell* shell, HMENU menu, int checkItems) {
  WmMenuEntry entry;
  for (int i = 0; WmMenuGetItem(menu, i, &entry); i++) {
    gtk_menu_shell_append(shell, BuildItem(host, &entry, checkItems, GTK_IS_MENU_BAR(shell)));
  }
}

static void DestroyItem(GtkWidget* item, gpointer) { gtk_widget_destroy(item); }

// The layer lays the bar out with the widths GTK gives its items.
static void ReportItemWidths(const GtkHostWindow* host) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(host->menuBar));
  int position = 0;
  for (GList* child = children; child != nullptr; child = child->next, position++) {
    int width = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(child->data), nullptr, &width);
    WmInputMenuBarItemWidth(host->hwnd, position, width);
  }
  g_list_free(children);
}

void HostGtkBuildMenuBar(GtkHostWindow* host) {
  gtk_container_foreach(GTK_CONTAINER(host->menuBar), DestroyItem, nullptr);
  HMENU menu = GetMenu(host->hwnd);
  host->shownMenu = menu;
  // Without a menu the bar stays hidden, also when the window is shown.
  gtk_widget_set_no_show_all(host->menuHolder, menu == nullptr);
  int height = 0;
  if (menu != nullptr) {
    FillShell(host, GTK_MENU_SHELL(host->menuBar), menu, 0);
    gtk_widget_show_all(host->menuHolder);
    gtk_widget_get_preferred_height(host->menuBar, nullptr, &height);
    ReportItemWidths(host);
  } else {
    gtk_widget_hide(host->menuHolder);
  }
  // The layer counts the real menu bar in the window's outer height.
  if (height != host->menuBarHeight) {
    host->menuBarHeight = height;
    WmInputMenuBarHeight(host->hwnd, height);
  }
}

// Walks the layer's menu and the GTK shell side by side. Returns 0 when a command item of a popup
// that is not yet a check menu got a mark: that popup becomes one and the bar is built again.
// (A command on the bar itself has no way to show a mark.)
static int SyncShell(GtkHostWindow* host, GtkMenuShell* shell, HMENU menu, int isBar) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  GList* child = children;
  int current = 1;
  WmMenuEntry entry;
  for (int i = 0; child != nullptr && WmMenuGetItem(menu, i, &entry); i++, child = child->next) {
    GtkWidget* item = GTK_WIDGET(child->data);
    if (entry.popup != nullptr) {
      GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
      if (submenu != nullptr && !SyncShell(host, GTK_MENU_SHELL(submenu), entry.popup, 0)) {
        current = 0;
      }
    } else if (GTK_IS_CHECK_MENU_ITEM(item)) {
      g_signal_handlers_block_by_func(item, reinterpret_cast<gpointer>(OnItemActivate), host);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
      g_signal_handlers_unblock_by_func(item, reinterpret_cast<gpointer>(OnItemActivate), host);
    } else if (!isBar && !entry.separator && entry.checked) {
      if (!IsCheckMenu(host, menu)) g_ptr_array_add(host->checkMenus, menu);
      current = 0;
    }
  }
  g_list_free(children);
  return current;
}

void HostGtkSyncMenu(GtkHostWindow* host) {
  HMENU menu = GetMenu(host->hwnd);
  if (menu != host->shownMenu ||
      (menu != nullptr && !SyncShell(host, GTK_MENU_SHELL(host->menuBar), menu, 1))) {
    HostGtkBuildMenuBar(host);
  }
}
