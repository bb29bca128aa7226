#pragma once
// Textures: pictures in memory (Texture2D, loaded from PNG files) and render targets
// (RenderTexture). Pixel rows run from the bottom of the picture up, as texture coordinates do:
// pixel (0, 0) is the bottom-left corner, v = 1 the top edge.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filter_mode = FilterMode::Bilinear;
    TextureWrapMode wrap_mode = TextureWrapMode::Clamp;

    int Width() const { return width_; }
    int Height() const { return height_; }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

    // The back end's copy (texture object, frame buffer); released with the texture.
    mutable std::shared_ptr<void> gpu;

protected:
    Texture(int width, int height);
    int width_ = 0, height_ = 0;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});

    // A PNG under the content root's resources ("UI/Textures/UIBase" names UIBase.png). The same
    // path gives the same texture while anybody holds it. None (logged) when missing or unreadable.
    static std::shared_ptr<Texture2D> Load(const std::string& resource_path);
    // A PNG file by its path on disk; none (logged) when missing or unreadable.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path);
    // PNG (or any format the decoder knows) bytes; none when they cannot be decoded.
    static std::shared_ptr<Texture2D> Decode(const std::string& bytes, std::string* error = nullptr);

    Color32 GetPixel32(int x, int y) const; // clamped to the picture
    Color   GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void    SetPixel(int x, int y, const Color32& c); // ignored outside the picture
    void    SetPixel(int x, int y, const Color& c) { SetPixel(x, y, Color32::FromColor(c)); }
    void    Fill(const Color32& c);
    const std::vector<Color32>& Pixels32() const { return pixels_; }
    // Rows from the bottom up, Width() * Height() values; a list of another length is refused.
    bool SetPixels32(std::vector<Color32> pixels);
    // Marks changed pixels for upload.
    void Apply() { ++version_; }

    std::string EncodeToPNG() const;
    bool SavePNG(const std::string& path) const; // logged on failure

private:
    std::vector<Color32> pixels_;
};

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth_bits = 24);
    int Depth() const { return depth_; }

private:
    int depth_ = 24;
};

} // namespace engine
