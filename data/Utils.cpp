#include "data/Utils.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "data/config/TextBuffer.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

enum class ReadResult { Read, Missing, Failed };

// The C library's fstat goes through fstatat with an empty path, which makes the kernel copy
// and look up that path on each call: a tenth of a table's read. The plain call has the same
// answer (the kernel's and the library's stat are one layout on this machine).
int StatOpenFile(int fd, struct stat& st) {
#if defined(__linux__) && defined(__x86_64__) && defined(SYS_fstat)
    return static_cast<int>(::syscall(SYS_fstat, fd, &st));
#else
    return ::fstat(fd, &st);
#endif
}

// The whole file in one read of its known size, without a UTF-8 byte-order mark; every table
// and save is read this way on each start, so no stream copies.
ReadResult ReadWholeFileAt(int folder, const char* path, std::string& out) {
    const int fd = ::openat(folder, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (StatOpenFile(fd, st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    // The file as it was when looked at: reading exactly its size spares a second read for the
    // end and the regrowth of the buffer that came with it. It goes into the buffer the last
    // table was read into, when there is one: no allocation, and only new room is cleared.
    const auto size = static_cast<size_t>(st.st_size);
    std::string bytes = config_text::TakeBuffer();
    if (bytes.size() < size) bytes.resize(size);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            config_text::GiveBack(std::move(bytes));
            return ReadResult::Failed;
        }
        if (n == 0) break; // shrunk meanwhile
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.erase(0, 3);
    }
    out = std::move(bytes);
    return ReadResult::Read;
}

ReadResult ReadWholeFile(const std::string& path, std::string& out) { return ReadWholeFileAt(AT_FDCWD, path.c_str(), out); }

// The folder of the last text resource read, kept open: the tables are read one after another
// from one folder, and opening each by its own name spares the walk along the whole path.
struct OpenFolder {
    std::string path;
    int fd = -1;
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        path.clear();
    }
    ~OpenFolder() { Close(); }
};

// The resource `name` in `folder` (a path ending in '/'); Missing when either is missing.
ReadResult ReadInFolder(const std::string& folder, const std::string& name, std::string& out) {
    thread_local OpenFolder open;
    if (open.fd < 0 || open.path != folder) {
        open.Close();
        open.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (open.fd < 0) return ReadWholeFile(folder + name, out);
        open.path = folder;
    }
    const ReadResult result = ReadWholeFileAt(open.fd, name.c_str(), out);
    // A folder replaced since it was opened is looked up by its path again next time.
    if (result == ReadResult::Missing) open.Close();
    return result;
}

} // namespace

// Read from the engine each time rather than cached: the engine fixes the folders at start, and
// tests point them at a fresh folder per case.
std::string Utils::SavePath() { return WithSlash(engine::Paths::SaveDir()); }
std::string Utils::DataPath() { return WithSlash(engine::Paths::ContentRoot()); }

void Utils::FileWriteString(const std::string& path, const std::string& text) {
    if (!engine::Files::WriteAllText(path, text)) engine::Log::Error("File write error:", path);
}

void Utils::FileWriteRebuildable(const std::string& path, const std::string& text) {
    // Written beside the target and renamed over it, like the engine's writer, minus the flush.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    bool ok = false;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        size_t put = 0;
        ok = true;
        while (ok && put < text.size()) {
            const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) put += static_cast<size_t>(n);
        }
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
        if (!ok) ::unlink(temp.c_str());
    } else if (errno == ENOENT) {
        // No save folder yet: the engine's writer creates it.
        FileWriteString(path, text);
        return;
    }
    if (!ok) engine::Log::Error("File write error:", path);
}

bool Utils::FileReadString(const std::string& path, std::string& out) {
    std::string text;
    switch (ReadWholeFile(path, text)) {
    case ReadResult::Missing:
        engine::Log::Warning("file: ", path, " is not exist!");
        return false;
    case ReadResult::Failed:
        engine::Log::Error("Load", path, " error");
        return false;
    case ReadResult::Read: break;
    }
    out = std::move(text);
    return true;
}

std::string Utils::LoadResourcesFileForText(const std::string& resource_path) {
    std::string text;
    // Nearly every text resource is XML, the lookup's first choice: try it with one open before
    // probing each extension in turn.
    if (engine::Resources::IsSafeRelativePath(resource_path)) {
        const size_t slash = resource_path.rfind('/');
        const size_t file = slash == std::string::npos ? 0 : slash + 1;
        // The paths are built in buffers kept for the next read (a start reads dozens), and the
        // resources folder is asked of the engine again only when the content root moves.
        thread_local std::string content_root, resource_root, folder, name;
        if (content_root != engine::Paths::ContentRoot()) {
            content_root = engine::Paths::ContentRoot();
            resource_root = engine::Resources::ResourceRoot();
        }
        folder.assign(resource_root).append(resource_path, 0, file);
        name.assign(resource_path, file).append(".xml");
        if (ReadInFolder(folder, name, text) == ReadResult::Read) return text;
    }
    // The engine's lookup keeps the path inside the resources folder.
    auto file = engine::Resources::Locate(resource_path);
    if (!file) return {};
    return ReadWholeFile(*file, text) == ReadResult::Read ? text : std::string();
}
