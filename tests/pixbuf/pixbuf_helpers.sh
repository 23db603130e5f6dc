# Sourced by the checks that use the gdk-pixbuf loader module without installing it.
#   pixbuf_setup WORK MODULE MIME-XML
#     writes WORK/loaders.cache (the system's loaders and MODULE) and a MIME database with the EGN
#     type under WORK/share, and exports GDK_PIXBUF_MODULE_FILE and XDG_DATA_DIRS for them

pixbuf_setup() {
  local work=$1 module=$2 mime_xml=$3 query
  query=$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)
  { "$query"; "$query" "$module"; } >"$work/loaders.cache" ||
    fail "gdk-pixbuf-query-loaders failed"
  mkdir -p "$work/share/mime/packages"
  cp "$mime_xml" "$work/share/mime/packages/"
  update-mime-database "$work/share/mime" 2>/dev/null || fail "update-mime-database failed"
  export GDK_PIXBUF_MODULE_FILE=$work/loaders.cache
  export XDG_DATA_DIRS=$work/share:/usr/local/share:/usr/share
}
