# The class identifiers of the shell extension's objects: compiled into the DLL and written into
# the registry by the installer, from here alone.
set(MORVANE_THUMBNAIL_CLSID "{0494C409-78A0-41E4-ADB6-435E9EB63245}")
set(MORVANE_OPEN_VERB_CLSID "{AD444AED-DED3-4E0B-89DB-51BFF1E4AE17}")
set(MORVANE_CONVERT_VERB_CLSID "{007EBFBF-D2D1-478E-B46B-8932B06A8DE6}")
