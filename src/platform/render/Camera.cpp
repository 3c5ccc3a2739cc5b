/*
 * Turns a camera's settings and transform into matrices, frustum planes and visibility answers,
 * and lists the cameras in use. View and projection multiply into one clip matrix, from which the
 * frustum's planes are cut. Visibility questions go through CameraView, which tries layer mask,
 * layer distance and planes in turn. Awake enters a camera in its scene's RenderWorld list and
 * OnDestroy takes it out; allCameras reads the active scene's list.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render
{

using engine::Vector4;

RenderWorld* RenderWorld::active()
{
    engine::Scene* s = engine::Application::activeScene();
    return s ? s->findSystem<RenderWorld>() : nullptr;
}

Frustum Frustum::FromMatrix(const Matrix4& m)
{
    // Rows of the clip matrix combined (Gribb and Hartmann); OpenGL clip depth runs -w..w.
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // A point is inside when -w <= x <= w, so r3 + r0 and r3 - r0 must both be >= 0; y and z give
    // the other four planes.
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vector4& p : f.planes)
        p /= glm::length(Vector3(p));
    return f;
}

bool Frustum::intersects(const Bounds& b) const
{
    const Vector3 c = b.center(), e = b.extents();
    for (const Vector4& p : planes)
    {
        const Vector3 n(p);
        // The box's reach along the normal: extents (1, 2, 3) against normal (0, 0, 1) give 3, so
        // a centre 2 behind the plane passes and one 4 behind fails.
        const float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
        if (glm::dot(n, c) + p.w < -r) return false;
    }
    // True can be too generous: a box outside near a corner of the frustum may lie wholly behind
    // no single plane.
    return true;
}

engine::Vector2 ScreenSize()
{
    if (Window* w = Window::current())
        return {std::max(w->drawableWidth(), 1), std::max(w->drawableHeight(), 1)};
    const engine::AppConfig& c = engine::Application::config();
    if (c.screenWidth > 0 && c.screenHeight > 0) return {c.screenWidth, c.screenHeight};
    return {1920.0f, 1080.0f};
}

float Camera::layerCullDistance(int layer) const
{
    return layer >= 0 && layer < kLayers ? cull_[layer] : 0.0f;
}

void Camera::setLayerCullDistance(int layer, float distance)
{
    if (layer >= 0 && layer < kLayers) cull_[layer] = std::max(distance, 0.0f);
}

float Camera::aspect() const
{
    engine::Vector2 size = target_ ? engine::Vector2(target_->width(), target_->height()) : ScreenSize();
    // Half the width of a 1920×1080 target gives 960 / 1080, about 0.89.
    size *= engine::Vector2(viewport_.z, viewport_.w);
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

Matrix4 Camera::viewMatrix() const
{
    // The engine looks along +z with x right; OpenGL's eye looks along -z. Mirroring z here is
    // the one place the two frames meet.
    const Matrix4 pose = engine::TRS(transform().position(), transform().rotation(), Vector3(1.0f));
    // The mirror applies after the inverse pose, so a point 5 ahead goes from z = 5 to z = -5. The
    // pose takes scale 1, so the object's own scale can't stretch the view.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const
{
    const float a = aspect();
    const float n = std::max(near_, 1e-4f), f = std::max(far_, n + 1e-3f);
    if (projection_ == Projection::Orthographic)
        return glm::ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, n, f);
    return glm::perspective(glm::radians(std::clamp(fov_, 1.0f, 179.0f)), a, n, f);
}

Vector3 Camera::worldToViewportPoint(const Vector3& p) const
{
    const Vector4 clip = viewProjection() * Vector4(p, 1.0f);
    // Keeps the divisions finite for a point level with the eye. Behind a perspective camera w is
    // negative and x, y come out mirrored, so check that z is positive first.
    const float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const float ahead = glm::dot(p - transform().position(), transform().forward());
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, ahead};
}

bool Camera::isVisible(const Bounds& b, int layer) const
{
    return CameraView(*this).sees(b, layer);
}

// Position and frustum are copied, but mask and layer distances are read through the pointer, so
// the camera must outlive the view.
CameraView::CameraView(const Camera& c)
    : camera(&c), position(c.transform().position()), frustum(c.frustum()),
      halfView(c.projection() == Projection::Orthographic
                   ? std::max(c.orthographicSize(), 1e-4f)
                   : std::tan(glm::radians(std::clamp(c.fieldOfView(), 1.0f, 179.0f)) * 0.5f))
{
}

bool CameraView::sees(const Bounds& b, int layer) const
{
    // The range test must precede the shift, which is undefined for a negative layer or one of 32
    // and up.
    if (layer < 0 || layer >= Camera::kLayers || !(camera->cullingMask() & (1u << layer))) return false;
    const float d = camera->layerCullDistance(layer);
    if (d > 0.0f && b.distanceTo(position) > d) return false;
    return frustum.intersects(b);
}

float CameraView::heightOnScreen(float height, const Vector3& at) const
{
    if (camera->projection() == Projection::Orthographic) return height / (2.0f * halfView);
    // At 60 degrees halfView is about 0.577, so 2 m seen from 10 m fills 2 / (2 * 10 * 0.577),
    // about 0.17 of the height.
    return height / (2.0f * std::max(glm::length(at - position), 1e-3f) * halfView);
}

bool Camera::isVisible(const MeshRenderer& r) const
{
    if (!r.isActiveAndEnabled() || !r.mesh()) return false;
    return isVisible(r.worldBounds(), r.gameObject().layer());
}

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out;
    if (RenderWorld* w = RenderWorld::active())
        for (Camera* c : w->cameras)
            if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep their list order and main's fallback doesn't waver
    // between them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* Camera::main()
{
    const std::vector<Camera*> all = allCameras();
    for (Camera* c : all)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

void Camera::Awake()
{
    RenderWorld::of(scene())->cameras.push_back(this);
    registered_ = true;
}

void Camera::OnDestroy()
{
    if (registered_) RenderWorld::remove(RenderWorld::of(scene())->cameras, this);
    registered_ = false;
}

bool isVisibleToAnyCamera(const MeshRenderer& r)
{
    if (!r.isActiveAndEnabled() || !r.mesh()) return false;
    const Bounds b = r.worldBounds();
    const int layer = r.gameObject().layer();
    for (Camera* c : Camera::allCameras())
        if (c->isVisible(b, layer)) return true;
    return false;
}

} // namespace render
