#include "ui/uidesc/resourcefolder.h"

#include <mutex>

namespace Ui {

namespace {
std::mutex folderMutex;
std::string& folder()
{
    static std::string path;
    return path;
}
}  // namespace

void setResourceFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(folderMutex);
    folder() = path;
}

std::string getResourceFolder()
{
    std::lock_guard<std::mutex> lock(folderMutex);
    return folder();
}

std::string resourcePath(const std::string& fileName)
{
    const std::string base = getResourceFolder();
    if (base.empty() || fileName.empty())
        return {};
    return base.back() == '/' ? base + fileName : base + "/" + fileName;
}

}  // namespace Ui
