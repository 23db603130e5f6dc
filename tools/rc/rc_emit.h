// Writing the resources read from a .rc file as C++ tables (platform/wm/resource_table.h) that
// register themselves.
#pragma once

#include <string>

#include "tools/rc/rc_model.h"

// The generated source; source names the .rc file in its first line.
std::string RcEmitTables(const RcResources& resources, const std::string& source);
