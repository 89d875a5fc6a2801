#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Finds resources by file name: for each search path in order, for each resolution directory in
// order, "<search path>/<resolution dir>/<file>"; the empty resolution directory is always tried
// last. Relative search paths are under the resource root (found next to the binary, or
// --resources). Absolute file names are used as they are.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return mResourceRoot; }
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return mResolutionOrder; }

    // Full path of the first existing candidate; "" when none exists. Within a frame a name once
    // found is not searched again (the file itself is still checked); files added to a search
    // folder are seen from the next frame on.
    std::string fullPathForFilename(const std::string& fileName) const;
    // Forgets the names found so far (the Director does it at the start of every frame).
    void forgetFoundPaths() const;
    bool isFileExist(const std::string& fileName) const;
    // Files still on their way (a page fetches most pictures after its first screen is up). A
    // picture that is coming is there as its header only: it is drawn as nothing, never reported
    // missing, and drawn in full once it has arrived (TextureCache::fileArrived).
    void setFileComing(const std::string& fullPath, bool coming);
    bool isFileComing(const std::string& fullPath) const;
    bool isAbsolutePath(const std::string& path) const;
    // Whole file; empty when missing (logged by the caller that cares).
    std::string getStringFromFile(const std::string& fileName) const;
    std::vector<uint8_t> getDataFromFile(const std::string& fileName) const;
    // Written to a temporary file and renamed over the target, so a crash never leaves half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& fullPath) const;
    // Whether a file can be created in the directory (made when missing).
    bool canWriteTo(const std::string& directory) const;
    // Moves a damaged file, with its SQLite journal and log, to "<path>.corrupt", replacing the
    // copy an earlier launch set aside, so only the latest is kept.
    bool setAside(const std::string& fullPath) const;
    // Removes "<name>.tmp<PID>" files (and their SQLite side files) in the directory whose process
    // is gone: what a write killed half-way leaves. Returns how many were removed.
    int removeStaleTemporaries(const std::string& directory) const;
    // The name writeDataToFile writes to before the rename; also for files built in place.
    static std::string temporaryNameFor(const std::string& fullPath);

    // Ends with '/'; created on first use. Desktop: $XDG_DATA_HOME/quillory/ (~/.local/share/quillory/).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils();
    std::string mResourceRoot;
    std::vector<std::string> mSearchPaths;
    std::vector<std::string> mResolutionOrder;
    mutable std::string mWritablePath;
    mutable std::mutex mFoundMutex;
    mutable std::unordered_map<std::string, std::string> mFound; // file name -> full path
    std::unordered_set<std::string> mComing;                     // full paths
};

} // namespace engine
