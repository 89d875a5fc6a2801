#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return withSlash(a) + b;
}

// Full paths handed out must still resolve after the working directory changes.
std::string absoluteDir(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return withSlash(ec ? path : absolute.lexically_normal().string());
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// <exe dir>/resources, where the build assembles them; an installed game (PREFIX/bin) keeps
// them in PREFIX/share/quillory, found from wherever the prefix was put.
std::string resourcesNextToBinary() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "resources/";
    }
    const fs::path besideBinary = exe.parent_path() / "resources";
    const fs::path installed = exe.parent_path().parent_path() / "share" / "quillory";
    if (!fs::is_directory(besideBinary, ec) && fs::is_directory(installed, ec)) {
        return withSlash(installed.lexically_normal().string());
    }
    return withSlash(besideBinary.string());
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    const char* fromEnv = std::getenv("QUILLORY_RESOURCES");
    mResourceRoot = fromEnv && *fromEnv ? absoluteDir(fromEnv) : resourcesNextToBinary();
    mSearchPaths = {""};
    mResolutionOrder = {""};
}

void FileUtils::setResourceRoot(const std::string& root) {
    mResourceRoot = withSlash(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    mSearchPaths = paths;
    if (mSearchPaths.empty()) {
        mSearchPaths.push_back("");
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        mSearchPaths.insert(mSearchPaths.begin(), path);
    } else {
        mSearchPaths.push_back(path);
    }
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    mResolutionOrder = order;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& fileName) const {
    if (fileName.empty()) {
        return "";
    }
    if (isAbsolutePath(fileName)) {
        return isRegularFile(fileName) ? fileName : "";
    }
    std::vector<std::string> resolutions = mResolutionOrder;
    if (std::find(resolutions.begin(), resolutions.end(), "") == resolutions.end()) {
        resolutions.push_back("");
    }
    for (const std::string& searchPath : mSearchPaths) {
        const std::string base =
            isAbsolutePath(searchPath) ? searchPath : joinPath(mResourceRoot, searchPath);
        for (const std::string& resolution : resolutions) {
            const std::string candidate = joinPath(joinPath(base, resolution), fileName);
            if (isRegularFile(candidate)) {
                return candidate;
            }
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& fileName) const {
    return !fullPathForFilename(fileName).empty();
}

std::string FileUtils::getStringFromFile(const std::string& fileName) const {
    const std::vector<uint8_t> data = getDataFromFile(fileName);
    return std::string(data.begin(), data.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& fileName) const {
    const std::string path = fullPathForFilename(fileName);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(data.begin(), data.end()), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    const std::string temporary = fullPath + ".tmp" + std::to_string(::getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        log("FileUtils: cannot write '%s': %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !synced || !closed || std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        log("FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    return fs::remove(fullPath, ec);
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
    std::error_code ec;
    fs::create_directories(fullPath, ec);
    return fs::is_directory(fullPath, ec);
}

std::string FileUtils::getWritablePath() const {
    if (mWritablePath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg == '/') {
            mWritablePath = withSlash(xdg) + "quillory/";
        } else if (home && *home) {
            mWritablePath = withSlash(home) + ".local/share/quillory/";
        } else {
            mWritablePath = withSlash(fs::temp_directory_path().string()) + "quillory/";
        }
    }
    if (!createDirectory(mWritablePath)) {
        log("FileUtils: cannot create the writable directory '%s'", mWritablePath.c_str());
    }
    return mWritablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec);
    mWritablePath = path.empty() ? std::string() : withSlash(absolute.string());
}

} // namespace engine
