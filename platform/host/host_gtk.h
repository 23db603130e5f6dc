// What the GTK 3 display host's files share: the GTK side of each layer window, the menu bar
// built from the layer's menu, and the modal loop that dialogs and message boxes run.
#pragma once

#include <gtk/gtk.h>

#include "platform/win32.h"

struct GtkHostWindow {
  GtkHostWindow* next;
  HWND hwnd;
  GtkWidget* window;
  GtkWidget* menuBar;
  GtkWidget* menuHolder;   // holds the menu bar; hidden with it
  HMENU shownMenu;         // the layer menu the bar was built from
  int fullScreen;          // asked of the window manager
  GtkWidget* area;         // the client area
  GPtrArray* checkMenus;   // the layer popups (HMENU) shown with check items
  int menuBarHeight;       // as last reported to the layer
  int activationPending;   // active in GTK, not yet told to the layer
  gint64 activationSince;  // when GTK made it active (monotonic microseconds)
  guint activationSource;  // the idle call or timeout that tells it
  int frameKnown;          // the window manager's frame has been reported to the layer
  RECT frame;              // as last reported
};

// The host window of a layer window, or null.
GtkHostWindow* HostGtkFind(HWND hwnd);
// The GTK window that owns dialogs for this layer window, or null.
GtkWindow* HostGtkParent(HWND owner);
// Text for GTK from the layer's bytes, which need not be valid UTF-8; g_free it.
char* HostGtkText(const char* text);

// Builds the window's menu bar (again) from its layer menu.
void HostGtkBuildMenuBar(GtkHostWindow* host);
// Brings the check items in line with the layer's check marks.
void HostGtkSyncMenu(GtkHostWindow* host);

// Shows dialog and runs the main loop until it answers, painting the layer's windows meanwhile.
// Returns the GTK response; the caller destroys the dialog.
int HostGtkRunModal(GtkWidget* dialog);
