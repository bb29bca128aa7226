#pragma once
// Whole-file text I/O and the folders the game reads and writes.
#include <optional>
#include <string>

namespace engine {

class Files {
public:
    // Reads the whole file as UTF-8, dropping a leading byte-order mark.
    // False (and `out` untouched) when the file is missing or unreadable.
    static bool ReadAllText(const std::string& path, std::string& out);
    static bool ReadAllBytes(const std::string& path, std::string& out);

    // Writes UTF-8 without a byte-order mark through a temporary file and a rename,
    // so a failed write (or a process killed mid-write) leaves the previous file whole.
    // False on failure, with the reason in `why` when given.
    static bool WriteAllText(const std::string& path, const std::string& text, std::string* why = nullptr);

    // Creates the folder when missing and proves a file can be written in it. False with the
    // reason ("Permission denied", "Not a directory", ...) otherwise.
    static bool CheckWritableFolder(const std::string& dir, std::string& why);

    // Test hook: every write from now on fails at this step with this errno, as a full disk or
    // a lost permission would, whatever rights the process has. None ends it.
    enum class WriteStep { Open, Write, Sync, Close, Rename };
    static void InjectWriteFailure(std::optional<WriteStep> step, int error_number = 5 /* EIO */);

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
