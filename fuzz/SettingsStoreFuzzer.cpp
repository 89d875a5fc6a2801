// libFuzzer target: any bytes as the settings file. The store must open it, or set it aside and
// start afresh, then read, write and flush, never crash or leave the game without settings.

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path gFolder;

void clearFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(gFolder, ec)) {
        fs::remove_all(entry.path(), ec);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    // In memory where the system has it: every input syncs the store to disk.
    std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/quillory-settings-fuzz-XXXXXX"
                                                       : "/tmp/quillory-settings-fuzz-XXXXXX";
    gFolder = mkdtemp(pattern.data());
    engine::FileUtils::getInstance().setWritablePath(gFolder.string());
    std::atexit([] { fs::remove_all(gFolder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearFolder();
    {
        std::ofstream file(gFolder / "settings.db", std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    const int apples = settings.getIntegerForKey("EARNED_APPLES", 0);
    (void)settings.getStringForKey("CURRENT_SCREEN");
    (void)settings.getFloatForKey("scaleX", 1.0f);
    (void)settings.getBoolForKey("musicDisabled");
    (void)settings.toJson();
    settings.setIntegerForKey("EARNED_APPLES", apples + 1);
    settings.flush();
    engine::UserDefault::destroyInstance();
    return 0;
}
