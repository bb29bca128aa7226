/*
 * Holds pictures in memory with their bottom row first, and reads and writes them as PNG through
 * the stb image libraries. Load finds a resource and looks in a shared cache before LoadFile reads
 * it from disk, and LoadFile passes the bytes to Decode. Decode and EncodeToPNG both turn the rows
 * over, since image files start at the top. Changing pixels leaves the version alone until Apply
 * raises it.
 */
#include "engine/render/Texture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {
namespace {
// Ids start at 1 and do not return after a texture is gone; the atomic counter keeps them distinct
// across threads.
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Weak pointers, so the cache keeps no texture alive: once the last holder lets go, the next Load
// reads the file again.
std::map<std::string, std::weak_ptr<Texture2D>>& Cache() {
    static std::map<std::string, std::weak_ptr<Texture2D>> cache;
    return cache;
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

Texture::Texture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)), id_(NextId()) {}
Texture::~Texture() = default;

// Sized from the base's width_ and height_, which are at least 1, and not from the raw arguments:
// Texture2D(0, 5) holds 5 pixels.
Texture2D::Texture2D(int width, int height, Color32 fill)
    : Texture(width, height), pixels_(static_cast<size_t>(width_) * height_, fill) {}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The decoder takes its length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "no image data";
        return nullptr;
    }
    // The final 4 asks for four channels whatever the file holds, so each pixel fills one Color32.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    // The file's first row is the top of the picture; ours is the bottom.
    for (int y = 0; y < h; ++y) {
        // With h = 3, row 0 is copied from file row 2 and row 2 from file row 0.
        const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * w * 4;
        std::memcpy(&tex->pixels_[static_cast<size_t>(y) * w], row, static_cast<size_t>(w) * 4);
    }
    stbi_image_free(data);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
    std::string bytes;
    if (!Files::ReadAllBytes(path, bytes)) {
        Log::Error("texture file not found: ", path);
        return nullptr;
    }
    std::string error;
    auto tex = Decode(bytes, &error);
    if (!tex) {
        Log::Error("texture file ", path, " is not readable: ", error);
        return nullptr;
    }
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& resource_path) {
    static const char* const kExtensions[] = {".png", nullptr};
    auto file = Resources::Locate(resource_path, kExtensions);
    if (!file) {
        Log::Warning("no texture resource ", resource_path);
        return nullptr;
    }
    // Keyed by the located file and not the resource path, so different paths that lead to one
    // file share a texture.
    auto& cache = Cache();
    if (auto it = cache.find(*file); it != cache.end())
        if (auto alive = it->second.lock()) return alive;
    auto tex = LoadFile(*file);
    // Failures are not cached, so a later call tries the file again.
    if (!tex) return nullptr;
    size_t slash = resource_path.find_last_of('/');
    tex->name = slash == std::string::npos ? resource_path : resource_path.substr(slash + 1);
    cache[*file] = tex;
    return tex;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, const Color32& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::Fill(const Color32& c) { std::fill(pixels_.begin(), pixels_.end(), c); }

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("texture ", name, ": ", pixels.size(), " pixels given for ", width_, " x ", height_);
        return false;
    }
    pixels_ = std::move(pixels);
    return true;
}

std::string Texture2D::EncodeToPNG() const {
    // The row copies and the stride below count four bytes a pixel.
    static_assert(sizeof(Color32) == 4);
    // Rows top first, as the file wants them.
    std::vector<Color32> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * width_],
                    &pixels_[static_cast<size_t>(y) * width_], static_cast<size_t>(width_) * 4);
    std::string out;
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, flipped.data(), width_ * 4);
    return out;
}

bool Texture2D::SavePNG(const std::string& path) const {
    std::string png = EncodeToPNG();
    // EncodeToPNG returns an empty string when the encoder fails, so that is handled like a failed
    // write.
    if (png.empty() || !Files::WriteAllText(path, png)) {
        Log::Error("cannot write picture ", path);
        return false;
    }
    return true;
}

RenderTexture::RenderTexture(int width, int height, int depth_bits) : Texture(width, height), depth_(depth_bits) {}

} // namespace engine
