#pragma once
// Helpers every test binary shares.
//
// An error logged during a test fails it unless the test names it first, for as long as it lives:
//   testing_support::ExpectLogError expected("no template at"); // and fails if no such error came
#include <source_location>
#include <string>

namespace testing_support {

// A fresh, empty folder under the test binary's temporary root.
std::string MakeTempDir(const std::string& name);

// Points the save folder at a fresh temporary folder and forgets cached settings.
std::string FreshSaveDir(const std::string& name);

// While alive, logged errors whose text holds `fragment` are expected: they do not fail the test,
// and the test fails if none came. An empty fragment expects nothing (a table row without an
// error). The latest live expectation that matches takes the line.
class ExpectLogError {
public:
    explicit ExpectLogError(std::string fragment, std::source_location where = std::source_location::current());
    ~ExpectLogError();
    ExpectLogError(const ExpectLogError&) = delete;
    ExpectLogError& operator=(const ExpectLogError&) = delete;

    // The matching errors so far.
    int Count() const { return count_; }

private:
    friend class LogWatcher;
    std::string fragment_;
    std::source_location where_;
    int count_ = 0;
};

// While alive, loads of the scene `name` are held (taken, not performed: the binary may lack the
// next screen's types) and counted; the test fails if none was asked for. One at a time.
class ExpectSceneLoad {
public:
    explicit ExpectSceneLoad(std::string name, std::source_location where = std::source_location::current());
    ~ExpectSceneLoad();
    ExpectSceneLoad(const ExpectSceneLoad&) = delete;
    ExpectSceneLoad& operator=(const ExpectSceneLoad&) = delete;

    // The loads asked for so far.
    int Count() const { return count_; }

private:
    std::string name_;
    std::source_location where_;
    int count_ = 0;
};

// Installed by the test main: from then on an error no live expectation takes fails the test.
void WatchLogErrors();
void StopWatchingLogErrors();

} // namespace testing_support
