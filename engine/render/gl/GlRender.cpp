/*
 * Draws a world into an offscreen framebuffer with OpenGL 3.3 and copies the result to the window.
 * The scene pass gathers renderers, lights and emitters, then draws opaque batches, blended
 * surfaces and particles; the screen pass lays 2D quads and text on top. Opaque batches keep their
 * GPU buffers between frames, with lighting baked into vertex colours, and are rebuilt only when a
 * placement or the lighting changes, while the other geometry is rebuilt every frame. State owns
 * the GL objects and caches, and its record of the bound program must be cleared whenever other
 * code binds one.
 */
#include "engine/render/gl/GlRender.h"

#include <SDL.h>
#include <glad/gl.h>
#include <stb_image_write.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/input/Input.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/RenderMesh.h"
#include "engine/render/gl/VertexLighting.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Column-major, as GL takes it.
struct Mat4 {
    float m[16] = {};
    // The element at (row, c) sits at m[c * 4 + row]. The product applies b first and a second, so
    // projection times view takes a world point to clip space.
    static Mat4 multiply(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

Mat4 perspective(float fovYDegrees, float aspect, float near, float far) {
    // The angle is the full vertical one, so dividing by 360 both halves it and turns it into
    // radians: 90 degrees gives tan(45) = 1 and f = 1. The clamp keeps the tangent positive and
    // finite.
    float f = 1.0f / std::tan(std::clamp(fovYDegrees, 1.0f, 179.0f) * kPi / 360.0f);
    Mat4 p;
    p.m[0] = f / aspect;
    p.m[5] = f;
    // These two entries map the near plane to depth -1 and the far plane to +1 after the divide by
    // w; they need near and far to differ.
    p.m[10] = (far + near) / (near - far);
    p.m[11] = -1;
    p.m[14] = 2 * far * near / (near - far);
    return p;
}

// The engine's frame is left-handed (+Z forward); GL's eye looks down -Z.
Mat4 view(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward) {
    Mat4 v;
    // Negating forward gives points ahead of the eye a negative z, as GL expects. It also mirrors
    // the frame, which is why drawScene() treats clockwise triangles as front faces.
    const Vec3 rows[3] = {right, up, -forward};
    for (int r = 0; r < 3; ++r) {
        v.m[0 * 4 + r] = rows[r].x;
        v.m[1 * 4 + r] = rows[r].y;
        v.m[2 * 4 + r] = rows[r].z;
        // The last column moves the eye to the origin, measured along the rotated axes.
        v.m[3 * 4 + r] = -dot(rows[r], eye);
    }
    v.m[15] = 1;
    return v;
}

struct ShaderInfo {
    bool transparent = false;
    bool unlit = false;
};

// Names are read by their parts, so "Legacy Shaders/Transparent/VertexLit",
// "Mobile/Transparent/Vertex Color" and plain "Transparent" all blend.
ShaderInfo shaderInfo(const std::string& name) {
    // "Transparent" may stand anywhere but "Unlit/" must lead, so "Unlit/Transparent" sets both
    // flags and a bare "Unlit" sets neither.
    return {name.find("Transparent") != std::string::npos, name.starts_with("Unlit/")};
}

// One placed mesh: everything its merged vertices depend on.
struct Placement {
    const RenderMesh* mesh;
    ObjectTransform at;
    Color color;
    float offsetU, offsetV;

    // The comparison is exact, so the smallest change of place, colour or texture offset counts as
    // a change. Meshes compare by address, which works because meshOf() gives one pointer per
    // name.
    bool operator==(const Placement& o) const {
        return mesh == o.mesh && at.origin == o.at.origin && at.ex == o.at.ex && at.ey == o.at.ey && at.ez == o.at.ez &&
               at.scale == o.at.scale && at.rotation == o.at.rotation && color == o.color && offsetU == o.offsetU &&
               offsetV == o.offsetV;
    }
    void appendTo(std::vector<MeshVertex>& v, std::vector<std::uint32_t>& i) const {
        mesh->appendTo(v, i, at, color, offsetU, offsetV);
    }
};

// Opaque surfaces merge by look within square cells of the floor plan, so a
// cell the camera cannot see is skipped whole and near cells draw first.
constexpr float kCellSize = 8;  // metres
// Moving objects share one batch per look instead of a cell's, until they
// have kept still this many frames.
constexpr int kMovingCell = std::numeric_limits<int>::min();
constexpr int kSettleFrames = 30;

struct BatchKey {
    int queue;
    bool unlit;
    std::string texture;
    int cellX, cellZ;
};
// The same members as BatchKey with a borrowed texture name, so the lookup made for each opaque
// renderer in each frame copies no string.
struct BatchKeyView {
    int queue;
    bool unlit;
    std::string_view texture;
    int cellX, cellZ;
};
// is_transparent lets std::map::find() take a BatchKeyView directly. Both key types must go
// through the same members in the same order, or a lookup could miss a batch that exists.
struct BatchKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return std::forward_as_tuple(a.queue, a.unlit, std::string_view(a.texture), a.cellX, a.cellZ) <
               std::forward_as_tuple(b.queue, b.unlit, std::string_view(b.texture), b.cellX, b.cellZ);
    }
};

// The planes of a view-projection matrix's frustum, pointing inwards.
struct Frustum {
    float plane[6][4];
    // In clip space a point is inside when each of x, y and z lies between -w and w, and each of
    // those six tests is row 3 plus or minus an axis row. For i = 0 that is x + w >= 0; for i = 3
    // the axis is 1 and the sign negative, giving w - y >= 0. The planes are not normalised, so
    // only the sign of a result means anything, not its size.
    explicit Frustum(const float* m) {
        auto row = [&](int r, int c) { return m[c * 4 + r]; };
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c) plane[i][c] = row(3, c) + sign * row(axis, c);
        }
    }
    // False only when the box lies wholly outside one plane.
    bool mayShow(Vec3 lo, Vec3 hi) const {
        for (const auto& p : plane) {
            // The corner farthest along the plane's normal: if even that one is behind the plane,
            // the whole box is. A box near an edge of the frustum can pass all six planes and
            // still be out of sight, which costs only a needless draw.
            Vec3 far{p[0] >= 0 ? hi.x : lo.x, p[1] >= 0 ? hi.y : lo.y, p[2] >= 0 ? hi.z : lo.z};
            if (p[0] * far.x + p[1] * far.y + p[2] * far.z + p[3] < 0) return false;
        }
        return true;
    }
};

// Distance from a point to a box; 0 inside.
float distanceToBox(Vec3 p, Vec3 lo, Vec3 hi) {
    // On each axis at most one difference is positive. For a box from 2 to 5, a point at 0 gives
    // max(2, 0, -5) = 2, and a point at 3 gives 0.
    Vec3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
           std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
    return d.length();
}

