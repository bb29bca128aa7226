#include "engine/core/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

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

} // namespace

bool Files::ReadAllBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = buffer.str();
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

bool Files::WriteAllText(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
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
    return !ec && fs::is_directory(path, ec);
}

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
