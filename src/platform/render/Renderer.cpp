/*
 * Draws a scene with OpenGL, merging geometry to keep the draw calls few. Once a frame, render
 * brings the world-space batches of static pieces up to date and gathers moving pieces into groups
 * drawn with one matrix per anchor; what is left is drawn mesh by mesh. The sun's depth pass and
 * then the cameras, in order of depth, read these same lists, so both merging steps must come
 * first. Post-processing and overlays follow on the finished picture. The statistics and the
 * overlay list are shared by the whole process, while batches, groups and programs belong to one
 * Renderer.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GlResources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Shaders.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace render
{

using engine::Vector4;

namespace
{

struct OverlayEntry
{
    int id;
    Overlay draw;
};
std::vector<OverlayEntry>& Overlays()
{
    static std::vector<OverlayEntry> list;
    return list;
}
int g_nextOverlay = 1;
// Counts for the frame in progress; render copies them to g_last at its end, so lastFrame's
// numbers do not change halfway through a frame.
FrameStats g_stats;
FrameStats g_last;

// Static pieces are merged per material, layer and square of this many metres: small enough to
// leave most of the town out of view, large enough that a whole town is a few dozen draws.
constexpr float kBatchCell = 400.0f;
// Texels along one side of the square shadow map. With a radius of 70 m it spans 140 m, so one
// texel covers about 0.07 m across the light's view.
constexpr int kShadowSize = 2048;
constexpr float kShadowRadius = 70.0f; // metres around the view that the sun's shadows cover
// The limit on matrices in one draw, whether they serve as instances of a mesh or as poses of a
// group; longer runs are split.
constexpr int kMaxInstances = shaders::kMaxInstances;
// A moving thing's pieces that have kept their place on it this many frames are drawn merged (a
// car's panels, seats and lamps ride along as one); wheels and limbs, never still, stay apart.
constexpr int kStillFrames = 4;
// A moving thing's pieces merge with the others of their object in the same square of this many
// metres: a walker is one draw, and the coins spread over the town are culled square by square.
constexpr float kMovingCell = 96.0f;
// Layers no camera culls by distance (the ground, the sea) are merged by squares this large.
constexpr float kWideBatchCell = 800.0f;

// Compiles the shared prelude and the body as one source. A failure is logged and the handle still
// returned, so the link that follows fails as well and logs under the same name.
GLuint Compile(GLenum type, const char* body, const char* name)
{
    const GLuint s = glCreateShader(type);
    const char* parts[2] = {shaders::kPrelude, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::Debug::LogError(std::string("renderer: shader ") + name + " does not compile: " + log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* name)
{
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        engine::Debug::LogError(std::string("renderer: program ") + name + " does not link: " + log);
    }
    return p;
}

void Draw(GLenum mode, GLsizei count, size_t firstIndex, GLsizei instances = 1)
{
    // The offset argument counts bytes into the bound index buffer, passed as a pointer: index 300
    // at 4 bytes is offset 1200. The caller must have bound the vertex array.
    glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)), instances);
    g_stats.drawCalls++;
    // Whole triangles times copies: 36 indices drawn 5 times count as 60.
    g_stats.triangles += count / 3 * instances;
}

// A caster this small for its distance from the camera throws a shadow of a few pixels at most:
// a coin, a can or a bollard across the square. Leaving it out of the sun's pass is not seen.
constexpr float kShadowSizeForDistance = 0.012f;

// Attribute slots 0 to 3 hold position, normal, colour and uv, the same slots that Baked::upload
// gives these fields, so meshes and merged pieces run through the same shaders. It writes into the
// vertex array and array buffer bound at the time.
void SetupVertexLayout()
{
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
}

Vector3 Rgb(const Color& c)
{
    return Vector3(c);
}

// What a material looks like, to notice one that changes after its pieces were merged.
struct Surface
{
    Color color, emission;
    float smoothness = 0.0f;
    // Compared by address: texels are not baked, so new contents in the same texture need no
    // rebuild.
    const Texture* texture = nullptr;
    Vector2 textureScale{1.0f};
    bool unlit = false;
    explicit Surface(const Material& m)
        : color(m.color()), emission(m.emission()), smoothness(m.smoothness()), texture(m.texture().get()),
          textureScale(m.textureScale()), unlit(m.unlit())
    {
    }
    bool operator==(const Surface&) const = default;
};

// Pieces of many materials merged into one mesh: each vertex carries its material's colour (times
// its own), smoothness and emission, and which pose of the draw moves it, so one draw holds what
// took a draw per material (and per moving limb) before. Only the texture and its repeat, and
// being unlit, still part draws.
struct BakedVertex
{
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Color color{1.0f};
    Vector2 uv{0.0f};
    Vector4 surface{0.0f}; // smoothness, pose, baked (1) or drawn with its material (0), unused
    Vector3 emission{0.0f};
};

struct Baked
{
    std::vector<BakedVertex> vertices;
    std::vector<uint32_t> indices;
    Bounds bounds;
    bool empty = true;
    std::vector<uint32_t> remap; // scratch: a piece's vertex to its place here

    // One submesh of a mesh moved by m, moved again at draw time by pose `pose`. bake: the material's
    // colour, smoothness and emission go into the vertices (else the draw binds the material).
    void add(const Mesh& mesh, const SubMesh& sm, const Matrix4& m, const Material& mat, int pose, bool bake)
    {
        // Inverse transpose, so normals stay perpendicular under uneven scale: with x scaled by 2,
        // a 45 degree slope's normal (1, 1, 0) becomes (0.5, 1, 0).
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        // A mirroring matrix, such as a scale of (-1, 1, 1) with determinant -1, turns triangles
        // inside out. The swap of b and c below restores the winding, which the back-face culling
        // in renderCamera relies on.
        const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
        const Color tint = bake ? mat.color() : Color(1.0f);
        const Vector4 surface(bake ? mat.smoothness() : 0.0f, static_cast<float>(pose), bake ? 1.0f : 0.0f,
                              0.0f);
        const Vector3 emission = bake ? Rgb(mat.emission()) : Vector3(0.0f);
        // Reset for each piece: the same mesh added twice needs its own vertices, since matrix,
        // pose or material may differ. Vertices are copied on first use, so a submesh brings along
        // just the ones its triangles name.
        remap.assign(mesh.vertices.size(), UINT32_MAX);
        auto vertex = [&](uint32_t i)
        {
            if (remap[i] == UINT32_MAX)
            {
                const Vertex& v = mesh.vertices[i];
                BakedVertex b;
                b.position = Vector3(m * Vector4(v.position, 1.0f));
                const Vector3 n = nm * v.normal;
                // A normal of no length, or one that came out as NaN from a flattened matrix,
                // fails this test and points up instead of spoiling the lighting.
                b.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : Vector3(0, 1, 0);
                b.color = v.color * tint;
                b.uv = v.uv;
                b.surface = surface;
                b.emission = emission;
                remap[i] = static_cast<uint32_t>(vertices.size());
                vertices.push_back(b);
                if (empty)
                    bounds = Bounds{b.position, b.position};
                else
                    bounds.encapsulate(b.position);
                empty = false;
            }
            return remap[i];
        };
        // The range is cut at the end of the index list, and an incomplete last triangle is left
        // out: with 8 indices the loop takes 0 and 3, and at 6 the test 6 + 2 < 8 ends it.
        const uint32_t end =
            std::min<uint32_t>(sm.indexStart + sm.indexCount, static_cast<uint32_t>(mesh.indices.size()));
        for (uint32_t i = sm.indexStart; i + 2 < end; i += 3)
        {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // One bad index drops its whole triangle before vertex runs, so remap is not read out
            // of range and no corner is left half added.
            if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
            indices.push_back(vertex(a));
            indices.push_back(vertex(flip ? c : b));
            indices.push_back(vertex(flip ? b : c));
        }
    }

    // To the GPU; the CPU copy goes, as the merged meshes' do.
    std::unique_ptr<GpuMesh> upload()
    {
        auto g = std::make_unique<GpuMesh>();
        g->context = Window::contextGeneration();
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glGenBuffers(1, &g->ibo);
        // The vertex array records the attribute pointers and the index buffer, so it is bound
        // before both and unbound before anything else touches the index buffer binding.
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BakedVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        const GLsizei stride = sizeof(BakedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, uv)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, surface)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, emission)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        // The lists are empty from here on, while bounds stays; callers take indices.size() before
        // they call upload.
        vertices = {};
        indices = {};
        remap = {};
        return g;
    }
};

} // namespace

GpuMesh::~GpuMesh()
{
    // After the context is gone its names may stand for other objects in a new one, so deleting
    // them there could destroy something in use.
    if (!ContextAlive(context)) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

// Brings a mesh's GPU copy up to date and returns it, or null without a window. The handles are
// made again when the GL context has changed, the contents when the mesh's version differs from
// the uploaded one, so an unchanged mesh uploads nothing.
GpuMesh* EnsureUploaded(Mesh& mesh)
{
    if (!Window::current()) return nullptr;
    GpuMesh* g = mesh.gpu();
    if (!g || !ContextAlive(g->context))
    {
        auto fresh = std::make_unique<GpuMesh>();
        fresh->context = Window::contextGeneration();
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        SetupVertexLayout();
        // Bound while the vertex array is, so the array remembers it; the upload below relies on
        // that, as binding g->vao is what makes g->ibo the target.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        glBindVertexArray(0);
        mesh.setGpu(std::move(fresh));
        g = mesh.gpu();
    }
    if (g->version != mesh.version())
    {
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        g->version = mesh.version();
    }
    return g;
}

// Holds the GL objects, the merged geometry with the records that show when it is stale, and the
// per-frame lists. render drives it in a fixed order: batches, groups, shadows, then one
// renderCamera per camera.
struct Renderer::Impl
{
    struct Lit
    {
        GLuint id = 0;
        GLint models, normals, viewProj, shadowMatrix, color, emission, texture, texScale, smoothness, unlit,
            cameraPos, sunDir, sunColor, ambientSky, ambientGround, pointCount, pointPos, pointColor, fog,
            fogColor, fogDensity, shadows, shadowMap, shadowTexel;
    } lit;
    GLuint shadowProg = 0, skyProg = 0, particleProg = 0, postProg = 0;
    // Bound for the full-screen triangles, which have no vertex data: a core profile refuses to
    // draw without a vertex array.
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    size_t particleIndexCapacity = 0;

    // One merged draw of static pieces, already in world space, so it is drawn with the identity
    // matrix. The main pass fills data and gpu; the sun's batches fill mesh instead, and their
    // material stays null.
    struct Batch
    {
        std::shared_ptr<Material> material;
        std::unique_ptr<Mesh> mesh; // the sun's batches
        Baked data;                 // the others, merged across materials, until uploaded
        std::unique_ptr<GpuMesh> gpu;
        std::vector<std::pair<std::shared_ptr<Material>, Surface>> sources; // the materials baked in
        Bounds bounds;
        int layer = 0;
        bool castShadows = true;
        uint32_t indexCount = 0;
    };
    std::vector<std::unique_ptr<Batch>> batches;
    // The same static pieces merged once more for the sun alone, by area only: the shadow pass
    // needs no material, so the whole town casts in a handful of draws.
    std::vector<std::unique_ptr<Batch>> shadowBatches;
    unsigned long long batchVersion = 0;
    const RenderWorld* batchWorld = nullptr; // whose static renderers the batches hold
    struct Merged
    {
        MeshRenderer* renderer;
        unsigned long long pose, mesh;
    };
    std::vector<Merged> merged; // what the batches were built from, to notice a static piece moving

    // Moving renderers watched for pieces that keep still on their object.
    struct Track
    {
        Matrix4 rel{1.0f}; // the pose on the object's root
        const Mesh* mesh = nullptr;
        unsigned long long meshVersion = 0;
        // Frames in a row without a change, capped at kStillFrames; a piece counts as settled from
        // 1 on.
        int still = 0;
        unsigned long long epoch = 0; // counts the pose changes, so a piece that settles elsewhere re-merges
        // Last frame this entry was refreshed. A gap of more than one frame restarts the count,
        // and entries not refreshed in the current frame are erased.
        unsigned long long seen = 0;
        engine::Transform* root = nullptr;
        bool grouped = false;      // its opaque pieces are drawn by a group
        bool glassGrouped = false; // and its see-through ones
    };
    std::unordered_map<MeshRenderer*, Track> tracks;
    struct Pose
    {
        Vector3 position, scale;
        engine::Quaternion rotation;
        int still = 0;
        unsigned long long seen = 0;
    };
    std::unordered_map<engine::Transform*, Pose> poses_; // the local poses on the way to a root
    bool localStill(engine::Transform& t);
    // Raised at the start of groupStillPieces, so the first frame is 1 and a new entry's seen of 0
    // does not pass for this frame's.
    unsigned long long renderFrame = 0;
    // Pieces of one object merged into one draw per look and layer. Each piece rides at the pose of
    // what it keeps still on (a car's body, a walker's bone), or at its own while that changes; one
    // draw holds up to 32 poses, set every frame from those objects.
    struct Group
    {
        std::shared_ptr<Material> material;
        int layer = 0;
        bool castShadows = true;
        std::vector<std::tuple<MeshRenderer*, int, unsigned long long>> members; // renderer, submesh, epoch
        std::vector<std::pair<std::shared_ptr<Material>, Surface>> sources;
        std::unique_ptr<GpuMesh> gpu;
        uint32_t indexCount = 0;
        // Slot i here is the pose index stored in the vertices; poses[i] is that object's matrix
        // this frame.
        std::vector<engine::Transform*> posed; // what each pose follows
        std::vector<Matrix4> poses;            // of this frame
        Bounds bounds;                         // in the world, this frame
        unsigned long long seen = 0;
    };
    using GroupKey = std::tuple<engine::Transform*, Material*, int, bool, int, int, int>;
    // A std::map keeps its elements in place, so the pointers in liveGroups hold while further
    // groups are added.
    std::map<GroupKey, Group> groups;
    std::vector<Group*> liveGroups; // of this frame

    // One candidate draw of a camera: a range of indices with its matrix or poses. drawItems joins
    // equal neighbours, so the sort order in renderCamera decides how many draws come out.
    struct Item
    {
        GpuMesh* gpu;
        uint32_t start, count;
        Matrix4 model;
        Material* material;
        float distance;
        bool merged;
        const std::vector<Matrix4>* poses = nullptr; // moving pieces merged: one pose each
    };
    std::vector<Item> opaque, transparent;
    struct Caster
    {
        GpuMesh* gpu;
        uint32_t start, count;
        Matrix4 model;
        const std::vector<Matrix4>* poses = nullptr;
    };
    std::vector<Caster> casters;
    std::vector<Matrix4> poses;
    std::vector<glm::mat3> normalPoses;
    std::vector<Vertex> particleVerts;

    bool shadowsOn = false;
    // Takes a world position to the shadow map's 0..1 coordinates, while lightViewProj ends at
    // -1..1.
    Matrix4 shadowMatrix{1.0f};
    Matrix4 lightViewProj{1.0f};

    // Plain materials that differ only in colour, gloss and glow share one "look" and merge into one
    // draw; one that changes after merging is drawn with its own material from then on.
    std::map<std::tuple<const Texture*, float, float, bool>, std::shared_ptr<Material>> looks;
    std::unordered_set<const Material*> lively;
    bool bakeable(const Material& m) const { return !m.transparent() && !lively.count(&m); }
    std::shared_ptr<Material> lookFor(const std::shared_ptr<Material>& mat);
    bool changedSince(const std::vector<std::pair<std::shared_ptr<Material>, Surface>>& sources);

    Impl();
    ~Impl();
    void rebuildBatches(RenderWorld& world);
    void groupStillPieces(RenderWorld& world);
    void ensureSceneTarget(int w, int h);
    void renderShadows(RenderWorld& world, const Light& sun, const Camera& view);
    void renderCamera(RenderWorld& world, Camera& cam, Environment& env, const Light* sun, GLuint fbo, int tw,
                      int th);
    void drawParticles(RenderWorld& world, const Camera& cam, const Matrix4& vp, Environment& env);
    void drawItems(const std::vector<Item>& items, Material*& bound);
    void bindMaterial(Material& m);
};

Renderer::Impl::Impl()
{
    lit.id = Link(shaders::kLitVertex, shaders::kLitFragment, "lit");
    // Locations are looked up once after linking; a name the linked program does not use gives -1,
    // which glUniform ignores.
    auto u = [&](const char* n) { return glGetUniformLocation(lit.id, n); };
    lit.models = u("uModels");
    lit.normals = u("uNormals");
    lit.viewProj = u("uViewProj");
    lit.shadowMatrix = u("uShadowMatrix");
    lit.color = u("uColor");
    lit.emission = u("uEmission");
    lit.texture = u("uTexture");
    lit.texScale = u("uTexScale");
    lit.smoothness = u("uSmoothness");
    lit.unlit = u("uUnlit");
    lit.cameraPos = u("uCameraPos");
    lit.sunDir = u("uSunDir");
    lit.sunColor = u("uSunColor");
    lit.ambientSky = u("uAmbientSky");
    lit.ambientGround = u("uAmbientGround");
    lit.pointCount = u("uPointCount");
    lit.pointPos = u("uPointPos");
    lit.pointColor = u("uPointColor");
    lit.fog = u("uFog");
    lit.fogColor = u("uFogColor");
    lit.fogDensity = u("uFogDensity");
    lit.shadows = u("uShadows");
    lit.shadowMap = u("uShadowMap");
    lit.shadowTexel = u("uShadowTexel");
    // Sampler numbers are stored in the program, so setting them once lasts: colour texture on
    // unit 0, shadow map on unit 1. The program must be in use while they are set.
    glUseProgram(lit.id);
    glUniform1i(lit.texture, 0);
    glUniform1i(lit.shadowMap, 1);

    shadowProg = Link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    skyProg = Link(shaders::kFullscreenVertex, shaders::kSkyFragment, "sky");
    particleProg = Link(shaders::kParticleVertex, shaders::kParticleFragment, "particles");
    postProg = Link(shaders::kFullscreenVertex, shaders::kPostFragment, "post");
    glUseProgram(postProg);
    glUniform1i(glGetUniformLocation(postProg, "uScene"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &emptyVao);

    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Shadow lookups in this texture compare a depth with the stored one and return how far it
    // passes, not the depth itself; with linear filtering the results of neighbouring texels can
    // be blended, which softens edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glGenBuffers(1, &particleIbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    SetupVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    glBindVertexArray(0);
}

Renderer::Impl::~Impl()
{
    batches.clear();
    shadowBatches.clear();
    groups.clear();
    glDeleteProgram(lit.id);
    glDeleteProgram(shadowProg);
    glDeleteProgram(skyProg);
    glDeleteProgram(particleProg);
    glDeleteProgram(postProg);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleVbo);
    glDeleteBuffers(1, &particleIbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
}

// Finds the material that pieces of mat are drawn with after merging. Two untextured, lit
// materials, one red and one blue, both give the key {null, 1, 1, false} at a texture scale of 1
// and share one look. See-through and lively materials come back as themselves, which the callers
// read as no baking.
std::shared_ptr<Material> Renderer::Impl::lookFor(const std::shared_ptr<Material>& mat)
{
    if (!bakeable(*mat)) return mat;
    // A reference into the map, so assigning the new material below also stores it for later
    // calls.
    std::shared_ptr<Material>& look =
        looks[{mat->texture().get(), mat->textureScale().x, mat->textureScale().y, mat->unlit()}];
    if (!look)
    {
        // white and plain: the vertices bring the colour, the gloss and the glow
        look = Material::Create("merged");
        look->setTexture(mat->texture());
        look->setTextureScale(mat->textureScale());
        look->setUnlit(mat->unlit());
    }
    return look;
}

// Compares the materials with what they were at merging. It goes through the whole list rather
// than stopping at the first difference, so several changed in one frame become lively together
// and cost one rebuild.
bool Renderer::Impl::changedSince(const std::vector<std::pair<std::shared_ptr<Material>, Surface>>& sources)
{
    bool changed = false;
    for (const auto& [mat, surface] : sources)
        if (!(Surface(*mat) == surface))
        {
            // Recoloured, lit up or re-textured after merging: from now on drawn with its own
            // material, so a material that keeps changing (a blinking lamp) costs one rebuild.
            lively.insert(mat.get());
            changed = true;
        }
    return changed;
}

// Merges the static pieces by look, layer and square, and once more for the sun by square alone.
// Without a change in the world's version, a piece's pose or mesh, or a baked material, it returns
// early and the old batches stay.
void Renderer::Impl::rebuildBatches(RenderWorld& world)
{
    if (batchWorld == &world && batchVersion == world.staticVersion)
    {
        // Any destroyed renderer changes the version, so every pointer here is still live.
        bool moved = false;
        for (const Merged& m : merged)
            if (m.renderer->transform().version() != m.pose || m.renderer->mesh()->version() != m.mesh)
            {
                moved = true;
                break;
            }
        // No break here, so that changedSince sees the sources of every batch; materials marked
        // now are not baked again in the rebuild below.
        for (auto& b : batches)
            if (changedSince(b->sources)) moved = true;
        if (!moved) return;
        // Static pieces should stay put; one that moved anyway (placed in Start, say) is merged again.
    }
    batchVersion = world.staticVersion;
    batchWorld = &world;
    batches.clear();
    shadowBatches.clear();
    merged.clear();
    std::map<std::tuple<Material*, int, bool, int, int>, Batch*> byKey;
    std::map<std::pair<int, int>, Batch*> shadowByCell;
    auto shadowBatch = [&](int cx, int cz) -> Batch&
    {
        Batch*& b = shadowByCell[{cx, cz}];
        if (!b)
        {
            shadowBatches.push_back(std::make_unique<Batch>());
            b = shadowBatches.back().get();
            b->mesh = std::make_unique<Mesh>();
        }
        return *b;
    };
    std::map<Material*, bool> sourced;
    // A layer some camera leaves out beyond a distance keeps small squares, so the far ones drop out.
    bool culled[Camera::kLayers] = {};
    for (const Camera* cam : world.cameras)
        for (int l = 0; l < Camera::kLayers; ++l)
            culled[l] = culled[l] || cam->layerCullDistance(l) > 0.0f;
    for (MeshRenderer* r : world.renderers)
    {
        if (!r->isStatic() || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        const Mesh& mesh = *r->mesh();
        merged.push_back({r, r->transform().version(), mesh.version()});
        const Matrix4& m = r->transform().localToWorld();
        // A piece belongs whole to the square its centre lies in, so a batch's bounds may reach
        // past the square.
        const Vector3 c = mesh.bounds().transformed(m).center();
        const int layer = r->gameObject().layer();
        const float cell =
            layer >= 0 && layer < Camera::kLayers && !culled[layer] ? kWideBatchCell : kBatchCell;
        // floor rather than a plain cast: x = -10 gives square -1 and x = 10 square 0, where
        // truncation would put both in 0 and make that square twice as wide.
        const int cx = static_cast<int>(std::floor(c.x / cell));
        const int cz = static_cast<int>(std::floor(c.z / cell));
        // the sun's batches keep the town's squares: the light's view is small
        const int sx = static_cast<int>(std::floor(c.x / kBatchCell));
        const int sz = static_cast<int>(std::floor(c.z / kBatchCell));
        for (int s = 0; s < mesh.submeshCount(); ++s)
        {
            const std::shared_ptr<Material> mat = r->materialFor(s);
            if (!mat) continue;
            const std::shared_ptr<Material> look = lookFor(mat);
            // the main pass draws casters and the rest alike
            const auto key = std::make_tuple(look.get(), layer, true, cx, cz);
            Batch*& b = byKey[key];
            if (!b)
            {
                batches.push_back(std::make_unique<Batch>());
                b = batches.back().get();
                b->material = look;
                b->layer = r->gameObject().layer();
                b->castShadows = r->castShadows();
            }
            const bool bake = look != mat;
            // A material is noted in the first batch that bakes it; one record suffices, as a
            // change rebuilds the whole set.
            if (bake && !sourced[mat.get()])
            {
                sourced[mat.get()] = true;
                b->sources.emplace_back(mat, Surface(*mat));
            }
            const SubMesh sm = mesh.submesh(s);
            b->data.add(mesh, sm, m, *mat, 0, bake);
            // glass lets the sun through
            Mesh* caster =
                r->castShadows() && mat->color().a >= 0.5f ? shadowBatch(sx, sz).mesh.get() : nullptr;
            if (!caster) continue;
            if (mesh.submeshCount() == 1)
            {
                caster->append(mesh, m);
                continue;
            }
            // Only this submesh's triangles, moved to the world.
            Mesh part;
            part.vertices = mesh.vertices;
            part.indices.assign(mesh.indices.begin() + sm.indexStart,
                                mesh.indices.begin() + sm.indexStart + sm.indexCount);
            caster->append(part, m);
        }
    }
    for (auto& b : batches)
    {
        b->bounds = b->data.bounds;
        b->indexCount = static_cast<uint32_t>(b->data.indices.size());
        b->gpu = b->data.upload();
    }
    for (auto& b : shadowBatches)
    {
        b->bounds = b->mesh->bounds();
        EnsureUploaded(*b->mesh);
        b->indexCount = static_cast<uint32_t>(b->mesh->indices.size());
        // The GPU holds the geometry now; a rebuild reads it again from the renderers.
        b->mesh->vertices = {};
        b->mesh->indices = {};
    }
    std::erase_if(batches, [](const std::unique_ptr<Batch>& b) { return b->indexCount == 0; });
    std::erase_if(shadowBatches, [](const std::unique_ptr<Batch>& b) { return b->indexCount == 0; });
}

// Tells whether a local pose has stayed the same for kStillFrames frames in a row. Seen first in
// frame 10, an unmoving pose counts 0 there, 1 in frame 11 and 4 in frame 14, which is the first
// to return true.
bool Renderer::Impl::localStill(engine::Transform& t)
{
    Pose& p = poses_[&t];
    // Many pieces can share a parent. The first call in a frame does the counting and later ones
    // reuse its answer; counting again would fail the consecutive-frame test and reset it.
    if (p.seen == renderFrame) return p.still >= kStillFrames;
    // A pose not asked about last frame starts over, as it may have moved unseen in between.
    const bool same = p.seen + 1 == renderFrame && p.position == t.localPosition() &&
                      p.rotation == t.localRotation() && p.scale == t.localScale();
    p.still = same ? std::min(p.still + 1, kStillFrames) : 0;
    p.position = t.localPosition();
    p.rotation = t.localRotation();
    p.scale = t.localScale();
    p.seen = renderFrame;
    return p.still >= kStillFrames;
}

// Sorts the moving pieces into draws, rebuilds the groups whose members changed and refreshes the
// poses of those in use. It must run before the shadow and camera passes: they draw liveGroups and
// skip the pieces marked grouped or glassGrouped here.
void Renderer::Impl::groupStillPieces(RenderWorld& world)
{
    ++renderFrame;
    std::map<GroupKey, std::vector<std::tuple<MeshRenderer*, int, unsigned long long>>> wanted;
    std::map<GroupKey, std::vector<engine::Transform*>> anchorsOf; // per object, look and square: its poses
    for (MeshRenderer* r : world.renderers)
    {
        if (r->isStatic() || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        // Up from the piece while each pose on the way keeps still: the piece rides on what it stops
        // at (a car's body, the car, the town), at the product of those local poses.
        engine::Transform* root = &r->transform();
        Matrix4 rel(1.0f);
        // The walk stops at the first pose that is not still, or at an object without a parent.
        // For a seat in a body in a moving car, with seat and body still, rel is body times seat
        // and root is the car.
        while (root->parent() && localStill(*root))
        {
            rel = glm::translate(Matrix4(1.0f), root->localPosition()) *
                  glm::mat4_cast(root->localRotation()) * glm::scale(Matrix4(1.0f), root->localScale()) * rel;
            root = root->parent();
        }
        Track& t = tracks[r];
        // exact: the local poses are compared exactly, so even a slow creep leaves the group
        const bool same = t.seen + 1 == renderFrame && t.mesh == r->mesh().get() &&
                          t.meshVersion == r->mesh()->version() && t.root == root && rel == t.rel;
        if (same)
            t.still = std::min(t.still + 1, kStillFrames);
        else
        {
            t.rel = rel;
            t.mesh = r->mesh().get();
            t.meshVersion = r->mesh()->version();
            t.root = root;
            t.still = 0;
            // Together with the settled bit this number is part of the member entry, so a changed
            // pose, root or mesh makes the members differ and the group rebuild.
            ++t.epoch;
        }
        t.seen = renderFrame;
        t.grouped = false;
        t.glassGrouped = false;
        // What the piece is drawn at: the object it keeps still on (at its pose there), or itself
        // while that is still changing.
        const bool settled = t.still >= 1;
        engine::Transform* anchor = settled ? root : &r->transform();
        engine::Transform* top = anchor;
        // Grouping is by the topmost object, so pieces with different anchors can still share a
        // draw, one pose each.
        while (top->parent())
            top = top->parent();
        // By squares of the town as well, so a crowd spread far and wide is culled square by square.
        const Vector3 c = Vector3(r->transform().localToWorld()[3]);
        const int cx = static_cast<int>(std::floor(c.x / kMovingCell));
        const int cz = static_cast<int>(std::floor(c.z / kMovingCell));
        for (int s = 0; s < r->mesh()->submeshCount(); ++s)
        {
            const std::shared_ptr<Material>& mat = r->materialFor(s);
            // see-through pieces merge only with their own kind: a car's panes of one glass, which
            // blend the same in any order
            if (!mat) continue;
            const GroupKey bucket{top, lookFor(mat).get(), r->gameObject().layer(), r->castShadows(), cx, cz,
                                  0};
            // The position in this list is the anchor's slot. With 32 poses a draw, anchors 0 to
            // 31 give part 0 in the key and anchor 39 gives part 1, so one group stays within the
            // limit.
            std::vector<engine::Transform*>& order = anchorsOf[bucket];
            auto at = std::find(order.begin(), order.end(), anchor);
            if (at == order.end()) at = order.insert(order.end(), anchor);
            GroupKey key = bucket;
            std::get<6>(key) = static_cast<int>((at - order.begin()) / kMaxInstances);
            // Epoch and settled packed into one number: epoch 3 gives 7 when settled and 6 when
            // not. The build loop below reads the flag back from the lowest bit.
            wanted[key].emplace_back(r, s, t.epoch * 2 + (settled ? 1 : 0));
        }
    }
    std::erase_if(tracks, [&](const auto& e) { return e.second.seen != renderFrame; }); // gone renderers
    // The keys are addresses, so an entry not refreshed this frame is dropped before a later
    // object at the same address could take over its count.
    std::erase_if(poses_, [&](const auto& e) { return e.second.seen != renderFrame; });
    // one piece alone draws as well on its own
    std::erase_if(wanted, [](const auto& e) { return e.second.size() < 2; });

    liveGroups.clear();
    for (auto& [key, members] : wanted)
    {
        Group& g = groups[key];
        g.seen = renderFrame;
        // The world poses are not part of the test: an object that moves as one keeps its members,
        // and the vertices stay on the GPU. changedSince comes last, as the earlier reasons
        // rebuild anyway.
        if (g.members != members || !g.gpu || !ContextAlive(g.gpu->context) || changedSince(g.sources))
        {
            g.material = lookFor(std::get<0>(members.front())->materialFor(std::get<1>(members.front())));
            g.layer = std::get<2>(key);
            g.castShadows = std::get<3>(key);
            g.members = members;
            g.sources.clear();
            g.posed.clear();
            g.gpu.reset();
            Baked data;
            for (const auto& [r, s, epoch] : members)
            {
                const std::shared_ptr<Material>& mat = r->materialFor(s);
                // the group's material is bound for the draw: the pieces of that one need nothing baked
                const bool bake = g.material != mat;
                if (bake && std::none_of(g.sources.begin(), g.sources.end(),
                                         [&](const auto& e) { return e.first == mat; }))
                    g.sources.emplace_back(mat, Surface(*mat));
                const bool settled = epoch % 2 == 1;
                const Track& t = tracks[r];
                // A settled piece is baked at rel and drawn at its root's pose; an unsettled one
                // is baked unmoved and drawn at its own pose. Both end up at the piece's world
                // place, and neither needs new vertices while its anchor moves.
                engine::Transform* anchor = settled ? t.root : &r->transform();
                auto at = std::find(g.posed.begin(), g.posed.end(), anchor);
                if (at == g.posed.end()) at = g.posed.insert(g.posed.end(), anchor);
                data.add(*r->mesh(), r->mesh()->submesh(s), settled ? t.rel : Matrix4(1.0f), *mat,
                         static_cast<int>(at - g.posed.begin()), bake);
            }
            g.indexCount = static_cast<uint32_t>(data.indices.size());
            if (Window::current()) g.gpu = data.upload();
        }
        // Without a window there is no upload, so the pieces are not marked and stay on the
        // one-by-one path.
        if (!g.gpu) continue;
        for (const auto& m : members)
        {
            Track& t = tracks[std::get<0>(m)];
            (g.material->transparent() ? t.glassGrouped : t.grouped) = true;
        }
        g.poses.clear();
        for (engine::Transform* anchor : g.posed)
            g.poses.push_back(anchor->localToWorld());
        bool first = true;
        for (const auto& m : members)
        {
            const Bounds b = std::get<0>(m)->worldBounds();
            if (first)
                g.bounds = b;
            else
                g.bounds.encapsulate(b);
            first = false;
        }
        liveGroups.push_back(&g);
    }
    // Groups not wanted this frame go with their GPU buffers; liveGroups holds none of them, so
    // its pointers stay good.
    std::erase_if(groups, [&](const auto& e) { return e.second.seen != renderFrame; });
}

// Makes the off-screen picture that the screen's cameras draw into when post-processing is on.
// Storage is allocated again when the size changes, under the same GL names; a call with the
// current size returns at once.
void Renderer::Impl::ensureSceneTarget(int w, int h)
{
    if (sceneFbo && sceneW == w && sceneH == h) return;
    if (!sceneFbo)
    {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneW = w;
    sceneH = h;
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fits a box of light around the area ahead of the view, snaps it to texels and draws the depth of
// the static batches, the groups and the remaining moving pieces into the shadow map. It leaves
// shadowMatrix for the lit shader.
void Renderer::Impl::renderShadows(RenderWorld& world, const Light& sun, const Camera& view)
{
    const Vector3 dir = glm::normalize(sun.transform().forward());
    const Vector3 camPos = view.transform().position();
    const float radius = std::min(kShadowRadius, view.farClip());
    // The centre lies 0.6 radii ahead: at 70 m that is 42 m, so with a level view and the sun
    // overhead the box reaches about 112 m in front of the camera and 28 m behind it.
    const Vector3 centre = camPos + view.transform().forward() * radius * 0.6f;
    // lookAt needs an up vector that is not parallel to the view; a sun straight overhead would be
    // parallel to y, so z takes over.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float depth = 400.0f;
    // The eye stands 200 m back against the light, so the 400 m depth range covers about 200 m on
    // both sides of the centre.
    const Matrix4 lightView = glm::lookAt(centre - dir * depth * 0.5f, centre, up);
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, depth);
    // Snap to whole texels so shadow edges hold still while the camera moves.
    Vector4 origin = proj * lightView * Vector4(0, 0, 0, 1);
    // Clip space runs from -1 to 1 over 2048 texels, so one unit is 1024 texels. If the world
    // origin falls on texel 300.4, the projection is shifted by -0.4 / 1024 to put it on 300.
    const float half = kShadowSize * 0.5f;
    const Vector2 o(origin.x * half, origin.y * half);
    proj[3][0] += (std::round(o.x) - o.x) / half;
    proj[3][1] += (std::round(o.y) - o.y) / half;
    lightViewProj = proj * lightView;
    const Matrix4 bias =
        glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    shadowMatrix = bias * lightViewProj;
    const Frustum fr = Frustum::FromMatrix(lightViewProj);

    const int before = g_stats.drawCalls;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both faces cast, so thin one-sided pieces throw a shadow whichever way they face the sun.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProg);
    const GLint models = glGetUniformLocation(shadowProg, "uModels");
    glUniformMatrix4fv(glGetUniformLocation(shadowProg, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    const Matrix4 identity(1.0f);
    // One matrix fills the first slot; static vertices are already in world space, so the identity
    // serves for the whole loop.
    glUniformMatrix4fv(models, 1, GL_FALSE, glm::value_ptr(identity));
    for (auto& b : shadowBatches)
    {
        if (!fr.intersects(b->bounds)) continue;
        glBindVertexArray(b->mesh->gpu()->vao);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(b->indexCount), 0);
        g_stats.staticDrawCalls++;
    }

    // The moving casters, culled as the view culls them (a piece the camera no longer draws at its
    // distance casts no shadow either), then each mesh's copies drawn together.
    casters.clear();
    for (Group* g : liveGroups)
    {
        if (!g->castShadows || g->material->color().a < 0.5f || !fr.intersects(g->bounds)) continue;
        const float layerFar =
            g->layer >= 0 && g->layer < Camera::kLayers ? view.layerCullDistance(g->layer) : 0.0f;
        if (layerFar > 0.0f && g->bounds.distanceTo(camPos) > layerFar) continue;
        casters.push_back({g->gpu.get(), 0, g->indexCount, Matrix4(1.0f), &g->poses});
    }
    for (MeshRenderer* r : world.renderers)
    {
        if (r->isStatic() || !r->castShadows() || !r->isActiveAndEnabled() || !r->mesh()) continue;
        const auto tr = tracks.find(r);
        const bool grouped = tr != tracks.end() && tr->second.grouped;
        const bool glassGrouped = tr != tracks.end() && tr->second.glassGrouped;
        // what casts of it here: neither glass that lets the sun through nor what its groups cast
        auto casts = [&](const Material* mat)
        { return !mat || (mat->color().a >= 0.5f && !(mat->transparent() ? glassGrouped : grouped)); };
        bool any = false;
        for (int s = 0; s < r->mesh()->submeshCount() && !any; ++s)
            any = casts(r->materialFor(s).get());
        if (!any) continue;
        const Bounds wb = r->worldBounds();
        const float distance = wb.distanceTo(camPos);
        const int layer = r->gameObject().layer();
        const float layerFar = layer >= 0 && layer < Camera::kLayers ? view.layerCullDistance(layer) : 0.0f;
        if (layerFar > 0.0f && distance > layerFar) continue;
        // Half the box's diagonal against the distance: at 50 m a piece needs 0.6 m, so a coin is
        // left out there and casts when the camera is near.
        if (glm::length(wb.max - wb.min) * 0.5f < distance * kShadowSizeForDistance) continue;
        if (!fr.intersects(wb)) continue;
        GpuMesh* g = EnsureUploaded(*r->mesh());
        const Matrix4& m = r->transform().localToWorld();
        // Neighbouring opaque submeshes are one range of indices: one draw for the lot.
        bool open = false;
        for (int s = 0; s < r->mesh()->submeshCount(); ++s)
        {
            if (!casts(r->materialFor(s).get()))
            {
                open = false;
                continue;
            }
            const SubMesh sm = r->mesh()->submesh(s);
            // With submeshes at indices 0 to 35 and 36 to 95, the second starts where the first
            // ends, so one range of 96 is drawn. A submesh in between that does not cast closes
            // the range.
            if (open && casters.back().start + casters.back().count == sm.indexStart)
                casters.back().count += sm.indexCount;
            else
                casters.push_back({g, sm.indexStart, sm.indexCount, m});
            open = true;
        }
    }
    std::sort(casters.begin(), casters.end(),
              [](const Caster& a, const Caster& b)
              { return std::tie(a.gpu, a.start, a.count) < std::tie(b.gpu, b.start, b.count); });
    for (size_t i = 0; i < casters.size();)
    {
        if (const std::vector<Matrix4>* own = casters[i].poses)
        {
            // merged moving pieces: one draw, each piece at its pose
            glUniformMatrix4fv(models, static_cast<GLsizei>(own->size()), GL_FALSE,
                               glm::value_ptr((*own)[0]));
            glBindVertexArray(casters[i].gpu->vao);
            Draw(GL_TRIANGLES, static_cast<GLsizei>(casters[i].count), casters[i].start);
            ++i;
            continue;
        }
        // Runs are cut at kMaxInstances: 70 copies at a limit of 32 make draws of 32, 32 and 6.
        size_t n = 1;
        while (i + n < casters.size() && n < static_cast<size_t>(kMaxInstances) &&
               casters[i + n].gpu == casters[i].gpu && casters[i + n].start == casters[i].start &&
               casters[i + n].count == casters[i].count)
            ++n;
        poses.clear();
        for (size_t k = 0; k < n; ++k)
            poses.push_back(casters[i + k].model);
        glUniformMatrix4fv(models, static_cast<GLsizei>(n), GL_FALSE, glm::value_ptr(poses[0]));
        glBindVertexArray(casters[i].gpu->vao);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(casters[i].count), casters[i].start, static_cast<GLsizei>(n));
        i += n;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The difference also counts the static batches drawn above.
    g_stats.shadowDrawCalls += g_stats.drawCalls - before;
}

// Sets the uniforms and texture of the lit program, which must be in use. A material without a
// texture gets the shared white one, so the sampler does not keep the previous material's picture.
void Renderer::Impl::bindMaterial(Material& m)
{
    const Color c = m.color();
    glUniform4f(lit.color, c.r, c.g, c.b, c.a);
    const Color e = m.emission();
    glUniform3f(lit.emission, e.r, e.g, e.b);
    glUniform2f(lit.texScale, m.textureScale().x, m.textureScale().y);
    glUniform1f(lit.smoothness, m.smoothness());
    glUniform1i(lit.unlit, m.unlit() ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    Texture* t = m.texture() ? m.texture().get() : Texture::White().get();
    glBindTexture(GL_TEXTURE_2D, t->glId());
}

// Items in order; neighbours with the same material and the same piece of the same mesh go in one
// instanced draw.
void Renderer::Impl::drawItems(const std::vector<Item>& items, Material*& bound)
{
    for (size_t i = 0; i < items.size();)
    {
        const Item& it = items[i];
        size_t n = 1;
        // A group with poses stays alone, since it brings its own list of matrices. Looking at
        // neighbours alone keeps the order of the list, which the see-through items depend on.
        while (!it.poses && i + n < items.size() && n < static_cast<size_t>(kMaxInstances) &&
               items[i + n].material == it.material && items[i + n].gpu == it.gpu &&
               items[i + n].start == it.start && items[i + n].count == it.count)
            ++n;
        if (it.material != bound)
        {
            bindMaterial(*it.material);
            bound = it.material;
        }
        poses.clear();
        normalPoses.clear();
        if (it.poses) // merged moving pieces: their own poses in one draw
            poses = *it.poses;
        else
            for (size_t k = 0; k < n; ++k)
                poses.push_back(items[i + k].model);
        for (const Matrix4& m : poses)
            normalPoses.push_back(glm::transpose(glm::inverse(glm::mat3(m))));
        const GLsizei np = static_cast<GLsizei>(poses.size());
        glUniformMatrix4fv(lit.models, np, GL_FALSE, glm::value_ptr(poses[0]));
        glUniformMatrix3fv(lit.normals, np, GL_FALSE, glm::value_ptr(normalPoses[0]));
        glBindVertexArray(it.gpu->vao);
        // n is 1 for a group although it sends several matrices; its vertices carry the index of
        // their pose.
        Draw(GL_TRIANGLES, static_cast<GLsizei>(it.count), it.start, static_cast<GLsizei>(n));
        if (it.merged) g_stats.staticDrawCalls++;
        i += n;
    }
}

// Draws one camera's picture into fbo: clear or sky, culling into the two lists, then opaque
// items, see-through items and particles. The batches, groups and shadow map must be ready. tw and
// th are the size of the whole target, of which the camera may take a part.
void Renderer::Impl::renderCamera(RenderWorld& world, Camera& cam, Environment& env, const Light* sun,
                                  GLuint fbo, int tw, int th)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Vector4 vr = cam.viewport();
    // The viewport is given in fractions of the target: (0.5, 0, 0.5, 1) on 1280 by 720 gives x
    // 640, width 640 and height 720.
    const int vx = static_cast<int>(vr.x * tw), vy = static_cast<int>(vr.y * th);
    const int vw = std::max(static_cast<int>(vr.z * tw), 1), vh = std::max(static_cast<int>(vr.w * th), 1);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor box keeps one camera's clear inside its own
    // part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const Matrix4 view = cam.viewMatrix();
    const Matrix4 vp = cam.projectionMatrix() * view;
    const Vector3 camPos = cam.transform().position();
    // Night darkens the sky and the fog with the ambient light the game sets.
    const float skyLight = std::clamp(env.ambientIntensity, 0.08f, 1.0f);
    const Vector3 sunDir = sun ? glm::normalize(sun->transform().forward()) : Vector3(0, -1, 0);
    const Vector3 sunColor = sun ? Rgb(sun->color()) * sun->intensity() : Vector3(0.0f);

    switch (cam.clearMode())
    {
    case ClearMode::Sky:
    {
        // Colour is not cleared, as the sky triangle covers the whole viewport. With the depth
        // test off nothing is written to depth either, so the scene draws over it.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(skyProg);
        const Matrix4 inv = glm::inverse(vp);
        glUniformMatrix4fv(glGetUniformLocation(skyProg, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(glGetUniformLocation(skyProg, "uCameraPos"), 1, glm::value_ptr(camPos));
        const Vector3 top = Rgb(env.skyTop) * skyLight, hor = Rgb(env.skyHorizon) * skyLight,
                      gnd = Rgb(env.groundColor) * skyLight;
        glUniform3fv(glGetUniformLocation(skyProg, "uTop"), 1, glm::value_ptr(top));
        glUniform3fv(glGetUniformLocation(skyProg, "uHorizon"), 1, glm::value_ptr(hor));
        glUniform3fv(glGetUniformLocation(skyProg, "uGround"), 1, glm::value_ptr(gnd));
        glUniform3fv(glGetUniformLocation(skyProg, "uSunDir"), 1, glm::value_ptr(sunDir));
        glUniform3fv(glGetUniformLocation(skyProg, "uSunColor"), 1, glm::value_ptr(sunColor));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        g_stats.drawCalls++;
        break;
    }
    case ClearMode::Color:
    {
        const Color c = cam.backgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Keeps the colour already there and resets depth, so this camera's things appear on top of
    // what earlier cameras drew.
    case ClearMode::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }

    // What this camera sees.
    opaque.clear();
    transparent.clear();
    const Frustum fr = Frustum::FromMatrix(vp);
    auto visible = [&](const Bounds& b, int layer)
    {
        // The range check comes first, because a shift by a negative or too large layer is
        // undefined.
        if (layer < 0 || layer >= Camera::kLayers || !(cam.cullingMask() & (1u << layer))) return false;
        const float d = cam.layerCullDistance(layer);
        if (d > 0.0f && b.distanceTo(camPos) > d) return false;
        return fr.intersects(b);
    };
    auto add = [&](GpuMesh* g, uint32_t start, uint32_t count, const Matrix4& m, Material* mat,
                   const Bounds& b, bool merged, const std::vector<Matrix4>* poses = nullptr)
    {
        Item it{g, start, count, m, mat, glm::length(b.center() - camPos), merged, poses};
        (mat->transparent() ? transparent : opaque).push_back(it);
    };
    const Matrix4 identity(1.0f);
    // The three loops below share out the pieces: batches hold the static ones, groups what they
    // took, and the last loop skips both.
    for (auto& b : batches)
        if (visible(b->bounds, b->layer))
            add(b->gpu.get(), 0, b->indexCount, identity, b->material.get(), b->bounds, true);
    for (Group* g : liveGroups)
        if (visible(g->bounds, g->layer))
            add(g->gpu.get(), 0, g->indexCount, identity, g->material.get(), g->bounds, false, &g->poses);
    for (MeshRenderer* r : world.renderers)
    {
        if (r->isStatic() || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        const Bounds b = r->worldBounds();
        if (!visible(b, r->gameObject().layer())) continue;
        g_stats.visibleRenderers++;
        const auto tr = tracks.find(r);
        const bool grouped = tr != tracks.end() && tr->second.grouped;
        const bool glassGrouped = tr != tracks.end() && tr->second.glassGrouped;
        GpuMesh* g = EnsureUploaded(*r->mesh());
        for (int s = 0; s < r->mesh()->submeshCount(); ++s)
        {
            Material* mat = r->materialFor(s).get();
            if (!mat || (mat->transparent() ? glassGrouped : grouped)) continue; // drawn with its group
            const SubMesh sm = r->mesh()->submesh(s);
            add(g, sm.indexStart, sm.indexCount, r->transform().localToWorld(), mat, b, false);
        }
    }
    // By material, then by piece of mesh so that copies lie side by side for one draw, nearest first.
    std::sort(opaque.begin(), opaque.end(),
              [](const Item& a, const Item& b)
              {
                  return std::tie(a.material, a.gpu, a.start, a.count, a.distance) <
                         std::tie(b.material, b.gpu, b.start, b.count, b.distance);
              });
    // Far before near, since blending mixes with what is already in the picture.
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform3fv(lit.cameraPos, 1, glm::value_ptr(camPos));
    glUniform3fv(lit.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(lit.sunColor, 1, glm::value_ptr(sunColor));
    const Vector3 amb = Rgb(env.ambientColor) * env.ambientIntensity;
    const Vector3 ambSky = amb * 0.55f;
    const Vector3 ambGround = (Rgb(env.groundColor) * 0.6f + amb * 0.4f) * env.ambientIntensity * 0.45f;
    glUniform3fv(lit.ambientSky, 1, glm::value_ptr(ambSky));
    glUniform3fv(lit.ambientGround, 1, glm::value_ptr(ambGround));
    glUniform1i(lit.fog, env.fog ? 1 : 0);
    const Vector3 fogColor = Rgb(env.fogColor) * skyLight;
    glUniform3fv(lit.fogColor, 1, glm::value_ptr(fogColor));
    glUniform1f(lit.fogDensity, env.fogDensity);
    glUniform1i(lit.shadows, shadowsOn ? 1 : 0);
    glUniform1f(lit.shadowTexel, 1.0f / kShadowSize);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);

    // The few point lights nearest this camera.
    std::vector<std::pair<float, Light*>> points;
    // Ranked by distance to the edge of a light's reach: one with range 20 at 25 m scores 5 and
    // goes before one with range 2 at 8 m, which scores 6. Inside the reach the score is negative.
    for (Light* l : world.lights)
        if (l->type() == LightType::Point && l->isActiveAndEnabled() && l->intensity() > 0.0f)
            points.emplace_back(glm::length(l->transform().position() - camPos) - l->range(), l);
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int np = std::min<int>(static_cast<int>(points.size()), Light::kMaxPointLights);
    Vector4 pos[Light::kMaxPointLights];
    Vector3 col[Light::kMaxPointLights];
    for (int i = 0; i < np; ++i)
    {
        pos[i] =
            Vector4(points[i].second->transform().position(), std::max(points[i].second->range(), 0.01f));
        col[i] = Rgb(points[i].second->color()) * points[i].second->intensity();
    }
    glUniform1i(lit.pointCount, np);
    if (np > 0)
    {
        glUniform4fv(lit.pointPos, np, glm::value_ptr(pos[0]));
        glUniform3fv(lit.pointColor, np, glm::value_ptr(col[0]));
    }

    // Outward faces appear clockwise on screen: the engine frame is left-handed.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Material* bound = nullptr;
    drawItems(opaque, bound);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so an opaque target stays opaque: at 0.5 over 1 it gives 0.5 +
    // 0.5 = 1, where the colour's factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things are tested against depth but do not write it, so they do not hide others
    // drawn after them.
    glDepthMask(GL_FALSE);
    drawItems(transparent, bound);
    drawParticles(world, cam, vp, env);
    // Switched on again because a later depth clear, by the next camera or pass, would otherwise
    // do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Turns the live particles into camera-facing quads and draws them in at most two calls, covering
// ones before glowing ones, because the two need different blending. It relies on renderCamera for
// the depth state and for blending being on.
void Renderer::Impl::drawParticles(RenderWorld& world, const Camera& cam, const Matrix4& vp, Environment& env)
{
    const Vector3 right = cam.transform().right(), up = cam.transform().up();
    const Vector3 camPos = cam.transform().position();
    const Frustum fr = Frustum::FromMatrix(vp);
    glUseProgram(particleProg);
    glUniformMatrix4fv(glGetUniformLocation(particleProg, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(glGetUniformLocation(particleProg, "uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform1i(glGetUniformLocation(particleProg, "uFog"), env.fog ? 1 : 0);
    const Vector3 fogColor = Rgb(env.fogColor) * std::clamp(env.ambientIntensity, 0.08f, 1.0f);
    glUniform3fv(glGetUniformLocation(particleProg, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform1f(glGetUniformLocation(particleProg, "uFogDensity"), env.fogDensity);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    for (int additive = 0; additive < 2; ++additive)
    {
        particleVerts.clear();
        for (ParticleSystem* ps : world.particleSystems)
        {
            if (!ps->isActiveAndEnabled() || ps->additive != (additive == 1) || ps->particles().empty())
                continue;
            // The clamp keeps the shift defined, so a layer below 0 is tested as 0 and one above
            // 31 as 31.
            if (!(cam.cullingMask() & (1u << std::clamp(ps->gameObject().layer(), 0, 31)))) continue;
            Bounds b{ps->particles()[0].position, ps->particles()[0].position};
            for (const Particle& p : ps->particles())
                b.encapsulate(p.position);
            // The box holds centres; a corner lies at most about 0.71 of the larger size away, so
            // the full size is a sufficient margin.
            const float pad = std::max(ps->startSize, ps->endSize);
            b.min -= Vector3(pad);
            b.max += Vector3(pad);
            if (!fr.intersects(b)) continue;
            for (const Particle& p : ps->particles())
            {
                // Age as a share of life: growing from 0.3 to 0.6 m, a particle at half life is
                // 0.45 m wide, so h is 0.225 m from the centre to an edge.
                const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                const float h = (ps->startSize + (ps->endSize - ps->startSize) * t) * 0.5f;
                const Color c = ps->startColor + (ps->endColor - ps->startColor) * t;
                const Vector3 rx = right * h, uy = up * h;
                particleVerts.push_back({p.position - rx - uy, {0, 0, 1}, c, {0, 0}});
                particleVerts.push_back({p.position + rx - uy, {0, 0, 1}, c, {1, 0}});
                particleVerts.push_back({p.position + rx + uy, {0, 0, 1}, c, {1, 1}});
                particleVerts.push_back({p.position - rx + uy, {0, 0, 1}, c, {0, 1}});
            }
        }
        if (particleVerts.empty()) continue;
        const size_t quads = particleVerts.size() / 4;
        g_stats.particles += static_cast<int>(quads);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts.size() * sizeof(Vertex)),
                     particleVerts.data(), GL_STREAM_DRAW);
        // The index pattern does not depend on positions, so it is written again only when more
        // room is needed, at least doubling: after 1000 quads with 6000 indices, 1001 quads make
        // 12000.
        if (quads * 6 > particleIndexCapacity)
        {
            particleIndexCapacity = std::max(quads * 6, particleIndexCapacity * 2);
            std::vector<uint32_t> idx(particleIndexCapacity);
            for (size_t q = 0; q < particleIndexCapacity / 6; ++q)
            {
                const uint32_t v = static_cast<uint32_t>(q * 4);
                const uint32_t six[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
                std::copy(six, six + 6, idx.begin() + static_cast<long>(q * 6));
            }
            // particleVao is bound here and holds the index buffer's binding, so no bind of
            // particleIbo is needed.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                         idx.data(), GL_STATIC_DRAW);
        }
        glUniform1i(glGetUniformLocation(particleProg, "uAdditive"), additive);
        // Adding to the picture only brightens it, so the order of glowing particles does not
        // matter.
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), 0);
    }
    glBindVertexArray(0);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

int Renderer::addOverlay(Overlay overlay)
{
    Overlays().push_back({g_nextOverlay, std::move(overlay)});
    return g_nextOverlay++;
}

void Renderer::removeOverlay(int id)
{
    std::erase_if(Overlays(), [id](const OverlayEntry& e) { return e.id == id; });
}

const FrameStats& Renderer::lastFrame()
{
    return g_last;
}

void Renderer::countDrawCall(int triangles)
{
    g_stats.drawCalls++;
    g_stats.triangles += triangles;
}

namespace
{
// Set while render runs and null at other times, so callbacks can ask which scene is being drawn.
engine::Scene* g_drawing = nullptr;
}

engine::Scene* Renderer::drawingScene()
{
    return g_drawing;
}

// Draws one frame of a scene on the window's framebuffer of w by h pixels. The order matters:
// merging, shadow map, cameras, post-processing, overlays, and the screenshots last, when the
// picture is complete.
void Renderer::render(engine::Scene& scene, int w, int h)
{
    g_drawing = &scene;
    g_stats = FrameStats{};
    // A minimised window can report 0; one pixel keeps viewports and texture sizes valid.
    w = std::max(w, 1);
    h = std::max(h, 1);
    Impl& I = *impl_;
    RenderWorld& world = *RenderWorld::of(scene);
    Environment& env = Environment::of(scene);
    // The static pass goes first, since a material it marks lively is then left out of the groups'
    // looks in the same frame.
    I.rebuildBatches(world);
    I.groupStillPieces(world);
    g_stats.staticBatches = static_cast<int>(I.batches.size());

    std::vector<Camera*> cams;
    for (Camera* c : world.cameras)
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Lower depth draws first and so lies underneath; the stable sort leaves cameras of equal
    // depth in the order they have in the world's list.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    const Light* sun = nullptr;
    for (Light* l : world.lights)
        if (l->type() == LightType::Directional && l->isActiveAndEnabled())
        {
            sun = l;
            break;
        }
    Camera* screenCam = nullptr;
    // Takes the first camera without a target, but a later one tagged MainCamera replaces it; of
    // several tagged ones the last in depth order wins.
    for (Camera* c : cams)
        if (!c->target() && (!screenCam || c->gameObject().compareTag("MainCamera"))) screenCam = c;

    // Post-processing needs a camera that draws to the screen; frames made up of render targets
    // alone go without it.
    PostProcess* post = screenCam && Quality::postProcess() ? PostProcess::activeIn(scene) : nullptr;

    I.shadowsOn = false;
    if (sun && sun->shadows() && Quality::shadows() && (screenCam || !cams.empty()))
    {
        // There is one shadow map, fitted to the screen camera or else to the first one; the
        // remaining cameras read the same map.
        I.renderShadows(world, *sun, screenCam ? *screenCam : *cams.front());
        I.shadowsOn = true;
    }

    if (post) I.ensureSceneTarget(w, h);
    // The off-screen picture keeps last frame's contents, so it is cleared here too, for the parts
    // that no camera's viewport covers.
    if (!screenCam || post)
    {
        // Nothing drawn on the screen by a camera (menus): start from a dark page for the UI.
        glBindFramebuffer(GL_FRAMEBUFFER, post ? I.sceneFbo : 0);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cams)
    {
        if (std::shared_ptr<RenderTexture> rt = c->target())
        {
            if (!rt->bind()) continue;
            I.renderCamera(world, *c, env, sun, rt->framebuffer(), rt->width(), rt->height());
        }
        else
            I.renderCamera(world, *c, env, sun, post ? I.sceneFbo : 0, w, h);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (post)
    {
        glUseProgram(I.postProg);
        glUniform1f(glGetUniformLocation(I.postProg, "uExposure"), post->exposure);
        glUniform1f(glGetUniformLocation(I.postProg, "uContrast"), post->contrast);
        glUniform1f(glGetUniformLocation(I.postProg, "uSaturation"), post->saturation);
        glUniform3f(glGetUniformLocation(I.postProg, "uTint"), post->tint.r, post->tint.g, post->tint.b);
        glUniform1f(glGetUniformLocation(I.postProg, "uVignette"), std::clamp(post->vignette, 0.0f, 1.0f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, I.sceneColor);
        glBindVertexArray(I.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        g_stats.drawCalls++;
    }

    // The UI and any other overlay, on the finished picture.
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    // A copy, so an overlay that adds or removes overlays while it draws does not upset this loop;
    // the change shows from the next frame.
    const auto overlays = Overlays();
    for (const OverlayEntry& o : overlays)
    {
        // Set again for each overlay, since the one before may have bound a target of its own.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        o.draw(w, h);
    }
    g_last = g_stats;
    g_drawing = nullptr;
    WritePendingScreenshots();
}

} // namespace render
