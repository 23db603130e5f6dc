// A window that drags the files named on its command line as a file manager does, offering them
// as a text/uri-list, for the drop check to drive with xdotool.
// Usage: drag_source X Y PATH...   (the window's position on the screen)
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint,
                          gpointer uris) {
  gtk_selection_data_set_uris(selection, static_cast<gchar**>(uris));
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 4) {
    fprintf(stderr, "usage: drag_source X Y PATH...\n");
    return 2;
  }
  gchar** uris = g_new0(gchar*, static_cast<gsize>(argc - 2));
  for (int i = 3; i < argc; i++) {
    uris[i - 3] = g_filename_to_uri(argv[i], nullptr, nullptr);
    if (uris[i - 3] == nullptr) {
      fprintf(stderr, "drag_source: %s is no absolute path\n", argv[i]);
      return 2;
    }
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  gtk_window_move(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(area), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window), area);
  static const GtkTargetEntry TARGETS[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, TARGETS, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(OnDragDataGet), uris);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  g_strfreev(uris);
  return 0;
}
