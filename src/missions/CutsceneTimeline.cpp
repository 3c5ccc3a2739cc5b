#include "missions/CutsceneTimeline.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
anim::Animator* AnimatorOf(const engine::Ref<engine::GameObject>& o)
{
    return o ? o->getComponent<anim::Animator>() : nullptr;
}

float Ease(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void Face(engine::GameObject& o, float yaw)
{
    o.transform().setRotation(engine::Euler(0.0f, yaw, 0.0f));
}
} // namespace

void CutsceneTimeline::OnEnable()
{
    time_ = 0.0f;
    next_ = 0;
    moves_.clear();
    // every actor back on its first mark, standing still, with what the events set put back
    for (const Actor& a : actors)
    {
        engine::GameObject* o = a.object.get();
        if (!o) continue;
        o->setActive(a.visible);
        o->transform().setPosition(a.position);
        Face(*o, a.yaw);
    }
    for (const Event& e : events)
        if (e.actor >= 0 && e.actor < static_cast<int>(actors.size()))
            if (anim::Animator* anim = AnimatorOf(actors[e.actor].object))
            {
                if (e.kind == Kind::Bool) anim->SetBool(e.name, false);
                if (e.kind == Kind::Float) anim->SetFloat(e.name, 0.0f);
                if (e.kind == Kind::Walk) anim->SetFloat("Forward", 0.0f);
            }
    hidden_.clear();
    if (engine::GameObject* player = hiddenPlayer.get())
        for (render::MeshRenderer* r : player->getComponentsInChildren<render::MeshRenderer>(true))
            if (r->enabled())
            {
                r->setEnabled(false);
                hidden_.emplace_back(r);
            }
    Advance(0.0f); // the first moment's events and shot are in place before the first picture
    ApplyShot();
}

void CutsceneTimeline::OnDisable()
{
    // switched off before its own hide (skipped, or another cutscene took over): its subtitle goes
    // with it rather than hang over the game
    if (engine::Component* m = subtitles_.get()) m->CallBound("HideMonolog", {}, gameObject().name().c_str());
    subtitles_ = nullptr;
    for (auto& r : hidden_)
        if (render::MeshRenderer* m = r.get()) m->setEnabled(true);
    hidden_.clear();
    ShowCamera(nullptr);
    if (render::Camera* own = camera.get()) own->setEnabled(false);
    moves_.clear();
}

void CutsceneTimeline::Update()
{
    Advance(engine::Time::deltaTime());
}

void CutsceneTimeline::Advance(float dt)
{
    time_ += dt;
    while (next_ < events.size() && events[next_].at <= time_)
        Fire(events[next_++]);

    for (auto it = moves_.begin(); it != moves_.end();)
    {
        const Actor& a = actors[it->actor];
        engine::GameObject* o = a.object.get();
        const float t = it->seconds > 0.0f ? (time_ - it->start) / it->seconds : 1.0f;
        if (o) o->transform().setPosition(engine::Lerp(it->from, it->to, t));
        if (t >= 1.0f)
        {
            if (anim::Animator* anim = AnimatorOf(a.object)) anim->SetFloat("Forward", 0.0f);
            it = moves_.erase(it);
        }
        else
            ++it;
    }
}

void CutsceneTimeline::LateUpdate()
{
    ApplyShot();
}

void CutsceneTimeline::Fire(const Event& e)
{
    const bool hasActor = e.actor >= 0 && e.actor < static_cast<int>(actors.size());
    engine::GameObject* o = hasActor ? actors[e.actor].object.get() : nullptr;
    switch (e.kind)
    {
    case Kind::Walk:
        if (!o) return;
        {
            const Vector3 from = o->transform().position();
            const Vector3 d = e.to - from;
            if (std::abs(d.x) + std::abs(d.z) > 1e-3f) Face(*o, std::atan2(d.x, d.z) * engine::kRad2Deg);
            // a new walk of the same actor takes over from the old one where it stands
            moves_.erase(std::remove_if(moves_.begin(), moves_.end(),
                                        [&](const Move& m) { return m.actor == e.actor; }),
                         moves_.end());
            moves_.push_back({e.actor, from, e.to, e.at, e.seconds, e.value});
            if (anim::Animator* anim = AnimatorOf(actors[e.actor].object)) anim->SetFloat("Forward", e.value);
        }
        return;
    case Kind::Place:
        if (!o) return;
        o->transform().setPosition(e.to);
        Face(*o, e.yaw);
        return;
    case Kind::Turn:
        if (o) Face(*o, e.yaw);
        return;
    case Kind::Bool:
        if (anim::Animator* anim = hasActor ? AnimatorOf(actors[e.actor].object) : nullptr)
            anim->SetBool(e.name, e.flag);
        return;
    case Kind::Float:
        if (anim::Animator* anim = hasActor ? AnimatorOf(actors[e.actor].object) : nullptr)
            anim->SetFloat(e.name, e.value);
        return;
    case Kind::Show:
    case Kind::Hide:
        if (o) o->setActive(e.kind == Kind::Show);
        return;
    case Kind::Call:
        if (engine::Component* c = e.target.get())
        {
            if (e.operation == "ShowMonolog") subtitles_ = e.target;
            if (e.operation == "HideMonolog") subtitles_ = nullptr;
            c->CallBound(e.operation, e.argument, gameObject().name().c_str());
        }
        else
            engine::Debug::LogWarning("cutscene " + gameObject().name() + ": nobody takes " + e.operation);
        return;
    }
}

void CutsceneTimeline::ReportTheRest(const engine::Component& player)
{
    for (; next_ < events.size(); ++next_)
    {
        const Event& e = events[next_];
        if (e.kind == Kind::Call && e.target.get() == &player && e.operation != "EndCutsceneBlackOutDisplay")
            Fire(e);
    }
}

void CutsceneTimeline::ShowCamera(render::Camera* shown)
{
    for (auto& b : borrowed_)
        if (render::Camera* c = b.get(); c && c != shown) c->setEnabled(false);
    borrowed_.clear();
    if (shown)
    {
        shown->setEnabled(true);
        borrowed_.emplace_back(shown);
    }
}

void CutsceneTimeline::ApplyShot()
{
    const Shot* shot = nullptr;
    for (const Shot& s : shots)
        if (s.at <= time_) shot = &s;
    if (!shot) return;
    render::Camera* own = camera.get();
    if (render::Camera* town = shot->camera.get())
    {
        ShowCamera(town);
        if (own) own->setEnabled(false);
        return;
    }
    ShowCamera(nullptr);
    if (!own) return;
    own->setEnabled(true);
    const float t = shot->seconds > 0.0f ? Ease((time_ - shot->at) / shot->seconds) : 0.0f;
    const Vector3 at = engine::Lerp(shot->from, shot->to, t);
    const Vector3 look = engine::Lerp(shot->fromLook, shot->toLook, t);
    own->transform().setPosition(at);
    own->transform().lookAt(look);
    own->setFieldOfView(shot->fov);
}
