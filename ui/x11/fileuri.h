#pragma once

#include <string>

namespace Ui {

// A file:// URI for a path (UTF-8): the absolute path with every byte outside the
// unreserved characters and '/' percent-encoded, upper-case. A relative path is taken from
// the current directory. Empty for an empty path.
std::string fileUriFromPath(const std::string& utf8Path);

}  // namespace Ui
