// An EGN file fed to gdk-pixbuf piece by piece, loaded whole when the last piece has come: the
// expansion needs the whole stream, and the picture's top row comes last in a BMP file.
// What a gdk-pixbuf loader module hands on: its callbacks, the bytes so far, and at the end the
// picture as an RGB pixbuf (never with alpha) holding the pixels of `egntool convert --to png`.
#pragma once

#include <stddef.h>

#include <string>

// The Win32 layer's TRUE and FALSE before GLib's, which then keeps them.
#include "platform/win32.h"

#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

struct PixbufEgnLoad {
  GdkPixbufModuleSizeFunc sizeFunc;
  GdkPixbufModulePreparedFunc preparedFunc;
  GdkPixbufModuleUpdatedFunc updatedFunc;
  gpointer userData;
  unsigned char* bytes;  // the file's bytes so far (malloc'd)
  size_t length;
  size_t capacity;
  // The most bytes kept: the header's until it has come, then what its picture can use. Bytes
  // beyond it are taken and dropped, never stored.
  size_t largestLength;
  int headerChecked;
  int refused;  // a piece was refused: the load ends without loading
};

// The name that stands for the file in the texts of refusals: gdk-pixbuf puts the file's own
// name in front of them.
extern const char PIXBUF_EGN_FILE_NAME[];

// Starts a load; the callbacks are gdk-pixbuf's (any of them may be null).
void PixbufEgnBegin(PixbufEgnLoad* load, GdkPixbufModuleSizeFunc sizeFunc,
                    GdkPixbufModulePreparedFunc preparedFunc,
                    GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData);
// Takes the next size bytes of the file. A header the programs refuse (unknown type or setting,
// a size no picture may take) is refused here, before any more is stored. Returns 1, or 0 with
// *error set and the load marked refused.
int PixbufEgnFeed(PixbufEgnLoad* load, const unsigned char* bytes, size_t size, GError** error);
// Loads the picture from the bytes taken, announces its size (a size callback that asks for
// 0 x 0 wants only that; one that asks for a size smaller on both sides gets the picture shrunk
// to it) and hands the pixbuf to the prepared and updated callbacks. Frees what
// the load holds, whatever the result. Returns 1, or 0 with *error set to the system's text; 0
// at once, with nothing set, for a load already refused.
int PixbufEgnFinish(PixbufEgnLoad* load, GError** error);
// Frees what the load holds.
void PixbufEgnDrop(PixbufEgnLoad* load);
