/*
 * Puts a counting layer between SQLite and its default file system, so a crash test can kill the
 * process just before a chosen change to a file. installWriteFaults copies the default VFS, swaps
 * in its own open and delete and registers the copy as the default. vfsOpen gives opened files the
 * shared gMethods table, whose functions forward to the real file, with writes, truncates and
 * syncs passing through step() first. step() advances one counter, shared with countWriteStep, and
 * compares it with the number from the environment and the one in the kill file.
 */
#include "WriteFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::detail {

namespace {

std::atomic<long> gSteps{0};
long gKillAt = -1; // -1: seam not installed; 0: count only
sqlite3_vfs* gRealVfs = nullptr;
sqlite3_vfs gCountingVfs;
sqlite3_io_methods gMethods;

// SQLite allocates szOsFile bytes per file: this struct first, the real VFS's own file object
// straight after it. base must stay the first member, since SQLite's sqlite3_file pointer is cast
// to CountingFile.
struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

const char* gKillFile = nullptr;

// The step a test armed by writing it into QUILLORY_KILL_FILE while the game runs; 0 for none.
long armedStep() {
    if (gKillFile == nullptr) {
        return 0;
    }
    // Read afresh at each step, so a number written during the run takes effect at the next one. A
    // file that is absent, empty or holds no number arms nothing.
    long armed = 0;
    if (FILE* file = std::fopen(gKillFile, "r")) {
        if (std::fscanf(file, "%ld", &armed) != 1) {
            armed = 0;
        }
        std::fclose(file);
    }
    return armed;
}

void step() {
    const long n = ++gSteps;
    const long armed = armedStep();
    // Both tests use >= because the armed number may already be passed: with 10 written while the
    // count is at 40, step 41 dies. With a limit of 3, steps 1 and 2 go through and step 3 is
    // killed before its file operation, since the VFS functions forward after step().
    if ((gKillAt > 0 && n >= gKillAt) || (armed > 0 && n >= armed)) {
        std::raise(SIGKILL);
    }
    if (gKillAt == 0) {
        std::fprintf(stderr, "write step %ld\n", n);
    }
}

int fileClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    step();
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    step();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    step();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // gMethods claims version 3 for each file, so SQLite may call this where the real table is
    // version 1 and has no such entry; the version is tested before the pointer is used.
    if (realOf(f)->pMethods->iVersion < 2) {
        return SQLITE_IOERR;
    }
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (realOf(f)->pMethods->iVersion < 2) {
        return SQLITE_IOERR;
    }
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    if (realOf(f)->pMethods->iVersion >= 2)
        realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    if (realOf(f)->pMethods->iVersion < 2) {
        return SQLITE_IOERR;
    }
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // A null page with SQLITE_OK tells SQLite there is no mapping, and it falls back to xRead.
    if (realOf(f)->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    if (realOf(f)->pMethods->iVersion < 3) {
        return SQLITE_OK;
    }
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    const int result = gRealVfs->xOpen(gRealVfs, name, counting->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when the open failed.
    counting->base.pMethods = counting->real->pMethods != nullptr ? &gMethods : nullptr;
    return result;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // With a rollback journal in delete mode, removing the journal commits the transaction, so a
    // kill here falls just before the commit.
    step();
    return gRealVfs->xDelete(gRealVfs, name, syncDir);
}

void reportSteps() {
    std::fprintf(stderr, "write steps: %ld\n", gSteps.load());
}

void buildMethods() {
    gMethods = sqlite3_io_methods{};
    gMethods.iVersion = 3;
    gMethods.xClose = fileClose;
    gMethods.xRead = fileRead;
    gMethods.xWrite = fileWrite;
    gMethods.xTruncate = fileTruncate;
    gMethods.xSync = fileSync;
    gMethods.xFileSize = fileSize;
    gMethods.xLock = fileLock;
    gMethods.xUnlock = fileUnlock;
    gMethods.xCheckReservedLock = fileCheckReservedLock;
    gMethods.xFileControl = fileControl;
    gMethods.xSectorSize = fileSectorSize;
    gMethods.xDeviceCharacteristics = fileDeviceCharacteristics;
    gMethods.xShmMap = fileShmMap;
    gMethods.xShmLock = fileShmLock;
    gMethods.xShmBarrier = fileShmBarrier;
    gMethods.xShmUnmap = fileShmUnmap;
    gMethods.xFetch = fileFetch;
    gMethods.xUnfetch = fileUnfetch;
}

} // namespace

void installWriteFaults() {
    const char* setting = std::getenv("QUILLORY_KILL_AT_WRITE");
    // The gRealVfs test makes a second call do nothing; otherwise the default found below would be
    // the counting VFS itself and an open would call itself without end.
    if (setting == nullptr || *setting == '\0' || gRealVfs != nullptr) {
        return;
    }
    gKillAt = std::strtol(setting, nullptr, 10);
    const char* killFile = std::getenv("QUILLORY_KILL_FILE");
    gKillFile = killFile != nullptr && *killFile != '\0' ? killFile : nullptr;
    gRealVfs = sqlite3_vfs_find(nullptr);
    if (gRealVfs == nullptr) {
        return;
    }
    buildMethods();
    gCountingVfs = *gRealVfs;
    gCountingVfs.zName = "quillory-write-faults";
    gCountingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + gRealVfs->szOsFile;
    gCountingVfs.xOpen = vfsOpen;
    gCountingVfs.xDelete = vfsDelete;
    gCountingVfs.pNext = nullptr;
    sqlite3_vfs_register(&gCountingVfs, 1);
    if (gKillAt == 0) {
        // SIGKILL skips atexit handlers, so a run ended by the kill file prints no total.
        std::atexit(reportSteps);
    }
}

void countWriteStep() {
    if (gKillAt >= 0) {
        step();
    }
}

} // namespace engine::detail
