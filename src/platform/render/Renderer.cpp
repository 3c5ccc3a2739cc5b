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
FrameStats g_stats;
FrameStats g_last;

// Static pieces are merged per material, layer and square of this many metres: small enough to
// leave most of the town out of view, large enough that a whole town is a few dozen draws.
constexpr float kBatchCell = 400.0f;
constexpr int kShadowSize = 2048;
constexpr float kShadowRadius = 70.0f; // metres around the view that the sun's shadows cover
constexpr int kMaxInstances = shaders::kMaxInstances;
// A moving thing's pieces that have kept their place on it this many frames are drawn merged (a
// car's panels, seats and lamps ride along as one); wheels and limbs, never still, stay apart.
constexpr int kStillFrames = 4;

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
    glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)), instances);
    g_stats.drawCalls++;
    g_stats.triangles += count / 3 * instances;
}

// A caster this small for its distance from the camera throws a shadow of a few pixels at most:
// a coin, a can or a bollard across the square. Leaving it out of the sun's pass is not seen.
constexpr float kShadowSizeForDistance = 0.012f;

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

} // namespace

GpuMesh::~GpuMesh()
{
    if (!ContextAlive(context)) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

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
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    size_t particleIndexCapacity = 0;

    struct Batch
    {
        std::shared_ptr<Material> material;
        std::unique_ptr<Mesh> mesh;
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
        int still = 0;
        unsigned long long epoch = 0; // counts the pose changes, so a piece that settles elsewhere re-merges
        unsigned long long seen = 0;
        engine::Transform* root = nullptr;
        bool grouped = false;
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
    unsigned long long renderFrame = 0;
    // The still pieces of one root, one material and layer, merged in the root's space.
    struct Group
    {
        engine::Transform* root = nullptr;
        std::shared_ptr<Material> material;
        int layer = 0;
        bool castShadows = true;
        std::vector<std::tuple<MeshRenderer*, int, unsigned long long>> members; // renderer, submesh, epoch
        std::unique_ptr<Mesh> mesh;
        Bounds localBounds;
        uint32_t indexCount = 0;
        Matrix4 model{1.0f};
        Bounds bounds; // in the world, this frame
        unsigned long long seen = 0;
    };
    std::map<std::tuple<engine::Transform*, Material*, int, bool, int, int>, Group> groups;
    std::vector<Group*> liveGroups; // of this frame

    struct Item
    {
        GpuMesh* gpu;
        uint32_t start, count;
        Matrix4 model;
        Material* material;
        float distance;
        bool merged;
    };
    std::vector<Item> opaque, transparent;
    struct Caster
    {
        GpuMesh* gpu;
        uint32_t start, count;
        Matrix4 model;
    };
    std::vector<Caster> casters;
    std::vector<Matrix4> poses;
    std::vector<glm::mat3> normalPoses;
    std::vector<Vertex> particleVerts;

    bool shadowsOn = false;
    Matrix4 shadowMatrix{1.0f};
    Matrix4 lightViewProj{1.0f};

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
    for (MeshRenderer* r : world.renderers)
    {
        if (!r->isStatic() || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        const Mesh& mesh = *r->mesh();
        merged.push_back({r, r->transform().version(), mesh.version()});
        const Matrix4& m = r->transform().localToWorld();
        const Vector3 c = mesh.bounds().transformed(m).center();
        const int cx = static_cast<int>(std::floor(c.x / kBatchCell));
        const int cz = static_cast<int>(std::floor(c.z / kBatchCell));
        for (int s = 0; s < mesh.submeshCount(); ++s)
        {
            const std::shared_ptr<Material> mat = r->materialFor(s);
            if (!mat) continue;
            const auto key = std::make_tuple(mat.get(), r->gameObject().layer(), r->castShadows(), cx, cz);
            Batch*& b = byKey[key];
            if (!b)
            {
                batches.push_back(std::make_unique<Batch>());
                b = batches.back().get();
                b->material = mat;
                b->mesh = std::make_unique<Mesh>();
                b->layer = r->gameObject().layer();
                b->castShadows = r->castShadows();
            }
            // glass lets the sun through
            Mesh* caster =
                r->castShadows() && mat->color().a >= 0.5f ? shadowBatch(cx, cz).mesh.get() : nullptr;
            if (mesh.submeshCount() == 1)
            {
                b->mesh->append(mesh, m);
                if (caster) caster->append(mesh, m);
                continue;
            }
            // Only this submesh's triangles, moved to the world.
            const SubMesh sm = mesh.submesh(s);
            Mesh part;
            part.vertices = mesh.vertices;
            part.indices.assign(mesh.indices.begin() + sm.indexStart,
                                mesh.indices.begin() + sm.indexStart + sm.indexCount);
            b->mesh->append(part, m);
            if (caster) caster->append(part, m);
        }
    }
    for (auto* list : {&batches, &shadowBatches})
        for (auto& b : *list)
        {
            b->bounds = b->mesh->bounds();
            EnsureUploaded(*b->mesh);
            b->indexCount = static_cast<uint32_t>(b->mesh->indices.size());
            // The GPU holds the geometry now; a rebuild reads it again from the renderers.
            b->mesh->vertices = {};
            b->mesh->indices = {};
        }
    std::erase_if(shadowBatches, [](const std::unique_ptr<Batch>& b) { return b->indexCount == 0; });
}

bool Renderer::Impl::localStill(engine::Transform& t)
{
    Pose& p = poses_[&t];
    if (p.seen == renderFrame) return p.still >= kStillFrames;
    const bool same = p.seen + 1 == renderFrame && p.position == t.localPosition() &&
                      p.rotation == t.localRotation() && p.scale == t.localScale();
    p.still = same ? std::min(p.still + 1, kStillFrames) : 0;
    p.position = t.localPosition();
    p.rotation = t.localRotation();
    p.scale = t.localScale();
    p.seen = renderFrame;
    return p.still >= kStillFrames;
}

void Renderer::Impl::groupStillPieces(RenderWorld& world)
{
    ++renderFrame;
    std::map<std::tuple<engine::Transform*, Material*, int, bool, int, int>,
             std::vector<std::tuple<MeshRenderer*, int, unsigned long long>>>
        wanted;
    for (MeshRenderer* r : world.renderers)
    {
        if (r->isStatic() || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        // Up from the piece while each pose on the way keeps still: the piece rides on what it stops
        // at (a car's body, the car, the town), at the product of those local poses.
        engine::Transform* root = &r->transform();
        Matrix4 rel(1.0f);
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
            ++t.epoch;
        }
        t.seen = renderFrame;
        t.grouped = false;
        if (t.still < 1) continue; // the poses on the way have kept still already
        const Vector3 c = r->mesh()->bounds().transformed(rel).center();
        const int cx = static_cast<int>(std::floor(c.x / kBatchCell));
        const int cz = static_cast<int>(std::floor(c.z / kBatchCell));
        for (int s = 0; s < r->mesh()->submeshCount(); ++s)
        {
            Material* mat = r->materialFor(s).get();
            if (!mat || mat->transparent()) continue; // see-through pieces keep their own far-to-near order
            wanted[{root, mat, r->gameObject().layer(), r->castShadows(), cx, cz}].emplace_back(r, s,
                                                                                                t.epoch);
        }
    }
    std::erase_if(tracks, [&](const auto& e) { return e.second.seen != renderFrame; }); // gone renderers
    std::erase_if(poses_, [&](const auto& e) { return e.second.seen != renderFrame; });

    liveGroups.clear();
    for (auto& [key, members] : wanted)
    {
        if (members.size() < 2) continue; // one piece alone draws as well on its own
        Group& g = groups[key];
        g.seen = renderFrame;
        if (g.members != members || !g.mesh || !g.mesh->gpu() || !ContextAlive(g.mesh->gpu()->context))
        {
            g.root = std::get<0>(key);
            g.material = std::get<0>(members.front())->materialFor(std::get<1>(members.front()));
            g.layer = std::get<2>(key);
            g.castShadows = std::get<3>(key);
            g.members = members;
            g.mesh = std::make_unique<Mesh>();
            for (const auto& [r, s, epoch] : members)
            {
                const Mesh& mesh = *r->mesh();
                const Matrix4& rel = tracks[r].rel;
                if (mesh.submeshCount() == 1)
                {
                    g.mesh->append(mesh, rel);
                    continue;
                }
                const SubMesh sm = mesh.submesh(s);
                Mesh part;
                part.vertices = mesh.vertices;
                part.indices.assign(mesh.indices.begin() + sm.indexStart,
                                    mesh.indices.begin() + sm.indexStart + sm.indexCount);
                g.mesh->append(part, rel);
            }
            g.localBounds = g.mesh->bounds();
            g.indexCount = static_cast<uint32_t>(g.mesh->indices.size());
            if (!EnsureUploaded(*g.mesh)) continue;
            g.mesh->vertices = {};
            g.mesh->indices = {};
        }
        for (const auto& m : members)
            tracks[std::get<0>(m)].grouped = true;
        g.model = g.root->localToWorld();
        g.bounds = g.localBounds.transformed(g.model);
        liveGroups.push_back(&g);
    }
    std::erase_if(groups, [&](const auto& e) { return e.second.seen != renderFrame; });
}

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

void Renderer::Impl::renderShadows(RenderWorld& world, const Light& sun, const Camera& view)
{
    const Vector3 dir = glm::normalize(sun.transform().forward());
    const Vector3 camPos = view.transform().position();
    const float radius = std::min(kShadowRadius, view.farClip());
    const Vector3 centre = camPos + view.transform().forward() * radius * 0.6f;
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float depth = 400.0f;
    const Matrix4 lightView = glm::lookAt(centre - dir * depth * 0.5f, centre, up);
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, depth);
    // Snap to whole texels so shadow edges hold still while the camera moves.
    Vector4 origin = proj * lightView * Vector4(0, 0, 0, 1);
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
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProg);
    const GLint models = glGetUniformLocation(shadowProg, "uModels");
    glUniformMatrix4fv(glGetUniformLocation(shadowProg, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    const Matrix4 identity(1.0f);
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
        casters.push_back({g->mesh->gpu(), 0, g->indexCount, g->model});
    }
    for (MeshRenderer* r : world.renderers)
    {
        if (r->isStatic() || !r->castShadows() || !r->isActiveAndEnabled() || !r->mesh()) continue;
        const auto tr = tracks.find(r);
        if (tr != tracks.end() && tr->second.grouped)
        {
            // its still pieces are in a group; only the see-through ones would be left, and glass casts
            // nothing
            bool opaqueLeft = false;
            for (int s = 0; s < r->mesh()->submeshCount() && !opaqueLeft; ++s)
            {
                const auto mat = r->materialFor(s);
                opaqueLeft = mat && mat->transparent() && mat->color().a >= 0.5f;
            }
            if (!opaqueLeft) continue;
        }
        const Bounds wb = r->worldBounds();
        const float distance = wb.distanceTo(camPos);
        const int layer = r->gameObject().layer();
        const float layerFar = layer >= 0 && layer < Camera::kLayers ? view.layerCullDistance(layer) : 0.0f;
        if (layerFar > 0.0f && distance > layerFar) continue;
        if (glm::length(wb.max - wb.min) * 0.5f < distance * kShadowSizeForDistance) continue;
        if (!fr.intersects(wb)) continue;
        GpuMesh* g = EnsureUploaded(*r->mesh());
        const Matrix4& m = r->transform().localToWorld();
        // Neighbouring opaque submeshes are one range of indices: one draw for the lot.
        bool open = false;
        for (int s = 0; s < r->mesh()->submeshCount(); ++s)
        {
            const auto mat = r->materialFor(s);
            if (mat && mat->color().a < 0.5f) // glass lets the sun through
            {
                open = false;
                continue;
            }
            const SubMesh sm = r->mesh()->submesh(s);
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
    g_stats.shadowDrawCalls += g_stats.drawCalls - before;
}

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
        while (i + n < items.size() && n < static_cast<size_t>(kMaxInstances) &&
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
        for (size_t k = 0; k < n; ++k)
        {
            poses.push_back(items[i + k].model);
            normalPoses.push_back(glm::transpose(glm::inverse(glm::mat3(items[i + k].model))));
        }
        glUniformMatrix4fv(lit.models, static_cast<GLsizei>(n), GL_FALSE, glm::value_ptr(poses[0]));
        glUniformMatrix3fv(lit.normals, static_cast<GLsizei>(n), GL_FALSE, glm::value_ptr(normalPoses[0]));
        glBindVertexArray(it.gpu->vao);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(it.count), it.start, static_cast<GLsizei>(n));
        if (it.merged) g_stats.staticDrawCalls++;
        i += n;
    }
}

void Renderer::Impl::renderCamera(RenderWorld& world, Camera& cam, Environment& env, const Light* sun,
                                  GLuint fbo, int tw, int th)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Vector4 vr = cam.viewport();
    const int vx = static_cast<int>(vr.x * tw), vy = static_cast<int>(vr.y * th);
    const int vw = std::max(static_cast<int>(vr.z * tw), 1), vh = std::max(static_cast<int>(vr.w * th), 1);
    glViewport(vx, vy, vw, vh);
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
        if (layer < 0 || layer >= Camera::kLayers || !(cam.cullingMask() & (1u << layer))) return false;
        const float d = cam.layerCullDistance(layer);
        if (d > 0.0f && b.distanceTo(camPos) > d) return false;
        return fr.intersects(b);
    };
    auto add = [&](GpuMesh* g, uint32_t start, uint32_t count, const Matrix4& m, Material* mat,
                   const Bounds& b, bool merged)
    {
        Item it{g, start, count, m, mat, glm::length(b.center() - camPos), merged};
        (mat->transparent() ? transparent : opaque).push_back(it);
    };
    const Matrix4 identity(1.0f);
    for (auto& b : batches)
        if (visible(b->bounds, b->layer))
            add(b->mesh->gpu(), 0, b->indexCount, identity, b->material.get(), b->bounds, true);
    for (Group* g : liveGroups)
        if (visible(g->bounds, g->layer))
            add(g->mesh->gpu(), 0, g->indexCount, g->model, g->material.get(), g->bounds, false);
    for (MeshRenderer* r : world.renderers)
    {
        if (r->isStatic() || !r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        const Bounds b = r->worldBounds();
        if (!visible(b, r->gameObject().layer())) continue;
        g_stats.visibleRenderers++;
        const auto tr = tracks.find(r);
        const bool grouped = tr != tracks.end() && tr->second.grouped;
        GpuMesh* g = EnsureUploaded(*r->mesh());
        for (int s = 0; s < r->mesh()->submeshCount(); ++s)
        {
            Material* mat = r->materialFor(s).get();
            if (!mat || (grouped && !mat->transparent())) continue; // drawn with its group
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(transparent, bound);
    drawParticles(world, cam, vp, env);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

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
            if (!(cam.cullingMask() & (1u << std::clamp(ps->gameObject().layer(), 0, 31)))) continue;
            Bounds b{ps->particles()[0].position, ps->particles()[0].position};
            for (const Particle& p : ps->particles())
                b.encapsulate(p.position);
            const float pad = std::max(ps->startSize, ps->endSize);
            b.min -= Vector3(pad);
            b.max += Vector3(pad);
            if (!fr.intersects(b)) continue;
            for (const Particle& p : ps->particles())
            {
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
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                         idx.data(), GL_STATIC_DRAW);
        }
        glUniform1i(glGetUniformLocation(particleProg, "uAdditive"), additive);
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
engine::Scene* g_drawing = nullptr;
}

engine::Scene* Renderer::drawingScene()
{
    return g_drawing;
}

void Renderer::render(engine::Scene& scene, int w, int h)
{
    g_drawing = &scene;
    g_stats = FrameStats{};
    w = std::max(w, 1);
    h = std::max(h, 1);
    Impl& I = *impl_;
    RenderWorld& world = *RenderWorld::of(scene);
    Environment& env = Environment::of(scene);
    I.rebuildBatches(world);
    I.groupStillPieces(world);
    g_stats.staticBatches = static_cast<int>(I.batches.size());

    std::vector<Camera*> cams;
    for (Camera* c : world.cameras)
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    const Light* sun = nullptr;
    for (Light* l : world.lights)
        if (l->type() == LightType::Directional && l->isActiveAndEnabled())
        {
            sun = l;
            break;
        }
    Camera* screenCam = nullptr;
    for (Camera* c : cams)
        if (!c->target() && (!screenCam || c->gameObject().compareTag("MainCamera"))) screenCam = c;

    PostProcess* post = screenCam && Quality::postProcess() ? PostProcess::activeIn(scene) : nullptr;

    I.shadowsOn = false;
    if (sun && sun->shadows() && Quality::shadows() && (screenCam || !cams.empty()))
    {
        I.renderShadows(world, *sun, screenCam ? *screenCam : *cams.front());
        I.shadowsOn = true;
    }

    if (post) I.ensureSceneTarget(w, h);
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
    const auto overlays = Overlays();
    for (const OverlayEntry& o : overlays)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        o.draw(w, h);
    }
    g_last = g_stats;
    g_drawing = nullptr;
    WritePendingScreenshots();
}

} // namespace render
