/*
 * Finds resource files by name and reads and writes whole files. A lookup tries each search path
 * with each resolution folder and remembers hits until the settings change, a file is written or
 * forgetFoundPaths() is called. Writing goes to a temporary name that carries the process id and
 * is renamed over the target once complete; removeStaleTemporaries() clears what ended processes
 * left behind. The mutex guards only the remembered hits and the set of coming files, so roots and
 * search paths must not be changed while another thread looks files up.
 */
#include "engine/FileUtils.h"

#include "engine/Log.h"

#include "WriteFaults.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string path) {
    // An empty path stays empty; a slash would turn "here" into the root of the file system.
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
    // When the path cannot be made absolute it is used as given.
    return withSlash(ec ? path : absolute.lexically_normal().string());
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // A directory, a missing file and a failed check all count as no.
    return fs::is_regular_file(path, ec);
}

// <exe dir>/resources, where the build assembles them; an installed game (PREFIX/bin) keeps
// them in PREFIX/share/quillory, found from wherever the prefix was put.
std::string resourcesNextToBinary() {
    std::error_code ec;
    // On Linux this link names the running program. Where it cannot be read, resources are looked
    // for under the working directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "resources/";
    }
    const fs::path besideBinary = exe.parent_path() / "resources";
    const fs::path installed = exe.parent_path().parent_path() / "share" / "quillory";
    // For /opt/g/bin/app the candidates are /opt/g/bin/resources and /opt/g/share/quillory. The
    // second is taken only when the first is not a directory and the second is; if neither exists,
    // the first is returned.
    if (!fs::is_directory(besideBinary, ec) && fs::is_directory(installed, ec)) {
        return withSlash(installed.lexically_normal().string());
    }
    return withSlash(besideBinary.string());
}

} // namespace

void FileUtils::forgetFoundPaths() const {
    // The mutex is not recursive, so this must not be called with it held.
    std::lock_guard<std::mutex> lock(mFoundMutex);
    mFound.clear();
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    const char* fromEnv = std::getenv("QUILLORY_RESOURCES");
    // The environment variable goes before the built-in places; set but empty, it counts as unset.
    mResourceRoot = fromEnv && *fromEnv ? absoluteDir(fromEnv) : resourcesNextToBinary();
    // One empty entry stands for the resource root itself, and likewise for no resolution folder.
    mSearchPaths = {""};
    mResolutionOrder = {""};
}

