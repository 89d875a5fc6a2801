/*
 * Runs a real server as a child process for the tests, from an empty directory to a reaped
 * process. The constructor writes the word database, forks, and polls the port file until the
 * server has written its port there. Two fields carry the state: a nonzero mPort means running,
 * and an mPid of -1 means there is no child left to signal or wait for. The static functions use
 * none of that state and can run a program without an object.
 */
#include "ServerProcess.h"

#include "protocol/BankContentHash.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

// The server is looked for beside the game: /build/quillory gives /build/quillory-server. Without
// the variable the bare name is used, which posix_spawn and execve take relative to the working
// directory, as neither searches PATH.
std::string ServerProcess::binary() {
    const char* game = std::getenv("QUILLORY_BIN");
    return game != nullptr ? (fs::path(game).parent_path() / "quillory-server").string() : "quillory-server";
}

protocol::Sha256Digest ServerProcess::writeWordDatabase(const std::string& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE LetterBank (BankLetters TEXT NOT NULL, TimesUsed INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE WordCombos (BankLetters TEXT NOT NULL, RequiredWord TEXT NOT NULL, Word TEXT NOT NULL,"
        " Difficulty INTEGER NOT NULL);"
        "INSERT INTO LetterBank (BankLetters) VALUES ('AERTSLP'), ('ONIGRST');"
        "INSERT INTO WordCombos VALUES ('AERTSLP', '1', 'PLATES', 2), ('ONIGRST', '1', 'STRING', 3);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The hash is taken from the closed file, and clients have to present the same one to be let
    // in.
    return *protocol::BankContentHash::ofDatabase(path);
}

pid_t ServerProcess::spawn(std::vector<std::string> arguments, const std::string& output) {
    // argv only points into the strings of arguments, which is taken by value so that they can be
    // handed out as mutable char pointers.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error is duplicated from the file just opened as standard output, so both share one
    // offset and do not overwrite each other. The actions run in the order they were added.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::pair<int, std::string> ServerProcess::runToExit(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {binary()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runCommand(all);
}

std::pair<int, std::string> ServerProcess::runCommand(const std::vector<std::string>& arguments) {
    // The name depends on the process id alone, so calls within one process must not overlap.
    const std::string output =
        (fs::temp_directory_path() / ("quillory-run-" + std::to_string(::getpid()))).string();
    const pid_t pid = spawn(arguments, output);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return {-1, "cannot run " + arguments[0]};
    }
    std::ifstream file(output);
    std::stringstream text;
    text << file.rdbuf();
    fs::remove(output);
    // A program ended by a signal has no exit status and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

ServerProcess::ServerProcess(std::vector<std::string> extraArguments, std::string name, int descriptorLimit) {
    static int counter = 0;
    // The counter keeps apart several servers that one test process starts under the same name.
    mDirectory = (fs::temp_directory_path() /
                  ("quillory-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                     .string();
    fs::remove_all(mDirectory);
    fs::create_directories(mDirectory);
    const std::string wordDb = mDirectory + "/words.db";
    mBankHash = writeWordDatabase(wordDb);
    const std::string portFile = mDirectory + "/port";
    // Port 0 lets the kernel choose a free port, so parallel tests do not collide; the port file
    // is how the choice gets back here.
    std::vector<std::string> arguments = {binary(),
                                          "--listen",
                                          "127.0.0.1:0",
                                          "--port-file",
                                          portFile,
                                          "--db",
                                          mDirectory + "/server.db",
                                          "--word-db",
                                          wordDb,
                                          "--drain-seconds",
                                          "0"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    // With sh -c, the first argument after the script becomes $0, here the server's path, and the
    // rest become $@.
    if (descriptorLimit > 0) {
        // The shell sets the limit, then becomes the server (same process id).
        arguments.insert(
            arguments.begin(),
            {"/bin/sh", "-c", "ulimit -n " + std::to_string(descriptorLimit) + " && exec \"$0\" \"$@\""});
    }
    // Built before the fork because a vector allocates, which the child must not do. The list of
    // arguments must not change from here on.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const std::string logPath = mDirectory + "/log";
    // The server dies with the test: a test that crashes or aborts (a sanitizer's halt) leaves no
    // server behind, and none holds ctest's output open. Only async-signal-safe calls after fork.
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, its death signal would never come; a changed
        // parent id shows that.
        if (getppid() != parent)
            _exit(127);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execve(argv[0], argv.data(), environ);
        // Reached only if execve failed. _exit leaves out the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    if (mPid < 0) {
        mPid = -1;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(portFile);
        unsigned port = 0;
        // A missing or still empty file fails the extraction, and the loop tries again.
        if (file >> port && port != 0) {
            mPort = static_cast<uint16_t>(port);
            std::string line;
            // The other ports follow as key=value words: "ws=8081" stores 8081 as the WebSocket
            // port, while another key sets the metrics port.
            while (file >> line) {
                const size_t equals = line.find('=');
                const auto value = static_cast<uint16_t>(std::stoul(line.substr(equals + 1)));
                (line.rfind("ws=", 0) == 0 ? mWebSocketPort : mMetricsPort) = value;
            }
            return;
        }
        int status = 0;
        // The server ended before it gave a port. It is reaped here, so mPid is cleared and a
        // later stop() cannot signal an unrelated process that got the same id.
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ServerProcess::stop() {
    if (mPid < 0) {
        return -1;
    }
    kill(mPid, SIGTERM);
    const int status = waitForExit(std::chrono::seconds(10));
    // waitForExit() clears mPid when the process has ended, so an mPid still set means the time
    // ran out.
    if (mPid >= 0) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }
    return status;
}

void ServerProcess::signal(int number) const {
    // The guard matters: kill with -1 would signal every process the user may signal.
    if (mPid > 0) {
        kill(mPid, number);
    }
}

int ServerProcess::waitForExit(std::chrono::milliseconds timeout) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // waitpid gives 0 while the child still runs. It is asked before the clock is read, so even a
    // timeout of zero notices a process that has already ended.
    while (mPid >= 0 && waitpid(mPid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (mPid < 0) {
        return -1;
    }
    mPid = -1;
    mPort = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The directory stays until the destructor, so the log can still be read after a crash.
void ServerProcess::crash() {
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        int status = 0;
        waitpid(mPid, &status, 0);
    }
    mPid = -1;
    mPort = 0;
}

ServerProcess::~ServerProcess() {
    // The server has to be gone before its database and log are removed.
    stop();
    fs::remove_all(mDirectory);
}

std::string ServerProcess::log() const {
    std::ifstream file(mDirectory + "/log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

long ServerProcess::residentKiB() const {
    std::ifstream status("/proc/" + std::to_string(mPid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // For "VmRSS:   5120 kB" the text after the colon is parsed: stol skips the blanks,
            // stops at the unit and gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}
