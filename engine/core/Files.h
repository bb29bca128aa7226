#pragma once
// Whole-file text I/O and the folders the game reads and writes.
#include <string>

namespace engine {

class Files {
public:
    // Reads the whole file as UTF-8, dropping a leading byte-order mark.
    // False (and `out` untouched) when the file is missing or unreadable.
    static bool ReadAllText(const std::string& path, std::string& out);
    static bool ReadAllBytes(const std::string& path, std::string& out);

    // Writes UTF-8 without a byte-order mark through a temporary file and a rename,
    // so a failed write leaves the previous file whole. False on failure.
    static bool WriteAllText(const std::string& path, const std::string& text);

    static bool Exists(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool Remove(const std::string& path);
    static bool Move(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
};

class Paths {
public:
    // Chosen once at start: --save-dir, else $MORBRIK_SAVE_DIR, else $XDG_DATA_HOME/morbrik,
    // else ~/.local/share/morbrik. Ends with "/".
    static const std::string& SaveDir();
    static void SetSaveDir(const std::string& dir);

    // The content root (assets/). Ends with "/".
    static const std::string& ContentRoot();
    static void SetContentRoot(const std::string& dir);

    // Resolves the default folders from the environment; called by the app and the tests.
    static std::string DefaultSaveDir();
};

} // namespace engine
