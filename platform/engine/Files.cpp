#include "platform/engine/Files.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/engine/FileWriter.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// Read on the writer thread too.
std::atomic<bool> g_failBeforeRename{false};
std::atomic<bool> g_writeFault{false};
std::atomic<Files::Step> g_failingStep{Files::Step::None};
constexpr std::string_view kTempMark = ".tmp~";

// The process id stamped in a temporary name, when it has one.
std::optional<pid_t> tempOwner(const std::string& name) {
    size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos) return std::nullopt;
    const char* p = name.c_str() + mark + kTempMark.size();
    char* end = nullptr;
    long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0) return std::nullopt;
    return static_cast<pid_t>(pid);
}
}  // namespace

bool Files::exists(const std::string& path) {
    FileWriter::waitFor(path);
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> Files::readText(const std::string& path) {
    FileWriter::waitFor(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
// The reasons of the latest failed write per path (only paths whose latest write failed).
std::mutex g_failuresMutex;
std::map<std::string, std::string> g_failures;

void noteResult(const std::string& path, std::optional<std::string> why) {
    std::lock_guard<std::mutex> lock(g_failuresMutex);
    if (why)
        g_failures[path] = std::move(*why);
    else
        g_failures.erase(path);
}

// The test hook's failure of `step`, as errno; 0 when the step is to run.
int injected(Files::Step step) {
    if (g_failingStep != step) return 0;
    return step == Files::Step::Create || step == Files::Step::Rename ? EROFS : ENOSPC;
}

std::string reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// Opens the folder and syncs it, so that a rename in it reaches the disk.
std::optional<std::string> syncFolder(const fs::path& dir) {
    if (int err = injected(Files::Step::SyncFolder)) return reason("folder sync", err);
    const std::string name = dir.empty() ? std::string(".") : dir.string();
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return reason("folder sync", errno);
    std::optional<std::string> why;
    if (::fsync(fd) != 0) why = reason("folder sync", errno);
    ::close(fd);
    return why;
}

// The steps of writeAtomic; the reason of the first that fails.
std::optional<std::string> replaceFile(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        if (ec && !fs::is_directory(p.parent_path())) return "cannot create the folder: " + ec.message();
    }
    if (g_writeFault) return std::string("write fault set");
    // A temporary name of its own per write, so it never collides with another file.
    static std::atomic<uint64_t> counter{0};
    const std::string tmp = path + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = -1;
    if (int err = injected(Files::Step::Create)) return reason("create " + tmp, err);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return reason("create " + tmp, errno);
    // From here on every failure removes the temporary file.
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (fd >= 0) ::close(fd);
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return why;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        if (int err = injected(Files::Step::Write)) return fail(reason("write", err));
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? reason("write", errno) : std::string("write: nothing written"));
        done += static_cast<size_t>(n);
    }
    if (int err = injected(Files::Step::Sync)) return fail(reason("fsync", err));
    if (::fsync(fd) != 0) return fail(reason("fsync", errno));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(reason("close", errno));
    if (g_failBeforeRename) return fail("stopped before the rename");
    if (int err = injected(Files::Step::Rename)) return fail(reason("rename", err));
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) return fail("rename: " + ec.message());
    // The new file is in place; without the folder's sync the rename may not survive a
    // power cut, so a failed one is a failed write.
    return syncFolder(p.parent_path());
}
}  // namespace

bool Files::writeAtomic(const std::string& path, const std::string& bytes) {
    // A queued write of the path is older than this one.
    FileWriter::waitFor(path);
    std::optional<std::string> why = replaceFile(path, bytes);
    const bool written = !why;
    noteResult(path, std::move(why));
    return written;
}

std::optional<std::string> Files::writeFailure(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_failuresMutex);
    auto it = g_failures.find(path);
    if (it == g_failures.end()) return std::nullopt;
    return it->second;
}

bool Files::remove(const std::string& path) {
    FileWriter::waitFor(path);
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::makeDirs(const std::string& dir) {
    if (dir.empty()) return true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) {
        Log::error("cannot create folder " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

std::string Files::join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool as = a.back() == '/', bs = b.front() == '/';
    if (as && bs) return a + b.substr(1);
    if (as || bs) return a + b;
    return a + "/" + b;
}

int Files::removeLeftoverTemps(const std::string& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        auto owner = tempOwner(name);
        if (!owner || !it->is_regular_file(ec)) continue;
        // A write of a process still running (this one included) is in progress.
        if (*owner == ::getpid() || ::kill(*owner, 0) == 0 || errno == EPERM) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) {
            ++removed;
            Log::info("removed the leftover of an interrupted write: " + it->path().string());
        }
    }
    return removed;
}

void Files::setFailBeforeRename(bool on) { g_failBeforeRename = on; }
void Files::setWriteFault(bool on) { g_writeFault = on; }
void Files::setFailingStep(Step step) { g_failingStep = step; }

}  // namespace engine
