/*
 * Renders camera passes with OpenGL into an off-screen frame and copies that to the window on
 * PresentTo. BeginFrame must come first, as it makes the frame that passes without a target draw
 * into. Each pass picks its target, clears its viewport, draws its items and then runs its blits
 * over a copy of the picture. Programs, meshes and textures reach the GPU on first use; GPU copies
 * sit in the gpu slot of the mesh or texture and are refreshed when its version changes. A shared
 * context token tells which copies belong to this renderer and whether they may still be deleted
 * through GL.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::sdl {

// Holds nothing: only its identity and lifetime count. GPU copies keep a weak pointer to it, so
// they can tell whether their renderer is alive and whether it is the one asking.
struct GlRenderer::Context {};

// A linked program with the locations Draw needs. A location of -1 means the shader does not use
// that uniform, and Draw then skips the work for it.
struct GlRenderer::Program {
    // A uniform filled from the material by name. Its unit is the texture unit for a sampler and
    // -1 for the other types.
    struct Uniform {
        std::string name;
        GLenum type;
        GLint location;
        int unit;
    };
    GLuint id = 0;
    // Stays false after a failed build, which is how ProgramFor remembers not to try again.
    bool ok = false;
    GLint mvp = -1, model = -1;
    GLint light_dir = -1, light_color = -1, ambient = -1;
    GLint point_count = -1, point_pos = -1, point_color = -1, point_range = -1;
    std::vector<Uniform> uniforms;
};

// A frame buffer with its colour texture and depth-stencil buffer, used both for the frame itself
// and for render textures.
struct GlRenderer::Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::weak_ptr<Context> context;
    ~Target() {
        // Once the renderer is gone its object numbers mean nothing, and a GL call could hit
        // another context's objects or have no context at all.
        if (context.expired()) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
};

namespace {

// ProgramFor binds the shader inputs to these numbers and Draw points the vertex data at them, so
// one vertex layout fits every program.
enum Attribute : GLuint { kPosition = 0, kUV = 1, kColor = 2, kNormal = 3 };
// Position 3, UV 2, colour 4 and normal 3 floats, one after the other.
constexpr int kFloatsPerVertex = 12;

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    // The mesh version last uploaded; Draw sends the data again when the two differ.
    uint64_t version = 0;
    GLsizei index_count = 0;
    std::weak_ptr<GlRenderer::Context> context;
    ~GlMesh() {
        if (context.expired()) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
    }
};

struct GlTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<GlRenderer::Context> context;
    ~GlTexture() {
        if (!context.expired()) glDeleteTextures(1, &id);
    }
};

std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // GL's length counts the closing zero; at least one character is kept so that the buffer is
    // never empty.
    std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    return log;
}

// Returns 0 after logging and deleting a shader that fails, so the caller has only non-zero
// results to delete.
GLuint Compile(GLenum kind, const std::string& source, const std::string& file) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("shader ", file, " does not compile: ", ShaderLog(s));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Works on whichever texture is bound to the active unit, so the caller must bind t first. The
// minifying filter has to be set even for plain textures: GL's default expects mipmaps, and
// without them the texture would be incomplete.
void ApplySampling(const Texture& t) {
    GLint filter = t.filter_mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t.wrap_mode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Makes t's frame buffer, colour texture and depth-stencil buffer at t's size and leaves the
// colour texture bound for its sampling; the frame buffer bound before stays bound (a camera's
// picture may be made in the middle of a pass). False when the frame buffer is not complete.
bool Allocate(GlRenderer::Target& t) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // A null pointer reserves the storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return complete;
}

// Reads a gpu slot as a T, or gives null when it is empty or from another renderer. The cast is
// unchecked, so each kind of owner must keep one type in its slot: GlMesh for meshes, Target for
// render textures, GlTexture for other textures.
template <class T>
std::shared_ptr<T> GpuOf(const std::shared_ptr<void>& slot, const std::shared_ptr<GlRenderer::Context>& ctx) {
    if (!slot) return nullptr;
    auto p = std::static_pointer_cast<T>(slot);
    // A copy made by an earlier context is of no use to this one.
    if (p->context.lock() != ctx) return nullptr;
    return p;
}

} // namespace

// Needs a current GL context. The single white pixel is what a sampler gets when its material has
// no texture.
GlRenderer::GlRenderer() : context_(std::make_shared<Context>()) {
    glGenTextures(1, &white_texture_);
    glBindTexture(GL_TEXTURE_2D, white_texture_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are packed without padding in uploads and in read-backs; the setting lasts as long as
    // the context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlRenderer::~GlRenderer() {
    // Must go while context_ is alive, since the target deletes its GL objects only then.
    frame_.reset();
    for (auto& [name, p] : programs_)
        if (p->id) glDeleteProgram(p->id);
    glDeleteTextures(1, &white_texture_);
    context_.reset(); // GPU copies still held by meshes and textures now let go without GL calls
}

// Builds a program from the shader's two source files, or returns the one built before. The cache
// slot is filled before any step can fail, so a broken shader is logged once and gives null from
// then on without being read or compiled again.
GlRenderer::Program* GlRenderer::ProgramFor(const Shader& shader) {
    // Shaders naming the same two sources share a program even if their blend, cull or depth
    // settings differ, as ApplyState sets those for each draw.
    auto& slot = programs_[shader.vertex + "|" + shader.fragment];
    if (slot) return slot->ok ? slot.get() : nullptr;
    slot = std::make_unique<Program>();
    std::string dir = Paths::ContentRoot() + "shaders/";
    std::string vs_file = dir + shader.vertex + ".vert", fs_file = dir + shader.fragment + ".frag";
    std::string vs_text, fs_text;
    if (shader.vertex.empty() || shader.fragment.empty() || !Files::ReadAllText(vs_file, vs_text) ||
        !Files::ReadAllText(fs_file, fs_text)) {
        Log::Error("shader ", shader.name, ": no program sources at ", vs_file, " and ", fs_file);
        return nullptr;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vs_text, vs_file);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fs_text, fs_file);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute numbers take effect at the link, so they must be bound before it.
    glBindAttribLocation(prog, kPosition, "a_Position");
    glBindAttribLocation(prog, kUV, "a_UV");
    glBindAttribLocation(prog, kColor, "a_Color");
    glBindAttribLocation(prog, kNormal, "a_Normal");
    glLinkProgram(prog);
    // An attached shader is only marked here and goes away with the program, so this is right
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        Log::Error("shader ", shader.name, " does not link: ", log);
        glDeleteProgram(prog);
        return nullptr;
    }
    slot->id = prog;
    slot->ok = true;
    slot->mvp = glGetUniformLocation(prog, "u_MVP");
    slot->model = glGetUniformLocation(prog, "u_Model");
    slot->light_dir = glGetUniformLocation(prog, "u_LightDir");
    slot->light_color = glGetUniformLocation(prog, "u_LightColor");
    slot->ambient = glGetUniformLocation(prog, "u_Ambient");
    slot->point_count = glGetUniformLocation(prog, "u_PointCount");
    slot->point_pos = glGetUniformLocation(prog, "u_PointPos");
    slot->point_color = glGetUniformLocation(prog, "u_PointColor");
    slot->point_range = glGetUniformLocation(prog, "u_PointRange");
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i below writes to the program in use, so this one has to be current.
    glUseProgram(prog);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // Names starting with "u_" belong to the renderer, which sets the ones it knows itself;
        // the rest are looked up in the material.
        if (n.rfind("u_", 0) == 0) continue;
        Program::Uniform u{n, type, glGetUniformLocation(prog, name), -1};
        if (type == GL_SAMPLER_2D) {
            // Units are dealt out in order, so two samplers get 0 and 1. The number is stored in
            // the program once, and Draw then only has to bind a texture to that unit.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        slot->uniforms.push_back(std::move(u));
    }
    return slot.get();
}

// Null stands for the frame, which does not exist before the first BeginFrame. A render texture
// gets a new target when it has none from this renderer or its size has changed; storing the new
// one drops the slot's hold on the old.
GlRenderer::Target* GlRenderer::TargetFor(const RenderTexture* rt) {
    if (!rt) return frame_.get();
    auto t = GpuOf<Target>(rt->gpu, context_);
    if (t && t->width == rt->Width() && t->height == rt->Height()) return t.get();
    t = std::make_shared<Target>();
    t->context = context_;
    t->width = rt->Width();
    t->height = rt->Height();
    // An incomplete target is stored all the same, so the error is logged when it is made and not
    // on each use.
    if (!Allocate(*t))
        Log::Error("render texture ", rt->name, " (", t->width, " x ", t->height, ") is not complete");
    // Relies on Allocate leaving the colour texture bound.
    ApplySampling(*rt);
    rt->gpu = t;
    return t.get();
}

// Gives the GL texture to sample for tex, uploading its pixels only when the version has moved on.
// It may change the binding of the active unit but does not do so in every case, so a caller that
// needs the texture bound must bind the result itself.
unsigned GlRenderer::TextureFor(const Texture* tex) {
    if (!tex) return white_texture_;
    // A render texture is sampled straight from the colour texture its passes draw into.
    if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) return TargetFor(rt)->color;
    auto* t2d = static_cast<const Texture2D*>(tex);
    auto gt = GpuOf<GlTexture>(tex->gpu, context_);
    if (!gt) {
        gt = std::make_shared<GlTexture>();
        gt->context = context_;
        glGenTextures(1, &gt->id);
        tex->gpu = gt;
    }
    glBindTexture(GL_TEXTURE_2D, gt->id);
    if (gt->version != tex->Version()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->Width(), t2d->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2d->Pixels32().data());
        gt->version = tex->Version();
    }
    // Applied on each use, so a changed filter or wrap mode takes effect without a new version.
    ApplySampling(*tex);
    return gt->id;
}

// Makes the frame anew when the size changes, then clears it to opaque black.
void GlRenderer::BeginFrame(int width, int height) {
    if (!frame_ || frame_->width != width || frame_->height != height) {
        frame_ = std::make_unique<Target>();
        frame_->context = context_;
        frame_->width = width;
        frame_->height = height;
        if (!Allocate(*frame_)) Log::Error("frame buffer of ", width, " x ", height, " is not complete");
        // The new colour texture is still bound from Allocate.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->fbo);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, and earlier drawing may have left either
    // one limiting it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// GL state carries over from draw to draw, so each setting is written both when it is on and when
// it is off.
void GlRenderer::ApplyState(const Shader& s) {
    switch (s.blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: source alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    if (s.ztest) {
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a surface can be drawn again over itself.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
}

// Draws one item, which must have a mesh and a material with a shader. It uploads the mesh if
// needed, sets the fixed state, fills the renderer's uniforms from the pass and the others from
// the material, then issues the triangles. An item whose program failed to build is skipped.
void GlRenderer::Draw(const DrawItem& item, const Matrix4x4& view_projection, const CameraPass& pass, bool blit) {
    const Shader& shader = *item.material->GetShader();
    Program* prog = ProgramFor(shader);
    if (!prog) return;
    const Mesh& mesh = *item.mesh;

    auto gm = GpuOf<GlMesh>(mesh.gpu, context_);
    if (!gm) {
        gm = std::make_shared<GlMesh>();
        gm->context = context_;
        glGenVertexArrays(1, &gm->vao);
        glGenBuffers(1, &gm->vbo);
        glGenBuffers(1, &gm->ebo);
        glBindVertexArray(gm->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
        // The vertex array records this binding, so it must be made while the array is bound. That
        // is also why the index upload further down needs no bind of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ebo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(kUV);
        // Offsets count the floats before each attribute: UV after 3, colour after 5, normal after
        // 9.
        glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
        mesh.gpu = gm;
    }
    glBindVertexArray(gm->vao);
    if (gm->version != mesh.Version()) {
        const auto& v = mesh.Vertices();
        const auto& uv = mesh.UV();
        const auto& col = mesh.Colors();
        const auto& nrm = mesh.Normals();
        std::vector<float> data(v.size() * kFloatsPerVertex);
        // Short or missing streams are filled in: with 4 vertices and 2 colours, the last two
        // vertices are white.
        for (size_t i = 0; i < v.size(); ++i) {
            float* d = &data[i * kFloatsPerVertex];
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0);
            Color c = i < col.size() ? col[i] : Color::White();
            Vector3 n = i < nrm.size() ? nrm[i] : Vector3(0, 0, -1);
            d[0] = v[i].x; d[1] = v[i].y; d[2] = v[i].z;
            d[3] = t.x; d[4] = t.y;
            d[5] = c.r; d[6] = c.g; d[7] = c.b; d[8] = c.a;
            d[9] = n.x; d[10] = n.y; d[11] = n.z;
        }
        glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        const auto& tri = mesh.Triangles();
        // glDrawElements reads unsigned 32-bit indices, so the list is converted to that type.
        std::vector<GLuint> idx(tri.begin(), tri.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_DYNAMIC_DRAW);
        gm->index_count = static_cast<GLsizei>(idx.size());
        gm->version = mesh.Version();
    }

    glUseProgram(prog->id);
    ApplyState(shader);
    if (blit) {
        // A copy covers its whole target whatever the shader's depth and facing states say.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
    }
    // The model matrix applies first, then view and projection.
    Matrix4x4 mvp = view_projection * item.model;
    if (prog->mvp >= 0) glUniformMatrix4fv(prog->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    if (prog->model >= 0) glUniformMatrix4fv(prog->model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (prog->light_dir >= 0) {
        // A zero vector cannot be normalised, so a pass without a light direction uses straight
        // up.
        Vector3 d = glm::length(pass.light_direction) > 0 ? glm::normalize(pass.light_direction) : Vector3(0, 1, 0);
        glUniform3f(prog->light_dir, d.x, d.y, d.z);
    }
    if (prog->light_color >= 0) glUniform3f(prog->light_color, pass.light_color.r, pass.light_color.g, pass.light_color.b);
    if (prog->ambient >= 0) glUniform3f(prog->ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    if (prog->point_count >= 0) {
        const int n = static_cast<int>(pass.point_lights.size());
        float pos[3 * CameraPass::kMaxPointLights] = {}, col[3 * CameraPass::kMaxPointLights] = {};
        float range[CameraPass::kMaxPointLights] = {};
        for (int i = 0; i < n; ++i) {
            const CameraPass::PointLight& l = pass.point_lights[static_cast<size_t>(i)];
            pos[3 * i] = l.position.x, pos[3 * i + 1] = l.position.y, pos[3 * i + 2] = l.position.z;
            col[3 * i] = l.color.r, col[3 * i + 1] = l.color.g, col[3 * i + 2] = l.color.b;
            range[i] = l.range;
        }
        glUniform1i(prog->point_count, n);
        // The arrays start as zeros and are sent whole; the count says how many entries are in
        // use. Light 2 has its position in floats 6 to 8.
        if (prog->point_pos >= 0) glUniform3fv(prog->point_pos, CameraPass::kMaxPointLights, pos);
        if (prog->point_color >= 0) glUniform3fv(prog->point_color, CameraPass::kMaxPointLights, col);
        if (prog->point_range >= 0) glUniform1fv(prog->point_range, CameraPass::kMaxPointLights, range);
    }
    const Material& mat = *item.material;
    for (const auto& u : prog->uniforms) {
        switch (u.type) {
        case GL_FLOAT_VEC4: {
            Vector4 v = mat.GetVector(u.name);
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
            break;
        }
        case GL_FLOAT: glUniform1f(u.location, mat.GetFloat(u.name)); break;
        case GL_SAMPLER_2D: {
            // The unit is selected before TextureFor, because an upload there binds its texture
            // and would otherwise displace the one on the previous sampler's unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            auto tex = Graphics::TextureOf(mat, u.name);
            GLuint id = TextureFor(tex.get());
            glBindTexture(GL_TEXTURE_2D, id);
            break;
        }
        default: break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glDrawElements(GL_TRIANGLES, gm->index_count, GL_UNSIGNED_INT, nullptr);
}

// Draws one camera's items into its target, limited to its viewport. The items are drawn in the
// order the pass lists them.
void GlRenderer::RenderPass(const CameraPass& pass) {
    Target* target = TargetFor(pass.target);
    if (!target) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    GLint x = static_cast<GLint>(pass.viewport.x), y = static_cast<GLint>(pass.viewport.y);
    GLsizei w = static_cast<GLsizei>(pass.viewport.width), h = static_cast<GLsizei>(pass.viewport.height);
    // An empty viewport ends the whole pass, its clear and its blits included.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box; without it a camera covering half
    // the target would wipe the other half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // The last item drawn may have switched depth writes off, and the depth clear would then do
    // nothing.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
    // A skybox camera is cleared to its background colour, as a solid one is.
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    // Triangles that run clockwise on screen face the camera.
    glFrontFace(GL_CW);
    Matrix4x4 vp = pass.projection * pass.view;
    for (const DrawItem& item : pass.draws) Draw(item, vp, pass);
    glBindVertexArray(0);
    // Framebuffer copies obey the scissor box too, so it has to be off before the blits run.
    glDisable(GL_SCISSOR_TEST);
    if (!pass.blits.empty()) RunBlits(pass, *target);
}

// Copies the camera's viewport out of its output, then draws that picture into each blit's target.
// Every blit starts from the same picture, not from the result of the blit before it.
void GlRenderer::RunBlits(const CameraPass& pass, Target& output) {
    const GLint x = static_cast<GLint>(pass.viewport.x), y = static_cast<GLint>(pass.viewport.y);
    const GLsizei w = static_cast<GLsizei>(pass.viewport.width), h = static_cast<GLsizei>(pass.viewport.height);
    // The picture is copied out first, so a blit may write over the camera's own output.
    if (!picture_ || picture_->Width() != w || picture_->Height() != h) {
        picture_ = std::make_shared<RenderTexture>(w, h, 0);
        picture_->name = "camera picture";
    }
    Target* picture = TargetFor(picture_.get());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture->fbo);
    // Both rectangles have the same size, so pixels are copied one to one: a viewport at x 100
    // with width 200 moves from 100..300 to 0..200.
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (!quad_) {
        quad_ = std::make_unique<Mesh>();
        // The corners are already in clip space, so with identity matrices the quad fills the
        // whole viewport.
        quad_->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        quad_->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad_->SetTriangles({0, 1, 2, 0, 2, 3});
    }
    for (const BlitItem& blit : pass.blits) {
        Target* dest = blit.target ? TargetFor(blit.target) : &output;
        GLint dx = 0, dy = 0;
        GLsizei dw = dest->width, dh = dest->height;
        // Without a target of its own the blit goes back to the camera's viewport, leaving the
        // rest of the output alone.
        if (!blit.target) dx = x, dy = y, dw = w, dh = h;
        // With no material or no working program the picture is still delivered, as a plain copy
        // stretched to the destination.
        if (!blit.material || !blit.material->GetShader() || !ProgramFor(*blit.material->GetShader())) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest->fbo);
            glBlitFramebuffer(0, 0, w, h, dx, dy, dx + dw, dy + dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, dest->fbo);
        glViewport(dx, dy, dw, dh);
        // The picture is set on a local copy, not on the material the blit refers to.
        Material through = *blit.material;
        through.SetMainTexture(picture_);
        Draw({quad_.get(), &through, Matrix4x4(1)}, Matrix4x4(1), pass, true);
        glBindVertexArray(0);
    }
    // Leaves the camera's output bound, as it was before the blits.
    glBindFramebuffer(GL_FRAMEBUFFER, output.fbo);
}

void GlRenderer::EndFrame() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void GlRenderer::Finish() { glFinish(); }

// Reads a render texture, or the frame for null, back into a new texture; the result is null if no
// frame has begun. GL delivers the bottom row first. The copy waits for the drawing before it to
// finish, so it is slow within a frame.
std::shared_ptr<Texture2D> GlRenderer::ReadPixels(const RenderTexture* rt) {
    Target* target = TargetFor(rt);
    if (!target) return nullptr;
    // The width is widened before the multiplication, so the product is computed in size_t.
    std::vector<Color32> pixels(static_cast<size_t>(target->width) * target->height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
    glReadPixels(0, 0, target->width, target->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    auto tex = std::make_shared<Texture2D>(target->width, target->height);
    tex->SetPixels32(std::move(pixels));
    return tex;
}

// Stretches the frame over the whole window without keeping its proportions: 960 x 640 shown in
// 1920 x 640 comes out twice as wide. Does nothing before the first BeginFrame.
void GlRenderer::PresentTo(int window_width, int window_height) {
    if (!frame_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, window_width, window_height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, frame_->width, frame_->height, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::sdl