// A vertex array with its own buffers.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;

    // Needs a current context. The vertex array records the index buffer and, for each attribute,
    // the vertex buffer bound at that moment, so both are bound before the pointers are set. The
    // attribute numbers must agree with the inputs of the shader that draws the mesh.
    void create(bool ui) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        if (ui) {
            // Mirrors UiVertex, which is declared further down; a change to either layout must be
            // made in both.
            struct V {
                float p[2], uv[2];
                std::uint8_t c[4];
            };
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, p)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), at(offsetof(V, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), at(offsetof(V, c)));
            for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        } else {
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, position)));
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, normal)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, uv)));
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), at(offsetof(MeshVertex, color)));
            for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
        }
        glBindVertexArray(0);
    }
    template <class V>
    void upload(const std::vector<V>& vertices, const std::vector<std::uint32_t>& indices, GLenum usage) {
        glBindVertexArray(vao);
        // Binding the vertex array brings its index buffer back, but GL_ARRAY_BUFFER is not part
        // of that state and has to be bound by hand. glBufferData replaces the whole storage, so
        // the new data may be any size.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), usage);
        indexCount = static_cast<GLsizei>(indices.size());
    }
    void destroy() {
        // There is no destructor, so the owner calls this while the context is current. A mesh
        // that was not created, or is already destroyed, is left alone.
        if (!vao) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
};

// One object's part of a merged draw, so objects out of sight can be left out of it.
struct Span {
    GLsizei first, count;  // indices
    Vec3 lo, hi;
};

// drawn lists what the GPU buffer holds, and next collects the placements of the current frame. A
// difference between them means a rebuild, and an empty next when the opaque pass comes round
// means no renderer used the batch this frame, so it is dropped.
struct Batch {
    std::vector<Placement> drawn, next;
    std::vector<Span> spans;
    GpuMesh gpu;
    Vec3 lo, hi;  // bounds of all its spans
    long long litWith = -1;  // the lighting its vertex colours were baked with
};

// lo and hi must already hold a real point; starting from zero would pull the world's origin into
// the box.
void grow(Vec3& lo, Vec3& hi, Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// A run of indices in a buffer rebuilt every frame, drawn with one texture.
struct Range {
    GLuint texture;
    bool unlit;
    GLsizei first, count;
    int lightsSlot;  // index into the frame's list of light sets
};

// Its layout has to match the interface branch of GpuMesh::create().
struct UiVertex {
    float p[2], uv[2];
    std::uint8_t c[4];
};

enum class Kind { Other, Renderer, Camera, Light, Particles, Graphic };

// Rounds to nearest after clamping: 0.5 becomes 127.5 and then 128, and anything above 1 stays
// 255.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Vec3 at(const float* p) { return {p[0], p[1], p[2]}; }

GLADapiproc loadProc(const char* name) { return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name)); }

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps some memory until the process ends and is unloaded
// before the leak check runs, which then cannot name it. Pinned, its
// libraries can be left out by name (tests/render/lsan.supp).
void pinDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD loads nothing new and only finds a library already in memory;
            // RTLD_NODELETE then keeps it mapped until the process ends.
            for (std::string_view part : {"_dri.so", "libLLVM", "libgallium", "mesa", "libglapi", "libGLX", "libEGL"})
                if (name.find(part) != std::string_view::npos) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#endif

}  // namespace

