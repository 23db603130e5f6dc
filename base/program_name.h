// The program's name: window class, first title and the caption of its error messages.
#pragma once

#define PROGRAM_NAME "Morvane Load"
