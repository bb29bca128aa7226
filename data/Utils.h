#pragma once
// The folders the game's data files live in, and whole-file text write and read.
#include <string>

class Utils {
public:
    // The engine's persistent data folder, ending in "/"; every data file lives here.
    static std::string SavePath();
    // The application's own data folder (the content root), ending in "/".
    static std::string DataPath();

    // Replaces the file whole with the text as UTF-8 without a byte-order mark. A failure is
    // logged "File write error:" + path and the previous file stays as it was.
    static void FileWriteString(const std::string& path, const std::string& text);

    // The same without waiting for the disk, for files rebuilt from shipped data when they turn
    // out damaged (the local table copies): a crash may lose one, never the file it replaces
    // half-written. Failures are logged the same way.
    static void FileWriteRebuildable(const std::string& path, const std::string& text);

    // The whole file as text. False, with a warning, when there is no file; false, with an
    // error and `out` untouched, when it cannot be read.
    static bool FileReadString(const std::string& path, std::string& out);

    // A packaged text resource by path ("Config/WeaponCfg"), or "" when there is none.
    static std::string LoadResourcesFileForText(const std::string& resource_path);
};
