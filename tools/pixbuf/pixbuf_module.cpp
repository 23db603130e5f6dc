// The gdk-pixbuf loader module for image/x-egn: the entry points gdk-pixbuf looks up, and the
// incremental calls on top of the piece-by-piece load. It never shows a box: the reporter only
// records, and each refusal becomes the GError.
#include "tools/pixbuf/pixbuf_egn.h"

#include <gmodule.h>

#include "base/report.h"

static gpointer EgnBeginLoad(GdkPixbufModuleSizeFunc sizeFunc,
                             GdkPixbufModulePreparedFunc preparedFunc,
                             GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError**) {
  PixbufEgnLoad* load = g_new(PixbufEgnLoad, 1);
  PixbufEgnBegin(load, sizeFunc, preparedFunc, updatedFunc, userData);
  return load;
}

static gboolean EgnLoadIncrement(gpointer context, const guchar* bytes, guint size,
                                 GError** error) {
  return PixbufEgnFeed(static_cast<PixbufEgnLoad*>(context), bytes, size, error);
}

static gboolean EgnStopLoad(gpointer context, GError** error) {
  PixbufEgnLoad* load = static_cast<PixbufEgnLoad*>(context);
  int done = PixbufEgnFinish(load, error);
  g_free(load);
  return done;
}

extern "C" G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
  // Not marked thread-safe: the reporter's record is one for the process, so gdk-pixbuf calls
  // this module from one thread at a time.
  ReportSetRecordOnly(1);
  module->begin_load = EgnBeginLoad;
  module->load_increment = EgnLoadIncrement;
  module->stop_load = EgnStopLoad;
}

extern "C" G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
  // EGN files have no magic: gdk-pixbuf tells them by the MIME type of their name.
  static GdkPixbufModulePattern signature[] = {{nullptr, nullptr, 0}};
  static gchar* mimeTypes[] = {const_cast<gchar*>("image/x-egn"), nullptr};
  static gchar* extensions[] = {const_cast<gchar*>("egn"), nullptr};
  info->name = const_cast<gchar*>("egn");
  info->signature = signature;
  info->description = const_cast<gchar*>("EGN picture");
  info->mime_types = mimeTypes;
  info->extensions = extensions;
  info->flags = 0;
  info->license = const_cast<gchar*>("other");
}
