#pragma once
// A material: a shader, its textures and the vector, colour and float values its program reads.
// Colours and vectors share one table, as the shaders see both as four floats.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kColor = "_Color";

    explicit Material(const Shader* shader = nullptr);
    Material(const Material& other) = default; // a copy shares the textures
    Material& operator=(const Material&) = default;

    std::string name;

    const Shader* GetShader() const { return shader_; }
    // Keeps the values already set; adds the new shader's defaults for values not set.
    void SetShader(const Shader* shader);

    std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
    Color GetColor() const { return GetColor(kColor); }
    void  SetColor(const Color& c) { SetColor(kColor, c); }

    void    SetColor(const std::string& property, const Color& c);
    Color   GetColor(const std::string& property) const;   // black when not set
    void    SetVector(const std::string& property, const Vector4& v);
    Vector4 GetVector(const std::string& property) const;  // zero when not set
    void    SetFloat(const std::string& property, float v);
    float   GetFloat(const std::string& property) const;   // zero when not set
    void    SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    const std::map<std::string, Vector4>& Vectors() const { return vectors_; }
    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

    // The material's own queue when set, else its shader's.
    int  RenderQueue() const;
    void SetRenderQueue(int queue) { render_queue_ = queue; }

    // A material file under resources ("UI/Materials/UIBase" names UIBase.mat), JSON:
    //   {"shader": "Corvane/Sprite", "textures": {"_MainTex": "UI/Textures/UIBase"},
    //    "colors": {"_Color": [1, 1, 1, 1]}, "vectors": {...}, "floats": {...}, "queue": 3000}
    // The same path gives the same material while anybody holds it; none when there is no
    // such material (a warning) or it cannot be read (an error).
    static std::shared_ptr<Material> Load(const std::string& resource_path);
    // The same from the file's text; `source` names it in messages.
    static std::shared_ptr<Material> Parse(const std::string& text, const std::string& source);

private:
    const Shader* shader_ = nullptr;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    int render_queue_ = -1;
};

} // namespace engine
