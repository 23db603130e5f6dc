// The menu's command numbers: read by the resource script of the menu and by the window's code.
// Plain #define lines, which every resource compiler understands.
#pragma once

#define IDM_QUIT 101
#define IDM_LOAD 104
#define IDM_SYNC 200
#define IDM_FIT_SHRINK 205
#define IDM_FIT_ALWAYS 206
#define IDM_FIT_NONE 207
#define IDM_SAVE 300
#define IDM_QUICKSAVE 400
// Commands of keys that have no menu item.
#define IDM_BACK 500
#define IDM_FULL_SCREEN 501
#define IDM_ESCAPE 502
