#pragma once
// Helpers every test binary shares.
#include <string>

namespace testing_support {

// A fresh, empty folder under the test binary's temporary root.
std::string MakeTempDir(const std::string& name);

// Points the save folder at a fresh temporary folder and forgets cached settings.
std::string FreshSaveDir(const std::string& name);

} // namespace testing_support
