#pragma once
// Platform operations: message boxes the platform does not show, fixed device answers, and the
// parts of the device's local date and time, each read afresh.
#include <cstdint>
#include <string>

class MiscPlugin {
public:
    static int ShowMessageBox1(const std::string& title, const std::string& message, const std::string& button);
    static int ShowMessageBox2(const std::string& title, const std::string& message, const std::string& button1,
                               const std::string& button2);
    static std::string GetMacAddr(); // "000000000000"
    static int GetAppAcctiveTimes(); // 0

    static int GetIOSYear();
    static int GetIOSMonth(); // 1-12
    static int GetIOSDay();
    static int GetIOSHour();  // 0-23
    static int GetIOSMin();
    static int GetIOSSec();
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t GetSystemSecond();
};
