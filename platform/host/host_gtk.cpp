// The GTK 3 display host: a GtkWindow for each layer window, with a menu bar, a drawing area that
// shows the client surface, and the user's keys, buttons, drops, resizes, close box, the window's
// activation and its window manager's frame turned into the layer's input.
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/host/host.h"
#include "platform/host/host_gtk.h"
#include "platform/wm/wm_internal.h"

static GtkHostWindow* hostWindows;

GtkHostWindow* HostGtkFind(HWND hwnd) {
  for (GtkHostWindow* host = hostWindows; host != nullptr; host = host->next) {
    if (host->hwnd == hwnd) return host;
  }
  return nullptr;
}

GtkWindow* HostGtkParent(HWND owner) {
  const GtkHostWindow* host = HostGtkFind(owner);
  return host != nullptr ? GTK_WINDOW(host->window) : nullptr;
}

char* HostGtkText(const char* text) { return g_utf8_make_valid(text != nullptr ? text : "", -1); }

// The name of the program's desktop entry (morvane-load.desktop): its windows' class on X11 and
// application id on Wayland, whatever path started it, so that docks tie them to the entry.
static const char HOST_DESKTOP_NAME[] = "morvane-load";

int HostInit(int* argc, char*** argv) {
  g_set_prgname(HOST_DESKTOP_NAME);
  if (!gtk_parse_args(argc, argv)) return 0;
  // After the parse, which would set the class to the name with a capital first letter.
  gdk_set_program_class(HOST_DESKTOP_NAME);
  return 1;
}

// 1 when a session bus can be reached: named in the environment, or at its usual place.
static int HostHasSessionBus(void) {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr) return address[0] != '\0';
  gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
  int found = g_file_test(socket, G_FILE_TEST_EXISTS);
  g_free(socket);
  return found;
}

void HostStart(void) {
  // Without a session bus GSettings' dconf backend warns on every read; settings then live in
  // memory. A backend the user chose is kept.
  if (!HostHasSessionBus()) g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
  if (!gtk_init_check(nullptr, nullptr)) {
    fprintf(stderr, "%s: cannot open the display\n", g_get_prgname());
    exit(1);
  }
  // GTK takes the user's locale; the system's text formatting stays that of C.
  setlocale(LC_NUMERIC, "C");
}

// ---- Keys -------------------------------------------------------------------------------------

struct KeyMapping {
  guint keyval;
  UINT virtualKey;
};

// Keys other than letters and digits, with their Win32 virtual-key codes.
static const KeyMapping KEY_TABLE[] = {
    {GDK_KEY_BackSpace, 0x08}, {GDK_KEY_Tab, 0x09},       {GDK_KEY_Return, 0x0D},
    {GDK_KEY_KP_Enter, 0x0D},  {GDK_KEY_Shift_L, 0x10},   {GDK_KEY_Shift_R, 0x10},
    {GDK_KEY_Control_L, 0x11}, {GDK_KEY_Control_R, 0x11}, {GDK_KEY_Pause, 0x13},
    {GDK_KEY_Escape, 0x1B},    {GDK_KEY_space, 0x20},     {GDK_KEY_KP_Space, 0x20},
    {GDK_KEY_Page_Up, 0x21},   {GDK_KEY_Page_Down, 0x22}, {GDK_KEY_End, 0x23},
    {GDK_KEY_Home, 0x24},      {GDK_KEY_Left, 0x25},      {GDK_KEY_Up, 0x26},
    {GDK_KEY_Right, 0x27},     {GDK_KEY_Down, 0x28},      {GDK_KEY_Insert, 0x2D},
    {GDK_KEY_Delete, 0x2E},    {GDK_KEY_F1, 0x70},        {GDK_KEY_F2, 0x71},
    {GDK_KEY_F3, 0x72},        {GDK_KEY_F4, 0x73},        {GDK_KEY_F5, 0x74},
    {GDK_KEY_F6, 0x75},        {GDK_KEY_F7, 0x76},        {GDK_KEY_F8, 0x77},
    {GDK_KEY_F9, 0x78},        {GDK_KEY_F11, 0x7A},       {GDK_KEY_F12, 0x7B},
};

