#pragma once
// The compiled model file: what ModelAsset::ReadFile makes of a glTF, in the layout it has in
// memory, stamped with the sizes and CRC32s of the files it was made from (docs/model-binary.md).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/ModelAsset.h"

namespace engine::model_binary {

// What a glTF read needs to be compiled: the files it read besides itself, below its folder,
// and the shader name each material asked for (a shader not found leaves only the name).
struct GltfSources {
    std::vector<std::string> files;
    std::map<const Material*, std::string> shaders;
};

std::shared_ptr<ModelAsset> ReadGltf(const std::string& file, const std::string& name, GltfSources* sources);

struct SourceStamp {
    std::string path; // below the model's folder; empty for the model file itself
    uint64_t    size = 0;
    uint32_t    crc = 0;
};

// zlib's CRC-32 of the bytes; `fold` false takes zlib's own loop all the way (to compare).
uint32_t Crc32(const char* data, size_t size, bool fold = true);

// False when the file cannot be read.
bool Stamp(const std::string& full_path, SourceStamp& out);

std::string Write(const ModelAsset& asset, const GltfSources& sources, const std::vector<SourceStamp>& stamps);

enum class ReadResult { Loaded, Stale, Corrupt };
// `source` is the glTF the bytes should have been made from; `why` says what is wrong.
std::shared_ptr<ModelAsset> Read(const std::string& bytes, const std::string& source, const std::string& name,
                                 ReadResult& result, std::string& why);

} // namespace engine::model_binary