struct GlRender::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool visible = true;  // false on SDL's offscreen driver

    // World program variants, by WorldVariant::index(); built when first needed.
    WorldProgram variants[WorldVariant::kCount];
    bool variantFailed[WorldVariant::kCount] = {};
    // The program useWorld() bound last; 0 forces the next call to bind again.
    std::uint32_t currentProgram = 0;
    UiProgram ui;
    std::unique_ptr<GlTextures> textures;
    GLuint repeatSampler = 0, clampSampler = 0, textSampler = 0;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int targetWidth = 0, targetHeight = 0;
    // True while the framebuffer holds a finished frame; a resize clears it.
    bool haveFrame = false;

    std::map<BatchKey, Batch, BatchKeyLess> batches;
    // How long each renderer has kept still; by component, forgotten once unseen.
    struct Motion {
        std::optional<Placement> last;
        // A renderer starts out as settled, so a newly loaded scene goes straight into its cells
        // without passing through the moving batches.
        int stillFrames = kSettleFrames;
        long long seen = -1;
    };
    std::unordered_map<const Renderer*, Motion> motion;
    GpuMesh blended, particles, screen;
    std::vector<MeshVertex> scratchVertices;
    std::vector<std::uint32_t> scratchIndices;
    std::vector<UiVertex> uiVertices;

    FontAtlas font;
    GLuint fontTexture = 0;
    bool fontTried = false;

    std::unordered_map<std::string, const RenderMesh*> meshes;
    std::unordered_map<std::string, ShaderInfo> shaders;
    std::unordered_map<std::type_index, Kind> kinds;

    bool drawing = true, finish = false;
    std::function<void(World&)> overlay;
    FrameStats stats;
    long long frameNumber = 0;

    // What every world program variant takes each frame.
    struct LightData {
        Vec3 position;
        float range;
        float rows[3][4];  // position and 1 / range squared, colour, direction and outer cosine
        // Cosine of the angle where a spot's light begins to fade towards the outer cosine above.
        float inner;
    };
    struct FrameUniforms {
        Mat4 viewProjection;
        Vec3 ambient, camera;
        float fog[3];
        Vec3 fogColor;
        std::vector<LightData> lights;
    } frameUniforms;
    // What still geometry was last lit with; a change re-bakes every lit batch.
    std::vector<BakedLight> bakedLights;
    // Kept beside the baked lights because ambient is baked into the same vertex colours.
    Vec3 bakedAmbient;
    long long lightingVersion = 0;

    // The lights one draw is lit by, as indices into frameUniforms.lights.
    struct LightSet {
        int count = 0;
        int index[kMaxLights] = {};
        bool operator==(const LightSet& o) const {
            return count == o.count && std::equal(index, index + count, o.index);
        }
    };
    // Per variant: the frame its uniforms were set in and the lights it holds.
    struct VariantState {
        long long frame = -1;
        LightSet lights;
    } variantState[WorldVariant::kCount];

    // The lights that reach a box, nearest first, at most kMaxLights.
    LightSet lightsFor(Vec3 lo, Vec3 hi) const {
        // The extra slot takes the light pushed off the end once the list is full. Distances 5 and
        // then 2 give {5}, then 5 shifts up and the list is {2, 5}. When the list is full and a
        // farther light comes, it lands in the spare slot and n does not grow, so it is forgotten.
        std::pair<float, int> reach[kMaxLights + 1];
        int n = 0;
        const auto& all = frameUniforms.lights;
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            float d = distanceToBox(all[static_cast<std::size_t>(i)].position, lo, hi);
            if (d >= all[static_cast<std::size_t>(i)].range) continue;
            // Insertion keeps the nearest kMaxLights in order; the farthest falls off the end.
            int at = n;
            while (at > 0 && reach[at - 1].first > d) {
                reach[at] = reach[at - 1];
                --at;
            }
            reach[at] = {d, i};
            n = std::min(n + 1, kMaxLights);
        }
        LightSet set;
        set.count = n;
        for (int i = 0; i < n; ++i) set.index[i] = reach[i].second;
        std::sort(set.index, set.index + n);  // the same lights in the same slots reuse the upload
        return set;
    }

    // Binds the variant for this look and these lights and brings its uniforms up to date.
    bool useWorld(bool unlit, GLuint texture, const LightSet& lights) {
        // Unlit draws ask for 0 lights whatever set is passed in, so they share variants instead
        // of splitting by light count. The plain white texture selects a different variant from
        // real pictures.
        WorldVariant v{unlit ? 0 : lights.count, unlit, texture != textures->white(), frameUniforms.fog[2] > 0.5f};
        const int n = v.lights;
        WorldProgram& p = variants[v.index()];
        VariantState& state = variantState[v.index()];
        if (!p.id) {
            // A variant that failed to build is reported once; its draws are skipped from then on,
            // without another attempt each frame.
            if (variantFailed[v.index()]) return false;
            std::string error;
            if (!buildWorldProgram(p, v, error)) {
                std::fprintf(stderr, "vexmor: shader with %d lights: %s\n", n, error.c_str());
                variantFailed[v.index()] = true;
                return false;
            }
            // Whatever the build left bound, the check below binds this variant again.
            currentProgram = 0;
        }
        if (currentProgram != p.id) {
            glUseProgram(p.id);
            currentProgram = p.id;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        const FrameUniforms& u = frameUniforms;
        // Uniforms stay with their program, so the ones shared by a whole frame go up once for
        // each variant used. Ten draws with one variant send the matrix once.
        if (state.frame != frameNumber) {
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, u.viewProjection.m);
            glUniform3f(p.ambient, u.ambient.x, u.ambient.y, u.ambient.z);
            glUniform3f(p.camera, u.camera.x, u.camera.y, u.camera.z);
            glUniform3f(p.fog, u.fog[0], u.fog[1], u.fog[2]);
            glUniform3f(p.fogColor, u.fogColor.x, u.fogColor.y, u.fogColor.z);
        }
        // A light set holds indices into this frame's list, and the same indices may mean other
        // lights in the next frame. A matching set is therefore reused only within one frame.
        if (n > 0 && (state.frame != frameNumber || !(state.lights == lights))) {
            float rows[3][4 * kMaxLights], inner[kMaxLights];
            for (int i = 0; i < n; ++i) {
                const LightData& l = u.lights[static_cast<std::size_t>(lights.index[i])];
                // Each row array packs four floats per light, so the colour of light 2 fills
                // rows[1][8] to rows[1][11].
                for (int r = 0; r < 3; ++r) std::memcpy(rows[r] + 4 * i, l.rows[r], sizeof l.rows[r]);
                inner[i] = l.inner;
            }
            glUniform4fv(p.lightPosition, n, rows[0]);
            glUniform4fv(p.lightColor, n, rows[1]);
            glUniform4fv(p.lightDirection, n, rows[2]);
            glUniform1fv(p.lightInner, n, inner);
            state.lights = lights;
        }
        // Set only now, because the light check above still needs the old value to tell whether
        // this variant was used this frame.
        state.frame = frameNumber;
        return true;
    }

    ~State() {
        if (context) {
            // Deleting GL objects needs their context to be current. The textures are reset by
            // hand for the same reason: left to member destruction, they would go after the
            // context had been deleted. GL ignores names that are 0. The window outlives its
            // context, and video shuts down last.
            SDL_GL_MakeCurrent(window, context);
            for (auto& [key, b] : batches) b.gpu.destroy();
            blended.destroy();
            particles.destroy();
            screen.destroy();
            textures.reset();
            if (fontTexture) glDeleteTextures(1, &fontTexture);
            GLuint samplers[] = {repeatSampler, clampSampler, textSampler};
            glDeleteSamplers(3, samplers);
            if (fbo) glDeleteFramebuffers(1, &fbo);
            GLuint rbs[] = {colorBuffer, depthBuffer};
            glDeleteRenderbuffers(2, rbs);
            for (WorldProgram& p : variants)
                if (p.id) glDeleteProgram(p.id);
            if (ui.id) glDeleteProgram(ui.id);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Kind kindOf(const Behaviour& b) {
        // The dynamic casts run once per concrete class and the answer is kept, since it is the
        // same for each object of that class. Callers rely on this answer for their static_cast.
        auto [it, added] = kinds.try_emplace(std::type_index(typeid(b)), Kind::Other);
        if (added) {
            const Behaviour* p = &b;
            it->second = dynamic_cast<const Renderer*>(p)          ? Kind::Renderer
                         : dynamic_cast<const Camera*>(p)          ? Kind::Camera
                         : dynamic_cast<const Light*>(p)           ? Kind::Light
                         : dynamic_cast<const ParticleEmitter*>(p) ? Kind::Particles
                         : dynamic_cast<const Graphic*>(p)         ? Kind::Graphic
                                                                   : Kind::Other;
        }
        return it->second;
    }

    const RenderMesh* meshOf(const std::string& name) {
        // A name without a mesh keeps its null entry, so it is looked up and reported only once.
        auto [it, added] = meshes.try_emplace(name, nullptr);
        if (added) {
            it->second = RenderMesh::of(name);
            if (!it->second) std::fprintf(stderr, "vexmor: mesh \"%s\" is not a primitive; not drawn\n", name.c_str());
        }
        return it->second;
    }

    const ShaderInfo& shaderOf(const std::string& name) {
        auto it = shaders.find(name);
        if (it == shaders.end()) it = shaders.emplace(name, shaderInfo(name)).first;
        // The reference outlives later insertions, because an unordered_map does not move its
        // elements when it grows.
        return it->second;
    }

    void ensureTarget(int w, int h) {
        // Storage is allocated again only when the drawable size changes; the framebuffer and
        // renderbuffer names are made once and reused.
        if (fbo && w == targetWidth && h == targetHeight) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        targetWidth = w;
        targetHeight = h;
        // New storage has undefined contents, so screenshot() must wait for the next finished
        // frame.
        haveFrame = false;
    }

    void draw(GLsizei count, GLsizei first = 0) {
        // With an index buffer bound, GL reads the last argument as a byte offset into it, hence
        // the multiplication by the index size.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }

    void drawRanges(const GpuMesh& mesh, const std::vector<Range>& ranges, const std::vector<LightSet>& lightSets) {
        if (ranges.empty()) return;
        glBindVertexArray(mesh.vao);
        for (const Range& r : ranges) {
            // A look whose shader failed is left out and the remaining ranges still draw.
            if (!useWorld(r.unlit, r.texture, lightSets[static_cast<std::size_t>(r.lightsSlot)])) continue;
            draw(r.count, r.first);
        }
    }

    // Adds to the ranges, joining a run that continues with the same look and lights.
    static void extend(std::vector<Range>& ranges, std::vector<LightSet>& lightSets, GLuint texture, bool unlit,
                       GLsizei first, GLsizei count, const LightSet& lights) {
        // Only the last range is considered, which keeps the drawing order that blending depends
        // on. A range of 36 indices from 0 followed by 6 from 36 with the same look and lights
        // becomes one range of 42.
        if (!ranges.empty() && ranges.back().texture == texture && ranges.back().unlit == unlit &&
            ranges.back().first + ranges.back().count == first &&
            lightSets[static_cast<std::size_t>(ranges.back().lightsSlot)] == lights) {
            ranges.back().count += count;
            return;
        }
        lightSets.push_back(lights);
        ranges.push_back({texture, unlit, first, count, static_cast<int>(lightSets.size()) - 1});
    }

    // The glyph atlas, made on first use; false when the font cannot be read.
    bool ensureFont() {
        if (!fontTried) {
            // Set before the attempt, so a font that cannot be read is tried and reported once,
            // not for every text.
            fontTried = true;
            std::string error;
            if (font.load(FontAtlas::kDefaultFont, error)) {
                glGenTextures(1, &fontTexture);
                glBindTexture(GL_TEXTURE_2D, fontTexture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                             font.pixels().data());
                // Only level 0 is uploaded; without this limit GL would expect a full chain of
                // mipmaps.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
                const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};  // coverage becomes alpha
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            } else {
                std::fprintf(stderr, "vexmor: %s; texts are not drawn\n", error.c_str());
            }
        }
        return fontTexture != 0;
    }

    void renderFrame(World& w);
    void drawScene(World& w, const Camera& camera, int pixelWidth, int pixelHeight);
    void drawScreen(World& w);
};

GlRender::GlRender(std::unique_ptr<State> state) : m(std::move(state)) {}
// Defaulted here and not in a header, because unique_ptr can only destroy State where its
// definition is known.
GlRender::~GlRender() = default;

// The order is fixed: the context needs the window, loading the GL functions needs a current
// context, and every GL call after that needs the loaded functions.
std::unique_ptr<GlRender> GlRender::create(const Options& o, std::string& error) {
    auto s = std::make_unique<State>();
    // A finger is a touch, not also a mouse click; the input layer reads both.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start video: ") + SDL_GetError();
        return nullptr;
    }
    // Tells the destructor that it has a successful start to balance with SDL_QuitSubSystem.
    s->videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string d = driver ? driver : "";
    // SDL may settle for a driver that shows nothing. That is an error when a display is required,
    // unless SDL_VIDEODRIVER named that very driver: with it set to "offscreen" and "offscreen"
    // running, creation goes on.
    if (o.requireDisplay && (d == "offscreen" || d == "dummy") && !(asked && d == asked)) {
        error = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
        return nullptr;
    }
    s->visible = d != "offscreen";
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With high-density windows the drawable can have more pixels than the window has units, so
    // renderFrame() asks for the drawable size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::clamp(o.width, 1, 16384), h = std::clamp(o.height, 1, 16384);
    s->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s->window) {
        error = std::string("SDL could not open a window (") + d + "): " + SDL_GetError();
        return nullptr;
    }
    s->context = SDL_GL_CreateContext(s->window);
    if (!s->context) {
        error = std::string("no OpenGL 3.3 core context (") + d + "): " + SDL_GetError();
        return nullptr;
    }
    if (!gladLoadGL(loadProc) || !GLAD_GL_VERSION_3_3) {
        error = "the OpenGL driver lacks version 3.3 core";
        return nullptr;
    }