// The virtual-key code of a key, or 0 for a key the layer is not told of. Letters give their
// upper-case code whatever Shift or Caps Lock say, as Win32's virtual keys do.
static UINT VirtualKey(guint keyval) {
  guint upper = gdk_keyval_to_upper(keyval);
  if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) return 0x41 + (upper - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return 0x30 + (keyval - GDK_KEY_0);
  for (const KeyMapping& mapping : KEY_TABLE) {
    if (mapping.keyval == keyval) return mapping.virtualKey;
  }
  return 0;
}

// Alt+letter and F10 stay with GTK, which opens the menus with them.
static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  const GtkHostWindow* host = static_cast<const GtkHostWindow*>(data);
  if ((event->state & GDK_MOD1_MASK) || event->keyval == GDK_KEY_F10) return FALSE;
  UINT virtualKey = VirtualKey(event->keyval);
  if (virtualKey == 0) return FALSE;
  WmInputKey(host->hwnd, virtualKey, event->type == GDK_KEY_PRESS);
  return TRUE;
}

// ---- Mouse, drops, close box --------------------------------------------------------------------

// Only single presses go to the layer: its own timing decides what is a double click.
static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
  GtkHostWindow* host = static_cast<GtkHostWindow*>(data);
  if (event->button != GDK_BUTTON_PRIMARY && event->button != GDK_BUTTON_SECONDARY) return FALSE;
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  // The press that came with the activation activates the layer's window itself.
  if (event->type == GDK_BUTTON_PRESS) host->activationPending = 0;
  WmInputMouseButton(host->hwnd, event->button == GDK_BUTTON_SECONDARY,
                     event->type == GDK_BUTTON_PRESS, static_cast<int>(event->x),
                     static_cast<int>(event->y), static_cast<uint32_t>(event->time));
  return TRUE;
}

// Whole notches only: a smooth-scrolling device arrives as notches when the smooth mask is not
// asked for.
static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  const GtkHostWindow* host = static_cast<const GtkHostWindow*>(data);
  int delta = 0;
  if (event->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
  if (event->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
  if (delta == 0) return FALSE;
  WmInputMouseWheel(host->hwnd, delta, static_cast<int>(event->x), static_cast<int>(event->y));
  return TRUE;
}

// A text/uri-list drop: the local files in the order listed; other URIs are left out.
static void OnDropReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* selection,
                           guint, guint, gpointer data) {
  const GtkHostWindow* host = static_cast<const GtkHostWindow*>(data);
  gchar** uris = gtk_selection_data_get_uris(selection);
  if (uris == nullptr) return;
  GPtrArray* paths = g_ptr_array_new_with_free_func(g_free);
  for (gchar** uri = uris; *uri != nullptr; uri++) {
    gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path != nullptr) g_ptr_array_add(paths, path);
  }
  if (paths->len > 0) {
    WmInputDropFiles(host->hwnd, reinterpret_cast<const char* const*>(paths->pdata),
                     static_cast<int>(paths->len));
  }
  g_ptr_array_free(paths, TRUE);
  g_strfreev(uris);
}

// A window manager that activates a window on a click gives it the keys first and hands it the
// press after; that press is left to activate the layer's window (OnButton), so that it does not
// also act. The activation therefore reaches the layer once the events already come in have been
// handled, and, while a button is down (a window manager holding the press keeps it down), once
// it is up again or a second has passed. A query of the pointer is a round trip: every event the
// server sent before it is queued by then.
static const gint64 ACTIVATING_PRESS_WAIT_US = 1000000;
static const guint ACTIVATING_PRESS_CHECK_MS = 5;

static int PointerButtonDown(const GtkHostWindow* host) {
  GdkWindow* window = gtk_widget_get_window(host->window);
  if (window == nullptr) return 0;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  GdkModifierType state = static_cast<GdkModifierType>(0);
  gdk_window_get_device_position(window, gdk_seat_get_pointer(seat), nullptr, nullptr, &state);
  return (state & (GDK_BUTTON1_MASK | GDK_BUTTON3_MASK)) != 0;
}

