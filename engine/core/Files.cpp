/*
 * Reads and writes whole files, checks that folders take writes, and settles where saves and
 * content live. The two folder strings sit in function-local statics that start empty: a getter
 * fills an empty one with its default, and a setter stores the path with a closing slash so a file
 * name can be appended directly. A text write goes to a temporary file and takes the real name
 * only after each earlier step succeeded. One process-wide injected failure lets tests drive the
 * error paths.
 */
#include "engine/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

// An empty path stays empty, so a folder slot set to "" still counts as unset and its getter falls
// back to the default. "saves" becomes "saves/", and "saves/" is left as it is.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

std::string& SaveDirSlot() {
    static std::string dir;
    return dir;
}

std::string& ContentRootSlot() {
    static std::string dir;
    return dir;
}

struct InjectedFailure {
    std::optional<Files::WriteStep> step;
    int error_number = EIO;
};

InjectedFailure& Injected() {
    static InjectedFailure failure;
    return failure;
}

// True when the injected failure is set for this step; errno is then its error.
bool FailsAt(Files::WriteStep step) {
    const InjectedFailure& f = Injected();
    if (f.step != step) return false;
    errno = f.error_number;
    return true;
}

} // namespace

bool Files::ReadAllBytes(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // A regular file is read straight into a string of its size; anything else (or a file that
    // grows meanwhile) is read on to its end.
    std::string bytes;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        // The second resize cuts the string to what fread delivered, in case the file shrank after
        // fstat.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    char chunk[16384];
    // After a read of exactly the expected size the end-of-file flag is not yet set, so one more
    // read that returns 0 ends the loop.
    while (!std::ferror(f) && !std::feof(f)) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.append(chunk, n);
        if (n == 0) break;
    }
    // As the stream read did: what could be read once the file opened.
    std::fclose(f);
    out = std::move(bytes);
    return true;
}

bool Files::ReadAllText(const std::string& path, std::string& out) {
    std::string bytes;
    if (!ReadAllBytes(path, bytes)) return false;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.erase(0, 3);
    }
    out = std::move(bytes);
    return true;
}

bool Files::WriteAllText(const std::string& path, const std::string& text, std::string* why) {
    auto fail = [&](const char* step, int error_number) {
        if (why) *why = std::string(step) + ": " + std::strerror(error_number);
        return false;
    };
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Placed beside the target so the rename stays within one folder; the process id keeps two
    // processes from sharing a temporary file.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = FailsAt(WriteStep::Open) ? nullptr : std::fopen(temp.c_str(), "wb");
    if (!f) return fail("open", errno);
    int error_number = 0;
    // Keeps the first error only. The real call is an argument and has already run, so the file is
    // closed even after a failed write. On a full disk a short text may pass fwrite into the
    // buffer and fail at fflush with ENOSPC; a later successful fclose does not clear that.
    auto step = [&](WriteStep which, bool done) {
        if (!error_number && (!done || FailsAt(which))) error_number = errno ? errno : EIO;
    };
    errno = 0;
    step(WriteStep::Write, std::fwrite(text.data(), 1, text.size(), f) == text.size());
    step(WriteStep::Write, std::fflush(f) == 0);
    // fsync covers only what has reached the kernel, so it must follow fflush; both come before
    // the rename so the real name is not given to unsynced data.
    step(WriteStep::Sync, ::fsync(::fileno(f)) == 0);
    step(WriteStep::Close, std::fclose(f) == 0);
    if (error_number) {
        std::remove(temp.c_str());
        return fail("write", error_number);
    }
    if (FailsAt(WriteStep::Rename) || std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved before remove, which may overwrite errno.
        error_number = errno;
        std::remove(temp.c_str());
        return fail("rename", error_number);
    }
    return true;
}

bool Files::CheckWritableFolder(const std::string& dir, std::string& why) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        why = std::strerror(ENOTDIR);
        return false;
    }
    // Creating a file proves the folder takes writes; it needs no flush, which on a busy disk
    // costs more than the rest of a start.
    const std::string probe = WithSlash(dir) + ".write-probe";
    FILE* f = FailsAt(WriteStep::Open) ? nullptr : std::fopen(probe.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    Remove(probe);
    return true;
}

void Files::InjectWriteFailure(std::optional<WriteStep> step, int error_number) {
    Injected() = InjectedFailure{step, error_number};
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::Move(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and a second look.
    return !ec && fs::is_directory(path, ec);
}

// A variable set to an empty string counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/morbrik/.
std::string Paths::DefaultSaveDir() {
    if (const char* env = std::getenv("MORBRIK_SAVE_DIR"); env && *env) return WithSlash(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return WithSlash(std::string(xdg) + "/morbrik");
    if (const char* home = std::getenv("HOME"); home && *home) return WithSlash(std::string(home) + "/.local/share/morbrik");
    return WithSlash(fs::temp_directory_path().string() + "/morbrik");
}

const std::string& Paths::SaveDir() {
    std::string& dir = SaveDirSlot();
    if (dir.empty()) {
        dir = DefaultSaveDir();
        Files::CreateDirectories(dir);
    }
    return dir;
}

void Paths::SetSaveDir(const std::string& dir) {
    SaveDirSlot() = WithSlash(dir);
    Files::CreateDirectories(SaveDirSlot());
}

const std::string& Paths::ContentRoot() {
    std::string& dir = ContentRootSlot();
    if (dir.empty()) dir = "assets/";
    return dir;
}

void Paths::SetContentRoot(const std::string& dir) { ContentRootSlot() = WithSlash(dir); }

} // namespace engine
