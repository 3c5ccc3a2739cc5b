// A view of the scene: perspective or orthographic, drawn in depth order onto the screen or into
// a render texture, with a far distance per layer (0 means the far plane). The engine's frame
// (y up, x right, z forward) becomes OpenGL's here and only here.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace render
{

class MeshRenderer;

enum class Projection
{
    Perspective,
    Orthographic
};

enum class ClearMode
{
    Sky,   // the environment's sky gradient
    Color, // the camera's background colour
    Depth, // keep the picture below (a camera drawn over another)
    Nothing
};

// Six planes, each as (normal, distance) with the inside where dot(n, p) + d >= 0.
struct Frustum
{
    std::array<engine::Vector4, 6> planes;
    static Frustum FromMatrix(const Matrix4& viewProjection);
    bool intersects(const Bounds& b) const;
};

class Camera : public engine::Component
{
public:
    static constexpr int kLayers = 32;

    Projection projection() const { return projection_; }
    void setProjection(Projection p) { projection_ = p; }
    float fieldOfView() const { return fov_; }
    void setFieldOfView(float degrees) { fov_ = degrees; } // vertical
    float orthographicSize() const { return orthoSize_; }
    void setOrthographicSize(float halfHeight) { orthoSize_ = halfHeight; }
    float nearClip() const { return near_; }
    void setNearClip(float d) { near_ = d; }
    float farClip() const { return far_; }
    void setFarClip(float d) { far_ = d; }
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; } // lower draws first
    ClearMode clearMode() const { return clear_; }
    void setClearMode(ClearMode m) { clear_ = m; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c) { background_ = c; }
    std::shared_ptr<RenderTexture> target() const { return target_; }
    void setTarget(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); } // null: the screen
    uint32_t cullingMask() const { return mask_; }
    void setCullingMask(uint32_t layers) { mask_ = layers; } // bit per layer drawn
    float layerCullDistance(int layer) const;
    void setLayerCullDistance(int layer, float distance); // 0: the far plane
    void setLayerCullDistances(const std::array<float, kLayers>& d) { cull_ = d; }
    // Part of the target drawn on, as fractions (x, y from the bottom left, width, height).
    engine::Vector4 viewport() const { return viewport_; }
    void setViewport(const engine::Vector4& rect) { viewport_ = rect; }

    float aspect() const; // of its target: the render texture, the window, or the headless screen
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjection()); }
    Vector3 worldToViewportPoint(const Vector3& p) const; // x, y in 0..1 from the bottom left, z metres ahead
    bool isVisible(const Bounds& worldBounds, int layer) const; // frustum, mask and cull distance
    bool isVisible(const MeshRenderer& r) const;

    static Camera* main(); // the enabled camera tagged "MainCamera", else the first enabled one
    static std::vector<Camera*> allCameras(); // enabled cameras of the active scene in depth order

    void Awake() override;
    void OnDestroy() override;

private:
    Projection projection_ = Projection::Perspective;
    float fov_ = 60.0f;
    float orthoSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    ClearMode clear_ = ClearMode::Sky;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<RenderTexture> target_;
    uint32_t mask_ = 0xffffffffu;
    std::array<float, kLayers> cull_{};
    engine::Vector4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    bool registered_ = false;
};

bool isVisibleToAnyCamera(const MeshRenderer& renderer); // headless too

// One camera's view held still for a pass over many objects, so its frustum is worked out once.
struct CameraView
{
    explicit CameraView(const Camera& c);
    bool sees(const Bounds& worldBounds, int layer) const; // as Camera::isVisible
    // The share of the picture's height that something this tall standing at that point fills.
    float heightOnScreen(float height, const Vector3& at) const;

    const Camera* camera;
    Vector3 position;
    Frustum frustum;
    float halfView; // orthographic: half the height in metres; perspective: tan of half the angle
};

// The size of the picture cameras draw on: the window's drawable, else --screen, else 1920×1080.
engine::Vector2 ScreenSize();

} // namespace render