static gboolean ReportActivation(gpointer data) {
  GtkHostWindow* host = static_cast<GtkHostWindow*>(data);
  host->activationSource = 0;
  if (!host->activationPending) return G_SOURCE_REMOVE;
  int waitForPress = PointerButtonDown(host) &&
                     g_get_monotonic_time() - host->activationSince < ACTIVATING_PRESS_WAIT_US;
  if (waitForPress) {
    host->activationSource = g_timeout_add_full(G_PRIORITY_DEFAULT_IDLE, ACTIVATING_PRESS_CHECK_MS,
                                                ReportActivation, host, nullptr);
  } else if (gdk_events_pending()) {
    host->activationSource = g_idle_add(ReportActivation, host);
  } else {
    host->activationPending = 0;
    WmInputActivated(host->hwnd, 1);
  }
  return G_SOURCE_REMOVE;
}

static void OnActiveChanged(GObject*, GParamSpec*, gpointer data) {
  GtkHostWindow* host = static_cast<GtkHostWindow*>(data);
  host->activationPending = gtk_window_is_active(GTK_WINDOW(host->window));
  if (!host->activationPending) {
    WmInputActivated(host->hwnd, 0);
  } else if (host->activationSource == 0) {
    host->activationSince = g_get_monotonic_time();
    host->activationSource = g_idle_add(ReportActivation, host);
  }
}

// The layer decides whether the window closes.
static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  const GtkHostWindow* host = static_cast<const GtkHostWindow*>(data);
  WmInputClose(host->hwnd);
  return TRUE;
}

// ---- Client area --------------------------------------------------------------------------------

static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  const GtkHostWindow* host = static_cast<const GtkHostWindow*>(data);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  const GdiSurface* surface = WmClientSurface(host->hwnd);
  if (surface == nullptr || surface->pixels == nullptr || surface->width <= 0 ||
      surface->height <= 0) {
    return TRUE;
  }
  // 0x00RRGGBB in native byte order is cairo's RGB24 exactly; rows have no padding.
  int stride = surface->width * 4;
  if (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, surface->width) != stride) return TRUE;
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->width,
      surface->height, stride);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  return TRUE;
}

// The user (or the window system) gave the client area another size: the layer follows.
static void OnAreaAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  const GtkHostWindow* host = static_cast<const GtkHostWindow*>(data);
  RECT client;
  if (!GetClientRect(host->hwnd, &client)) return;
  if (allocation->width != client.right || allocation->height != client.bottom) {
    WmInputClientResized(host->hwnd, allocation->width, allocation->height);
  }
}

// The window manager's frame, measured from the frame's rectangle around the window's own; the
// layer counts it in the outer size, so that the whole window stays on the work area.
static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  GtkHostWindow* host = static_cast<GtkHostWindow*>(data);
  GdkWindow* window = gtk_widget_get_window(host->window);
  if (window == nullptr) return FALSE;
  GdkRectangle frame;
  gdk_window_get_frame_extents(window, &frame);
  int x, y;
  gdk_window_get_origin(window, &x, &y);
  RECT extents = {x - frame.x, y - frame.y,
                  frame.x + frame.width - x - gdk_window_get_width(window),
                  frame.y + frame.height - y - gdk_window_get_height(window)};
  if (!host->frameKnown || memcmp(&extents, &host->frame, sizeof extents) != 0) {
    host->frameKnown = 1;
    host->frame = extents;
    WmInputFrameExtents(host->hwnd, extents.left, extents.top, extents.right, extents.bottom);
  }
  return FALSE;
}

// ---- Window life cycle ------------------------------------------------------------------------

// A window without a frame that covers the whole screen is what Win32 programs make for full
// screen: the window manager is asked for it, so that no panel stays in front.
static int CoversScreen(HWND hwnd, const RECT* outer) {
  int width, height;
  HostScreenSize(&width, &height);
  return !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) && outer->left <= 0 && outer->top <= 0 &&
         outer->right >= width && outer->bottom >= height;
}