#if defined(__SANITIZE_ADDRESS__)
    pinDriverLibraries();
#endif
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    SDL_StopTextInput();  // keys are controls here, not typing

    // The variant every house needs is built now, so a broken driver shows at once.
    s->textures = std::make_unique<GlTextures>(o.assets);
    WorldVariant first;
    if (!buildWorldProgram(s->variants[first.index()], first, error) ||
        !buildUiProgram(s->ui, error)) {
        error = "shader: " + error;
        return nullptr;
    }
    // A sampler bound to a unit overrides the wrap and filter settings of the texture there. One
    // texture can so repeat on a surface in the scene and clamp at its edges on the screen.
    GLuint samplers[3];
    glGenSamplers(3, samplers);
    s->repeatSampler = samplers[0];
    s->clampSampler = samplers[1];
    s->textSampler = samplers[2];
    for (GLuint sampler : samplers) {
        bool repeat = sampler == s->repeatSampler;
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        // The glyph atlas has no mipmaps: smaller levels would bleed neighbouring letters.
        // Blending two mip levels costs a software rasteriser dearly for little to see.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, sampler == s->textSampler ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    s->blended.create(false);
    s->particles.create(false);
    s->screen.create(true);
    // The program keeps this value, so texture unit 0 needs to be set only once.
    glUseProgram(s->ui.id);
    glUniform1i(s->ui.texture, 0);
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL failed while setting up";
        return nullptr;
    }
    return std::unique_ptr<GlRender>(new GlRender(std::move(s)));
}

void GlRender::setDrawing(bool on) { m->drawing = on; }
SDL_Window* GlRender::sdlWindow() const { return m->window; }
void* GlRender::glContext() const { return m->context; }
void GlRender::setOverlay(std::function<void(World&)> draw) { m->overlay = std::move(draw); }
bool GlRender::drawing() const { return m->drawing; }
void GlRender::setFinishEachFrame(bool on) { m->finish = on; }
const GlRender::FrameStats& GlRender::lastFrame() const { return m->stats; }
std::uint32_t GlRender::windowId() const { return SDL_GetWindowID(m->window); }
std::string GlRender::glRenderer() const {
    const GLubyte* r = glGetString(GL_RENDERER);
    return r ? reinterpret_cast<const char*>(r) : "";
}
// In window units, which can be fewer than the pixels drawn on a high-density display.
int GlRender::windowWidth() const {
    int w, h;
    SDL_GetWindowSize(m->window, &w, &h);
    return w;
}
int GlRender::windowHeight() const {
    int w, h;
    SDL_GetWindowSize(m->window, &w, &h);
    return h;
}

