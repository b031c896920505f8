// Where a resource lives among the files embedded with Qt's resource system.
#pragma once

#include <string>
#include <string_view>

// ":/contoura/TYPE/ID".
std::string ResourcePath(std::string_view type, int id);
