#include "platform/engine/Files.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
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

bool Files::writeAtomic(const std::string& path, const std::string& bytes) {
    // A queued write of the path is older than this one.
    FileWriter::waitFor(path);
    fs::path p(path);
    if (p.has_parent_path() && !makeDirs(p.parent_path().string())) return false;
    // A temporary name of its own per write, so it never collides with another file.
    if (g_writeFault) {
        Log::error("cannot write " + path + ": write fault set");
        return false;
    }
    static std::atomic<uint64_t> counter{0};
    std::string tmp = path + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        Log::error("cannot write " + tmp);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            Log::error("write failed: " + tmp);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    if (g_failBeforeRename) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        Log::error("rename failed: " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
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

}  // namespace engine