void GlRender::render(World& world) {
    // With drawing off, the last picture and its statistics stay as they were.
    if (!m->drawing) return;
    SDL_GL_MakeCurrent(m->window, m->context);
    m->renderFrame(world);
}

void GlRender::State::renderFrame(World& w) {
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;  // minimised
    stats = {};
    // A new number makes every variant's uniforms stale, so each is sent again on first use.
    ++frameNumber;
    // drawScreen() binds the interface program without recording it, so the value left from the
    // last frame cannot be relied on.
    currentProgram = 0;
    ensureTarget(pw, ph);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, pw, ph);

    // The first enabled camera on an active object wins, in the world's object order. Without one
    // the frame is cleared to black and only the screen layer is drawn.
    const Camera* camera = nullptr;
    for (auto& o : w.objects()) {
        if (!o->active() || o->destroyed()) continue;
        for (auto& c : o->components())
            if (c->enabled() && kindOf(*c) == Kind::Camera) {
                camera = static_cast<const Camera*>(c.get());
                break;
            }
        if (camera) break;
    }
    const RenderSettings& rs = w.renderSettings();
    Color clear = camera && rs.fog ? rs.fogColor : Color{0, 0, 0, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear obeys the depth mask, so with writes left off the old depths would survive and hide
    // the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) drawScene(w, *camera, pw, ph);
    drawScreen(w);
    if (overlay) {
        overlay(w);
        currentProgram = 0;  // the overlay binds programs of its own
    }

    // Frames are drawn off the window so screenshots can read the last one
    // after it was shown; an offscreen window shows nothing, so it gets no copy.
    if (visible) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, pw, ph, 0, 0, pw, ph, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    SDL_GL_SwapWindow(window);
    if (finish) glFinish();
    haveFrame = true;
}

