#pragma once
// The parts of the device's local date and time, each read afresh.
class MiscPlugin {
public:
    static int GetIOSYear();
    static int GetIOSMonth(); // 1-12
    static int GetIOSDay();
    static int GetIOSHour();  // 0-23
    static int GetIOSMin();
    static int GetIOSSec();
};
