/*
 * Finds the source tree and resources for tests, reads and writes whole files, and provides a
 * scratch directory that lives as long as its object. Environment variables can set both
 * locations; the word list paths build on the source directory. The helpers are inline so that
 * several test sources can include them.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace worddb_test {

inline std::filesystem::path sourceDir() {
    if (const char* dir = std::getenv("QUILLORY_SOURCE_DIR")) {
        return dir;
    }
    // Climbs from this file through worddb and tests to the root, so moving the header changes the
    // count.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Empty when the test runs outside ctest; the shipped-database tests then fail with a message.
inline std::filesystem::path resourcesDir() {
    const char* dir = std::getenv("QUILLORY_RESOURCES");
    return dir ? dir : "";
}

inline std::filesystem::path wordListPath() {
    return sourceDir() / "resources/words/words.txt";
}
inline std::filesystem::path blocklistPath() {
    return sourceDir() / "resources/words/blocklist.txt";
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory under the system temp directory, removed with its contents at the end.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : mPath(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(mPath, ignored);
    }
    // A copy would remove the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::filesystem::path file(const std::string& name) const { return mPath / name; }

private:
    std::filesystem::path mPath;
};

} // namespace worddb_test