// The passes depend on their order. Opaque surfaces fill the depth buffer, blended ones test
// against it without writing, and particles come last under the same rule. The lights must be
// collected before the opaque pass because rebuilding a batch bakes them in.
void GlRender::State::drawScene(World& w, const Camera& camera, int pixelWidth, int pixelHeight) {
    const Object& co = camera.object();
    const Vec3 eye = co.position();
    const Quat q = co.rotation();
    const Vec3 right = q.rotate({1, 0, 0}), up = q.rotate({0, 1, 0}), forward = q.rotate({0, 0, 1});
    float aspect = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
    // Keeps near above zero and far beyond it, whatever the camera says, so the projection does
    // not divide by zero.
    float near = std::max(camera.nearClipPlane, 1e-4f), far = std::max(camera.farClipPlane, near * 1.001f);
    Mat4 vp = Mat4::multiply(perspective(camera.fieldOfView, aspect, near, far), view(eye, right, up, forward));

    // Gather everything the camera may draw.
    struct BlendItem {
        Placement placement;
        int queue;
        float distance;
        GLuint texture;
        bool unlit;
    };
    std::vector<BlendItem> blendItems;
    std::vector<const Light*> lights;
    std::vector<const ParticleEmitter*> emitters;
    for (auto& o : w.objects()) {
        if (!o->active() || o->destroyed()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled()) continue;
            switch (kindOf(*c)) {
                case Kind::Renderer: {
                    const auto& r = static_cast<const Renderer&>(*c);
                    const RenderMesh* mesh = meshOf(r.mesh);
                    if (!mesh) break;
                    const Material& mat = r.material;
                    const ShaderInfo& shader = shaderOf(mat.shader);
                    Placement p{mesh, ObjectTransform(*o), mat.color, mat.textureOffset.x, mat.textureOffset.y};
                    if (!shader.transparent) {
                        // An opaque shader ignores the material's alpha. Setting it to 1 also
                        // keeps a change of alpha alone from counting as a move.
                        p.color.a = 1;
                        // Something that moved lately is merged apart from the still ones,
                        // so its moves do not rebuild everything around it.
                        Motion& m = motion[&r];
                        // A change in frame 100 sets the count to 0 and puts the object in the
                        // moving batch. Frames 101 to 130 count up to 30, and in frame 130 it
                        // returns to its cell. A changed colour or texture offset resets the count
                        // just like a move.
                        if (m.last && !(*m.last == p)) m.stillFrames = 0;
                        else if (m.stillFrames < kSettleFrames) ++m.stillFrames;
                        m.last = p;
                        m.seen = frameNumber;
                        bool moving = m.stillFrames < kSettleFrames;
                        // Rounding down keeps the cells equal in size across zero: x = 20 is cell
                        // 2 and x = -3 is cell -1, where a plain cast would put -3 and 3 together
                        // in cell 0.
                        int cx = moving ? kMovingCell : static_cast<int>(std::floor(p.at.origin.x / kCellSize));
                        int cz = moving ? kMovingCell : static_cast<int>(std::floor(p.at.origin.z / kCellSize));
                        auto it = batches.find(BatchKeyView{mat.renderQueue, shader.unlit, mat.texture, cx, cz});
                        if (it == batches.end()) {
                            it = batches.emplace(BatchKey{mat.renderQueue, shader.unlit, mat.texture, cx, cz}, Batch{}).first;
                            it->second.gpu.create(false);
                        }
                        it->second.next.push_back(p);
                    } else if (p.color.a > 0) {
                        // The distance runs to the object's origin, not its nearest point, so
                        // large overlapping panes are ordered by where their origins lie.
                        float d = distance(p.at.origin, eye);
                        blendItems.push_back({p, mat.renderQueue, d, textures->get(mat.texture), shader.unlit});
                    }
                    break;
                }
                case Kind::Light: lights.push_back(static_cast<const Light*>(c.get())); break;
                case Kind::Particles: {
                    auto* e = static_cast<const ParticleEmitter*>(c.get());
                    if (!e->particles().empty()) emitters.push_back(e);
                    break;
                }
                default: break;
            }
        }
    }

    // Lights: each surface is lit by the ones that reach it.
    FrameUniforms& u = frameUniforms;
    u.lights.clear();
    std::vector<BakedLight> baked;
    for (const Light* l : lights) {
        // Written as a negated test so that NaN is skipped along with zero and negative values. It
        // also keeps the division by the squared range below from meeting zero.
        if (!(l->intensity > 0) || !(l->range > 0)) continue;
        Vec3 p = l->object().position(), d = l->object().forward();
        // spotAngle is the full width of the cone: 60 degrees gives a half angle of 30, an outer
        // cosine of about 0.866 and an inner one, at 24 degrees, of about 0.914.
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kPi / 180.0f;
        float k = l->intensity;
        // The fourth value of the colour row is 1 for a spot and 0 for other lights.
        LightData data{p, l->range,
                       {{p.x, p.y, p.z, 1 / (l->range * l->range)},
                        {l->color.r * k, l->color.g * k, l->color.b * k, l->type() == Light::Type::Spot ? 1.0f : 0.0f},
                        {d.x, d.y, d.z, std::cos(half)}},
                       std::cos(half * 0.8f)};  // the outer fifth of the cone fades out
        u.lights.push_back(data);
        // Baking gets the same position, range and cosines as the uniforms, so still and blended
        // surfaces are lit from the same numbers.
        baked.push_back({p, l->range, Vec3{l->color.r, l->color.g, l->color.b} * k, l->type() == Light::Type::Spot, d,
                         data.rows[2][3], data.inner});
    }
    const RenderSettings& rs = w.renderSettings();
    // Any difference in the list, even its order, raises the version, and every lit batch is then
    // rebuilt, however far it lies from the light that changed. A light that moves or flickers
    // causes that work in each frame.
    if (const Vec3 ambient{rs.ambient.r, rs.ambient.g, rs.ambient.b}; baked != bakedLights || !(ambient == bakedAmbient)) {
        bakedLights = std::move(baked);
        bakedAmbient = ambient;
        ++lightingVersion;
    }
    u.viewProjection = vp;
    u.ambient = {rs.ambient.r, rs.ambient.g, rs.ambient.b};
    u.camera = eye;
    u.fog[0] = rs.fogStart;
    u.fog[1] = rs.fogEnd;
    u.fog[2] = rs.fog ? 1.0f : 0.0f;  // picks the variants with fog
    u.fogColor = {rs.fogColor.r, rs.fogColor.g, rs.fogColor.b};
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler);

    // Opaque: merged per queue, lighting and texture; rebuilt only when changed.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward faces wind clockwise on screen in a left-handed frame
    // Batches come and go as objects change cell or look. One that got no placements this frame
    // frees its buffers by hand and is erased, and erase() gives the next iterator to carry on
    // from.
    for (auto it = batches.begin(); it != batches.end();) {
        Batch& b = it->second;
        if (b.next.empty()) {
            b.gpu.destroy();
            it = batches.erase(it);
            continue;
        }
        const bool lit = !it->first.unlit;
        // The comparison includes order, so an object that is added, removed or hidden rebuilds
        // its batch too. Unlit batches ignore lighting changes.
        if (b.next != b.drawn || (lit && b.litWith != lightingVersion)) {
            scratchVertices.clear();
            scratchIndices.clear();
            b.spans.clear();
            for (const Placement& p : b.next) {
                // Marks where this object's vertices begin, so baking and the bounds cover only
                // what it adds. The bounds start from that first vertex, so every mesh must append
                // at least one.
                auto firstVertex = scratchVertices.size();
                Span span{static_cast<GLsizei>(scratchIndices.size()), 0, {}, {}};
                p.appendTo(scratchVertices, scratchIndices);
                if (lit)
                    bakeLighting(scratchVertices, scratchIndices, firstVertex, static_cast<std::size_t>(span.first),
                                 bakedLights, bakedAmbient);
                // The count is known only after appending: two meshes of 36 indices give the spans
                // {0, 36} and {36, 36}.
                span.count = static_cast<GLsizei>(scratchIndices.size()) - span.first;
                span.lo = span.hi = at(scratchVertices[firstVertex].position);
                for (std::size_t v = firstVertex; v < scratchVertices.size(); ++v) grow(span.lo, span.hi, at(scratchVertices[v].position));
                b.spans.push_back(span);
            }
            b.gpu.upload(scratchVertices, scratchIndices, GL_STATIC_DRAW);
            b.lo = b.spans.front().lo;
            b.hi = b.spans.front().hi;
            for (const Span& span : b.spans) {
                grow(b.lo, b.hi, span.lo);
                grow(b.lo, b.hi, span.hi);
            }
            // Swapping makes the new list the drawn one and hands its old storage to next, which
            // is cleared below, so neither vector has to allocate again.
            std::swap(b.drawn, b.next);
            b.litWith = lightingVersion;
            ++stats.batchesRebuilt;
            stats.objectsRemerged += static_cast<int>(b.drawn.size());
        }
        b.next.clear();
        ++it;
    }

    // Runs after the gathering, when each opaque renderer found this frame already carries the
    // current number. Entries for hidden or vanished ones are dropped.
    if (frameNumber % 64 == 0) std::erase_if(motion, [&](const auto& e) { return e.second.seen < frameNumber; });

    // What the camera may see, near to far within each queue so hidden pixels skip shading.
    // In fog, whatever lies wholly past its end shows as the fog colour the screen was cleared to.
    const Frustum frustum(vp.m);
    // An object beyond both fog distances cannot be told from the cleared background, so the fog
    // end can take the place of the far plane here.
    const float reach = rs.fog ? std::max(rs.fogStart, rs.fogEnd) : far;
    struct InSight {
        float distance;  // of its nearest object
        const BatchKey* key;
        const Batch* batch;
        std::size_t first, count;  // into spansInSight
    };
    std::vector<InSight> inSight;
    // The pointers lead into the batches, which must not be added to, erased or rebuilt from here
    // until the opaque draws are done.
    std::vector<std::pair<float, const Span*>> spansInSight;
    for (const auto& [key, b] : batches) {
        // One test on the batch's box can skip all its objects. A moving batch may span the whole
        // world, so there the test on each span does most of the work.
        if (b.spans.empty() || distanceToBox(eye, b.lo, b.hi) > reach || !frustum.mayShow(b.lo, b.hi)) continue;
        std::size_t first = spansInSight.size();
        for (const Span& span : b.spans) {
            float d = distanceToBox(eye, span.lo, span.hi);
            if (d <= reach && frustum.mayShow(span.lo, span.hi)) spansInSight.push_back({d, &span});
        }
        if (spansInSight.size() == first) continue;
        std::sort(spansInSight.begin() + static_cast<std::ptrdiff_t>(first), spansInSight.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // The part is kept as an index and a count, since later batches may make spansInSight
        // reallocate. After the sort its first span is the nearest.
        inSight.push_back({spansInSight[first].first, &key, &b, first, spansInSight.size() - first});
    }
    // The queue decides first and distance only within it. Order among equals is free, because the
    // depth test settles what shows.
    std::sort(inSight.begin(), inSight.end(), [](const InSight& a, const InSight& b) {
        return a.key->queue != b.key->queue ? a.key->queue < b.key->queue : a.distance < b.distance;
    });
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    for (const InSight& v : inSight) {
        // The objects in sight, near first, neighbours in the buffer joined, in a single call.
        counts.clear();
        offsets.clear();
        // No span starts at -1, so the first one always opens a run. Spans {0, 36}, {36, 36} and
        // {108, 36} in this order give the counts 72 and 36 with byte offsets 0 and 432.
        // Neighbours in the buffer join only when they are also next to each other in distance
        // order.
        GLsizei end = -1;
        for (std::size_t i = v.first; i < v.first + v.count; ++i) {
            const Span& span = *spansInSight[i].second;
            if (span.first == end) {
                counts.back() += span.count;
            } else {
                counts.push_back(span.count);
                offsets.push_back(reinterpret_cast<const void*>(static_cast<std::size_t>(span.first) * sizeof(std::uint32_t)));
            }
            end = span.first + span.count;
        }
        const Batch& b = *v.batch;
        // Lighting is in the vertex colours already.
        if (!useWorld(true, textures->get(v.key->texture), LightSet{})) continue;
        glBindVertexArray(b.gpu.vao);
        glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(), static_cast<GLsizei>(counts.size()));
        ++stats.drawCalls;
        for (GLsizei c : counts) stats.triangles += c / 3;
    }

    // Blended surfaces, far to near within each queue; they do not hide what is behind them.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: over alpha 1, a source of 0.5
    // gives 0.5 + 0.5 = 1, whereas the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque surfaces still hide blended ones; only writing stops.
    glDepthMask(GL_FALSE);
    if (!blendItems.empty()) {
        // The stable sort keeps equally distant items in object order, so they do not swap from
        // frame to frame.
        std::stable_sort(blendItems.begin(), blendItems.end(), [](const BlendItem& a, const BlendItem& b) {
            return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
        });
        // The scratch vectors can be reused by each pass, because glBufferData has already copied
        // what the earlier ones uploaded.
        scratchVertices.clear();
        scratchIndices.clear();
        std::vector<Range> ranges;
        std::vector<LightSet> lightSets;
        for (const BlendItem& item : blendItems) {
            auto first = static_cast<GLsizei>(scratchIndices.size());
            auto firstVertex = scratchVertices.size();
            item.placement.appendTo(scratchVertices, scratchIndices);
            LightSet lit;
            // Lights are chosen per item from its world box, unlike opaque batches, which have
            // theirs baked in. Unlit items keep an empty set, so neighbours with the same texture
            // can still join into one range.
            if (!item.unlit && !u.lights.empty()) {
                Vec3 lo = at(scratchVertices[firstVertex].position), hi = lo;
                for (std::size_t v = firstVertex; v < scratchVertices.size(); ++v) {
                    Vec3 q = at(scratchVertices[v].position);
                    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
                }
                lit = lightsFor(lo, hi);
            }
            extend(ranges, lightSets, item.texture, item.unlit, first, static_cast<GLsizei>(scratchIndices.size()) - first,
                   lit);
        }
        blended.upload(scratchVertices, scratchIndices, GL_STREAM_DRAW);
        drawRanges(blended, ranges, lightSets);
    }

    // Particles: squares facing the camera, unlit, far to near.
    if (!emitters.empty()) {
        std::vector<std::pair<float, const ParticleEmitter*>> order;
        // Emitters are ordered as wholes by the distance of their objects, and particles only
        // within their emitter, so two overlapping clouds are not interleaved.
        for (auto* e : emitters) order.push_back({distance(e->object().position(), eye), e});
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        scratchVertices.clear();
        scratchIndices.clear();
        std::vector<Range> ranges;
        std::vector<LightSet> lightSets;
        std::vector<std::pair<float, const ParticleEmitter::Particle*>> sorted;
        for (auto& [d, e] : order) {
            sorted.clear();
            // Depth along the view direction, not distance: the squares are parallel to the
            // screen, so this is the order in which they cover each other.
            for (const auto& p : e->particles()) sorted.push_back({dot(p.position - eye, forward), &p});
            std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
            auto first = static_cast<GLsizei>(scratchIndices.size());
            float half = e->size * 0.5f;
            Vec3 r = right * half, u = up * half, n = -forward;
            for (auto& [depth, p] : sorted) {
                // Squares whose centre is behind the eye or before the near plane are left out.
                if (depth < near) continue;
                Color c = e->colorOf(*p);
                auto base = static_cast<std::uint32_t>(scratchVertices.size());
                // The corners follow the camera's right and up axes, which keeps each square
                // facing the screen: bottom left, top left, top right, bottom right. The six
                // indices below cut it into two triangles along the first and third corner.
                const Vec3 corners[4] = {p->position - r - u, p->position - r + u, p->position + r + u,
                                         p->position + r - u};
                const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                for (int k = 0; k < 4; ++k)
                    scratchVertices.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                               {n.x, n.y, n.z},
                                               {uvs[k][0], uvs[k][1]},
                                               {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}});
                scratchIndices.insert(scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            GLuint tex = e->texture.empty() ? textures->dot() : textures->get(e->texture);
            auto n6 = static_cast<GLsizei>(scratchIndices.size()) - first;
            // An emitter with all its particles too near adds no range.
            if (n6 > 0) extend(ranges, lightSets, tex, true, first, n6, LightSet{});
        }
        glDisable(GL_CULL_FACE);
        particles.upload(scratchVertices, scratchIndices, GL_STREAM_DRAW);
        drawRanges(particles, ranges, lightSets);
    }
    // Depth writing is turned back on for whatever draws next.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Quads are collected in painting order: graphics by their order value, open drop-down lists, the