void FileUtils::setResourceRoot(const std::string& root) {
    forgetFoundPaths();
    mResourceRoot = withSlash(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    forgetFoundPaths();
    mSearchPaths = paths;
    // With no entry at all the search loop would never run and nothing relative could be found.
    if (mSearchPaths.empty()) {
        mSearchPaths.push_back("");
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    forgetFoundPaths();
    // Earlier paths win, so a path put in front can override files of the same name further back.
    if (front) {
        mSearchPaths.insert(mSearchPaths.begin(), path);
    } else {
        mSearchPaths.push_back(path);
    }
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    forgetFoundPaths();
    mResolutionOrder = order;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

// Gives an empty string when nothing is found. Absolute names skip both the search and the
// remembered hits.
std::string FileUtils::fullPathForFilename(const std::string& fileName) const {
    if (fileName.empty()) {
        return "";
    }
    if (isAbsolutePath(fileName)) {
        return isRegularFile(fileName) ? fileName : "";
    }
    {
        // The lock ends with this block; it is taken again when a hit is stored and would deadlock
        // if still held.
        std::lock_guard<std::mutex> lock(mFoundMutex);
        if (auto found = mFound.find(fileName); found != mFound.end()) {
            // The file may have gone since it was remembered; then the entry is dropped and the
            // search starts afresh.
            if (isRegularFile(found->second)) {
                return found->second;
            }
            mFound.erase(found);
        }
    }
    std::vector<std::string> resolutions = mResolutionOrder;
    if (std::find(resolutions.begin(), resolutions.end(), "") == resolutions.end()) {
        // The folder without a resolution is tried last unless the order already places it.
        resolutions.push_back("");
    }
    // With root /r/, paths a and b and the order hd, the name x is tried as /r/a/hd/x, /r/a/x,
    // /r/b/hd/x and /r/b/x. A search path thus outweighs a better resolution in a later one.
    for (const std::string& searchPath : mSearchPaths) {
        const std::string base =
            isAbsolutePath(searchPath) ? searchPath : joinPath(mResourceRoot, searchPath);
        for (const std::string& resolution : resolutions) {
            const std::string candidate = joinPath(joinPath(base, resolution), fileName);
            if (isRegularFile(candidate)) {
                std::lock_guard<std::mutex> lock(mFoundMutex);
                // Only hits are stored, so a missing file is searched for again each time.
                mFound.emplace(fileName, candidate);
                return candidate;
            }
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& fileName) const {
    return !fullPathForFilename(fileName).empty();
}

// Paths are compared as plain text, so the spelling must match the one given to isFileComing().
void FileUtils::setFileComing(const std::string& fullPath, bool coming) {
    std::lock_guard<std::mutex> lock(mFoundMutex);
    if (coming) {
        mComing.insert(fullPath);
    } else {
        mComing.erase(fullPath);
    }
}

bool FileUtils::isFileComing(const std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(mFoundMutex);
    return !mComing.empty() && mComing.count(fullPath) != 0;
}

std::string FileUtils::getStringFromFile(const std::string& fileName) const {
    const std::vector<uint8_t> data = getDataFromFile(fileName);
    return std::string(data.begin(), data.end());
}

// A missing, unreadable or empty file all give an empty result; isFileExist() tells a missing one
// apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& fileName) const {
    const std::string path = fullPathForFilename(fileName);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    // The stream was opened at its end, so the position is the size, or -1 on failure.
    const std::streamoff size = in.tellg();
    if (size <= 0) {
        return {};
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    // A short read returns nothing instead of a part of the file.
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) {
        return {};
    }
    return data;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(data.begin(), data.end()), fullPath);
}

std::string FileUtils::temporaryNameFor(const std::string& fullPath) {
    // In process 123, save.db becomes save.db.tmp123. It lies in the same directory, so the rename
    // stays within one file system, and two processes do not share a temporary. temporaryOwner()
    // reads this form back, so the two must change together.
    return fullPath + ".tmp" + std::to_string(::getpid());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    // A new file may now stand before one found earlier.
    forgetFoundPaths();
    const std::string temporary = temporaryNameFor(fullPath);
    detail::countWriteStep();
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        log("FileUtils: cannot write '%s': %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // Two halves, so a crash test can stop the copy in the middle.
    // An empty vector's data() may be null, which fwrite must never be given.
    const auto writeBytes = [file](const uint8_t* bytes, size_t count) {
        return count == 0 || std::fwrite(bytes, 1, count, file) == count;
    };
    // Five bytes are written as two and three; with one byte the first half is empty.
    const size_t half = data.size() / 2;
    bool written = writeBytes(data.data(), half);
    detail::countWriteStep();
    written = written && writeBytes(data.data() + half, data.size() - half);
    // fflush hands the bytes to the system and fsync to the disk. This must come before the
    // rename, or a power cut could leave the new name on incomplete data.
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Closed even after a failed write, so the handle is not leaked.
    const bool closed = std::fclose(file) == 0;
    detail::countWriteStep();
    // The rename replaces the target in one step and is tried only if everything before it
    // succeeded; on failure the old file stays as it was.
    if (!written || !synced || !closed || std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        log("FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // False also when there was nothing to remove.
    return fs::remove(fullPath, ec);
}

namespace {

// The endings SQLite adds to a database's name for the files it keeps beside it.
const char* const SQLITE_SIDE_FILES[] = {"-journal", "-wal", "-shm"};

// The process id of a temporary's name ("x.tmp123" or "x.tmp123-journal"), or 0 when it is none.
pid_t temporaryOwner(const std::string& name) {
    const size_t mark = name.rfind(".tmp");
    if (mark == std::string::npos || mark == 0) {
        return 0;
    }
    size_t end = mark + 4;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) {
        ++end;
    }
    // At least one digit and at most nine, so the number always fits a 32-bit process id.
    if (end == mark + 4 || end - mark - 4 > 9) {
        return 0;
    }
    // After the digits only a SQLite ending may follow: x.tmp123-journal gives 123, while
    // x.tmp123.bak gives 0 and is left alone.
    const std::string rest = name.substr(end);
    const bool sideFile =
        rest.empty() || std::any_of(std::begin(SQLITE_SIDE_FILES), std::end(SQLITE_SIDE_FILES),
                                    [&](const char* side) { return rest == side; });
    return sideFile ? static_cast<pid_t>(std::stol(name.substr(mark + 4, end - mark - 4))) : 0;
}

bool processIsAlive(pid_t pid) {
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it does but
    // belongs to another user.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

bool FileUtils::canWriteTo(const std::string& directory) const {
    if (!createDirectory(directory)) {
        return false;
    }
    // Creating a real file also reveals a read-only file system, which permission bits alone would
    // not show.
    const std::string probe = withSlash(directory) + ".write-probe" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool FileUtils::setAside(const std::string& fullPath) const {
    const std::string kept = fullPath + ".corrupt";
    std::error_code ec;
    // An earlier kept copy goes first together with its side files, so an old journal cannot end
    // up beside the newly kept file.
    fs::remove(kept, ec);
    for (const char* side : SQLITE_SIDE_FILES) {
        fs::remove(kept + side, ec);
    }
    // The main file moves first; if that fails, its side files stay with it.
    if (std::rename(fullPath.c_str(), kept.c_str()) != 0) {
        log("FileUtils: cannot set '%s' aside: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // A journal left beside the new file would be played back into it.
    for (const char* side : SQLITE_SIDE_FILES) {
        if (fs::exists(fullPath + side, ec)) {
            std::rename((fullPath + side).c_str(), (kept + side).c_str());
        }
    }
    return true;
}

int FileUtils::removeStaleTemporaries(const std::string& directory) const {
    int removed = 0;
    std::error_code ec;
    // An error ends the walk without throwing, so a missing directory gives 0. Subdirectories are
    // not entered.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = temporaryOwner(name);
        // A temporary whose process still runs, this one included, may be in the middle of a
        // write.
        if (owner <= 0 || processIsAlive(owner) || !it->is_regular_file(ec)) {
            continue;
        }
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            log("FileUtils: removed '%s', left by a run that was stopped", it->path().c_str());
            ++removed;
        }
    }
    return removed;
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
    std::error_code ec;
    fs::create_directories(fullPath, ec);
    // Judged by the outcome, because create_directories() also returns false for a directory that
    // already existed.
    return fs::is_directory(fullPath, ec);
}

// The place is chosen once and kept, but the directory is created again on each call if it has
// gone. XDG_DATA_HOME counts only when absolute; otherwise a HOME of /home/u gives
// /home/u/.local/share/quillory/. The path is returned even when it cannot be created.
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

// An empty path brings back the default choice at the next getWritablePath(). A relative one is
// fixed against the current working directory now.
void FileUtils::setWritablePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec);
    mWritablePath = path.empty() ? std::string() : withSlash(absolute.string());
}

} // namespace engine