// The GTK window takes the layer's position and its client size below the menu bar.
static void ApplyGeometry(GtkHostWindow* host) {
  RECT outer, client;
  if (!GetWindowRect(host->hwnd, &outer) || !GetClientRect(host->hwnd, &client)) return;
  int fullScreen = CoversScreen(host->hwnd, &outer);
  if (fullScreen != host->fullScreen) {
    host->fullScreen = fullScreen;
    if (fullScreen) {
      gtk_window_fullscreen(GTK_WINDOW(host->window));
    } else {
      gtk_window_unfullscreen(GTK_WINDOW(host->window));
    }
  }
  gtk_window_move(GTK_WINDOW(host->window), outer.left, outer.top);
  int width = client.right > 0 ? client.right : 1;
  int height = host->menuBarHeight + (client.bottom > 0 ? client.bottom : 0);
  gtk_window_resize(GTK_WINDOW(host->window), width, height > 0 ? height : 1);
  gtk_widget_queue_draw(host->area);
}

static void SetTitle(const GtkHostWindow* host, const char* title) {
  char* text = HostGtkText(title);
  gtk_window_set_title(GTK_WINDOW(host->window), text);
  g_free(text);
}

// The class icon, 0xAARRGGBB pixels, as a GdkPixbuf's RGBA bytes.
static void SetIcon(const GtkHostWindow* host) {
  int width, height;
  const uint32_t* pixels;
  HICON icon = WmWindowIcon(host->hwnd);
  if (icon == nullptr || !WmIconImage(icon, &width, &height, &pixels) || width <= 0 ||
      height <= 0) {
    return;
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  if (pixbuf == nullptr) return;
  guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
  size_t rowStride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  for (int y = 0; y < height; y++) {
    guchar* out = rows + static_cast<size_t>(y) * rowStride;
    for (int x = 0; x < width; x++) {
      uint32_t argb =
          pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      *out++ = static_cast<guchar>(argb >> 16);
      *out++ = static_cast<guchar>(argb >> 8);
      *out++ = static_cast<guchar>(argb);
      *out++ = static_cast<guchar>(argb >> 24);
    }
  }
  gtk_window_set_icon(GTK_WINDOW(host->window), pixbuf);
  g_object_unref(pixbuf);
}

static void ConnectInput(GtkHostWindow* host) {
  static char uriList[] = "text/uri-list";
  static const GtkTargetEntry DROP_TARGETS[] = {{uriList, 0, 0}};
  g_signal_connect(host->window, "delete-event", G_CALLBACK(OnDelete), host);
  g_signal_connect(host->window, "notify::is-active", G_CALLBACK(OnActiveChanged), host);
  g_signal_connect(host->window, "configure-event", G_CALLBACK(OnConfigure), host);
  g_signal_connect(host->window, "key-press-event", G_CALLBACK(OnKey), host);
  g_signal_connect(host->window, "key-release-event", G_CALLBACK(OnKey), host);
  gtk_drag_dest_set(host->window, GTK_DEST_DEFAULT_ALL, DROP_TARGETS, 1, GDK_ACTION_COPY);
  g_signal_connect(host->window, "drag-data-received", G_CALLBACK(OnDropReceived), host);
  gtk_widget_add_events(host->area,
                        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK);
  g_signal_connect(host->area, "scroll-event", G_CALLBACK(OnScroll), host);
  g_signal_connect(host->area, "button-press-event", G_CALLBACK(OnButton), host);
  g_signal_connect(host->area, "button-release-event", G_CALLBACK(OnButton), host);
  g_signal_connect(host->area, "draw", G_CALLBACK(OnDraw), host);
  g_signal_connect(host->area, "size-allocate", G_CALLBACK(OnAreaAllocated), host);
}

void HostWindowCreated(HWND hwnd) {
  const WmWindow* layerWindow = WmFindWindow(hwnd);
  GtkHostWindow* host = static_cast<GtkHostWindow*>(calloc(1, sizeof(GtkHostWindow)));
  if (layerWindow == nullptr || host == nullptr) {
    free(host);
    return;
  }
  host->hwnd = hwnd;
  host->checkMenus = g_ptr_array_new();
  host->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  host->menuBar = gtk_menu_bar_new();
  host->area = gtk_drawing_area_new();
  // The menu bar sits in a scrolled window that shows no scroll bars and asks for no width of
  // its own: the client area may be narrower than the bar, which is then cut off at the right,
  // where Win32 would wrap it.
  host->menuHolder = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(host->menuHolder), GTK_POLICY_EXTERNAL,
                                 GTK_POLICY_NEVER);
  GtkWidget* menuView = gtk_viewport_new(nullptr, nullptr);
  gtk_viewport_set_shadow_type(GTK_VIEWPORT(menuView), GTK_SHADOW_NONE);
  gtk_container_add(GTK_CONTAINER(menuView), host->menuBar);
  gtk_container_add(GTK_CONTAINER(host->menuHolder), menuView);
  gtk_box_pack_start(GTK_BOX(box), host->menuHolder, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), host->area, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(host->window), box);
  host->next = hostWindows;
  hostWindows = host;

  SetTitle(host, layerWindow->title);
  SetIcon(host);
  HostGtkBuildMenuBar(host);
  ConnectInput(host);
  ApplyGeometry(host);
}

