// sound_synth --out <resources folder> <sounds.json>
// Synthesises the placeholder clips and writes the sound-event templates of the description:
//   cmake --build build/<dir> --target sound_assets
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/sound/SoundSynth.h"

int main(int argc, char** argv) {
    std::string out_dir, source;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out_dir = argv[++i];
        else source = a;
    }
    if (out_dir.empty() || source.empty()) {
        std::fprintf(stderr, "usage: sound_synth --out <resources folder> <sounds.json>\n");
        return 2;
    }
    std::ifstream in(source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    sound::Description d;
    std::string error;
    if (!in || !sound::ReadDescription(text.str(), d, error) || !sound::WriteAll(d, out_dir, error)) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    std::printf("%zu clips, %zu events, %zu rules\n", d.clips.size(), d.events.size(), d.rules.size());
    return 0;
}