// gui's draws, then the ads. Nothing here uses depth, so that order alone decides what covers
// what.
void GlRender::State::drawScreen(World& w) {
    const Input& in = w.input();
    // Layout uses the screen size the input layer reports, not the framebuffer's, so pictures and
    // touches share one coordinate system. At least 1 keeps zero out of the sizes below.
    const int sw = std::max(1, in.screenWidth), sh = std::max(1, in.screenHeight);
    std::vector<std::pair<const Graphic*, const Object*>> shown;
    for (auto& o : w.objects()) {
        if (!o->active() || o->destroyed()) continue;
        for (auto& c : o->components())
            if (c->enabled() && kindOf(*c) == Kind::Graphic) shown.push_back({static_cast<const Graphic*>(c.get()), o.get()});
    }
    const std::vector<UiDraw>& gui = w.gui().draws();
    const AdMediation* ads = w.system<AdMediation>();
    std::vector<UiDraw> adDraws = ads ? ads->draws(sw, sh) : std::vector<UiDraw>{};
    if (shown.empty() && gui.empty() && adDraws.empty()) return;
    // Graphics with equal order keep the world's object order, later ones on top.
    std::stable_sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.first->order < b.first->order; });

    uiVertices.clear();
    scratchIndices.clear();
    struct UiRange {
        GLuint texture;
        bool text;
        GLsizei first, count;
    };
    std::vector<UiRange> ranges;
    // v0 belongs to the bottom edge y0 here, and v1 to the top edge y1.
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const std::uint8_t* c) {
        auto base = static_cast<std::uint32_t>(uiVertices.size());
        uiVertices.push_back({{x0, y0}, {u0, v0}, {c[0], c[1], c[2], c[3]}});
        uiVertices.push_back({{x1, y0}, {u1, v0}, {c[0], c[1], c[2], c[3]}});
        uiVertices.push_back({{x1, y1}, {u1, v1}, {c[0], c[1], c[2], c[3]}});
        uiVertices.push_back({{x0, y1}, {u0, v1}, {c[0], c[1], c[2], c[3]}});
        scratchIndices.insert(scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Called after the quads have been added, with the index count from before them. Every quad is
    // followed by such a call, so a new run starts where the last one ended and joining needs only
    // a larger count. White, white, text, white becomes three ranges, since joining past the text
    // would change what covers what.
    auto addRange = [&](GLuint texture, bool text, GLsizei first) {
        auto n = static_cast<GLsizei>(scratchIndices.size()) - first;
        if (n <= 0) return;
        if (!ranges.empty() && ranges.back().texture == texture && ranges.back().text == text)
            ranges.back().count += n;
        else
            ranges.push_back({texture, text, first, n});
    };
    auto label = [&](const std::string& text, float pixels, const ScreenRect& rect, Text::Align h, Text::VerticalAlign v,
                     const std::uint8_t* c) {
        if (!ensureFont()) return;
        auto first = static_cast<GLsizei>(scratchIndices.size());
        // The atlas measures v from its top row, so v1 goes with the bottom edge; swapping the two
        // would turn the letters upside down.
        for (const FontAtlas::Quad& gq : font.layout(text, pixels, rect, h, v))
            quad(gq.x0, gq.y0, gq.x1, gq.y1, gq.u0, gq.v1, gq.u1, gq.v0, c);
        addRange(fontTexture, true, first);
    };
    auto widget = [&](const UiDraw& d) {
        if (d.color.a <= 0) return;
        const std::uint8_t c[4] = {byte(d.color.r), byte(d.color.g), byte(d.color.b), byte(d.color.a)};
        // A label is text alone; the picture below is drawn only for the other kind.
        if (d.label) {
            label(d.text, d.fontSize, d.rect, Text::Align::Left, Text::VerticalAlign::Middle, c);
            return;
        }
        auto first = static_cast<GLsizei>(scratchIndices.size());
        quad(d.rect.x, d.rect.y, d.rect.x + d.rect.w, d.rect.y + d.rect.h, 0, 0, 1, 1, c);
        addRange(d.texture.empty() ? textures->white() : textures->get(d.texture), false, first);
    };

    std::vector<UiDraw> onTop;  // open drop-down lists cover every picture
    for (auto& [g, o] : shown) {
        // A drop-down gives its draws in two parts: the first is painted in its normal place, and
        // the open list is held back until every other graphic is down.
        if (auto* list = dynamic_cast<const DropDown*>(g)) {
            for (const UiDraw& d : list->draws(sw, sh, false)) widget(d);
            for (UiDraw& d : list->draws(sw, sh, true)) onTop.push_back(std::move(d));
            continue;
        }
        Color col = g->drawnColor();
        if (col.a <= 0) continue;
        const std::uint8_t c[4] = {byte(col.r), byte(col.g), byte(col.b), byte(col.a)};
        ScreenRect rect = g->screenRect(sw, sh);
        if (auto* t = dynamic_cast<const Text*>(g)) {
            // Font sizes are given for the reference height: on a screen twice as high, size 20
            // becomes 40 pixels.
            float scale = static_cast<float>(sh) / Graphic::kReferenceHeight;
            label(t->text, t->fontSize * scale, rect, t->horizontal(), t->vertical(), c);
            continue;
        }
        // An enabled FillBar on the same object replaces both the rectangle and the texture
        // coordinates; if nothing of the picture is left, it is skipped.
        FillBar::Region region{rect};
        if (auto* bar = o->getComponent<FillBar>(); bar && bar->enabled()) region = bar->crop(rect);
        if (region.rect.w <= 0 || region.rect.h <= 0) continue;
        const ScreenRect& r = region.rect;
        auto first = static_cast<GLsizei>(scratchIndices.size());
        quad(r.x, r.y, r.x + r.w, r.y + r.h, region.u0, region.v0, region.u1, region.v1, c);
        addRange(textures->get(g->texture), false, first);
    }
    for (const UiDraw& d : onTop) widget(d);
    for (const UiDraw& d : gui) widget(d);
    for (const UiDraw& d : adDraws) widget(d);  // the ad package draws over the game
    if (ranges.empty()) return;

    screen.upload(uiVertices, scratchIndices, GL_STREAM_DRAW);
    // All the state needed is set here, because without a camera the scene pass has not run.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id);
    glUniform2f(ui.screen, static_cast<float>(sw), static_cast<float>(sh));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(screen.vao);
    for (const UiRange& r : ranges) {
        // Text takes the sampler without mipmaps, as the atlas has only one level; pictures clamp
        // so that their edges do not wrap round.
        glBindSampler(0, r.text ? textSampler : clampSampler);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        draw(r.count, r.first);
    }
    glBindVertexArray(0);
}

bool GlRender::screenshot(const std::filesystem::path& file, std::string& error) {
    // Also refuses after a resize until a whole frame has been drawn at the new size.
    if (!m->haveFrame) {
        error = "no frame has been drawn yet";
        return false;
    }
    SDL_GL_MakeCurrent(m->window, m->context);
    // The size of the stored frame, which may differ from the window's if that has been resized
    // since.
    const int w = m->targetWidth, h = m->targetHeight;
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h)), flipped(pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // GL pads rows to 4 bytes by default. A picture 5 pixels wide has rows of 15 bytes, and
    // padding them to 16 would skew the image and write past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom, a PNG's at the top.
    for (int y = 0; y < h; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    if (!stbi_write_png(file.c_str(), w, h, 3, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
