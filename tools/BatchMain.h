#pragma once
// The command line the content tools share: --out <folder> and one or more source files. Each
// source is read and handed on; one that cannot be read or fails is reported on stderr and the
// rest still run. Exits 2 on a bad command line, 1 when any source failed, else 0.
#include "engine/core/Files.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tools {

// Builds one source (its path and text) into out_dir; false with error set when it fails.
using BuildSource = std::function<bool(const std::string& src, const std::string& text, const std::string& out_dir,
                                       std::string& error)>;

inline int RunBatch(int argc, char** argv, const char* usage, const BuildSource& build) {
    std::string out_dir;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out_dir = argv[++i];
        else sources.push_back(a);
    }
    if (out_dir.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    int failures = 0;
    for (const std::string& src : sources) {
        std::string text, error;
        if (!engine::Files::ReadAllText(src, text)) {
            std::fprintf(stderr, "%s: cannot read\n", src.c_str());
            ++failures;
            continue;
        }
        if (!build(src, text, out_dir, error)) {
            std::fprintf(stderr, "%s: %s\n", src.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace tools
