#pragma once

#include <string>

namespace Ui {

// The folder that UI descriptions named by file name alone are found in: a plug-in sets its
// bundle's resources folder when the module is entered. Never the current directory.
void setResourceFolder(const std::string& folder);
std::string getResourceFolder();
// The path of a resource file; empty while no folder is set.
std::string resourcePath(const std::string& fileName);

}  // namespace Ui