void HostWindowDestroyed(HWND hwnd) {
  for (GtkHostWindow** link = &hostWindows; *link != nullptr; link = &(*link)->next) {
    GtkHostWindow* host = *link;
    if (host->hwnd != hwnd) continue;
    *link = host->next;
    if (host->activationSource != 0) g_source_remove(host->activationSource);
    g_signal_handlers_disconnect_by_data(host->window, host);
    g_signal_handlers_disconnect_by_data(host->area, host);
    gtk_widget_destroy(host->window);
    g_ptr_array_free(host->checkMenus, TRUE);
    free(host);
    return;
  }
}

void HostWindowShown(HWND hwnd, int visible) {
  const GtkHostWindow* host = HostGtkFind(hwnd);
  if (host == nullptr) return;
  if (visible) {
    gtk_widget_show_all(host->window);
  } else {
    gtk_widget_hide(host->window);
  }
}

void HostWindowGeometryChanged(HWND hwnd) {
  GtkHostWindow* host = HostGtkFind(hwnd);
  if (host != nullptr) ApplyGeometry(host);
}

void HostWindowTitleChanged(HWND hwnd, const char* title) {
  const GtkHostWindow* host = HostGtkFind(hwnd);
  if (host != nullptr) SetTitle(host, title);
}

void HostActivateWindow(HWND hwnd) {
  const GtkHostWindow* host = HostGtkFind(hwnd);
  if (host != nullptr)
    gtk_window_present_with_time(GTK_WINDOW(host->window), gtk_get_current_event_time());
}

void HostWindowMenuChanged(HWND hwnd) {
  GtkHostWindow* host = HostGtkFind(hwnd);
  if (host != nullptr) HostGtkSyncMenu(host);
}

void HostSurfaceChanged(HWND hwnd, const RECT* rect) {
  const GtkHostWindow* host = HostGtkFind(hwnd);
  if (host == nullptr) return;
  if (rect == nullptr) {
    gtk_widget_queue_draw(host->area);
  } else if (rect->right > rect->left && rect->bottom > rect->top) {
    gtk_widget_queue_draw_area(host->area, rect->left, rect->top, rect->right - rect->left,
                               rect->bottom - rect->top);
  }
}

void HostScreenSize(int* width, int* height) {
  *width = 0;
  *height = 0;
  GdkDisplay* display = gdk_display_get_default();
  int count = display != nullptr ? gdk_display_get_n_monitors(display) : 0;
  for (int i = 0; i < count; i++) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    if (area.x + area.width > *width) *width = area.x + area.width;
    if (area.y + area.height > *height) *height = area.y + area.height;
  }
}

// The primary monitor's work area, or the first monitor's where none is primary.
void HostWorkArea(RECT* area) {
  *area = {0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle work;
  gdk_monitor_get_workarea(monitor, &work);
  *area = {work.x, work.y, work.x + work.width, work.y + work.height};
}

// One turn of the GTK main loop: whatever the user did arrives through the WmInput* calls.
int HostWaitForInput(void) {
  if (hostWindows == nullptr) return 0;
  g_main_context_iteration(nullptr, TRUE);
  return 1;
}
