/*
 * Ages, moves and births one component's particles on the CPU. Update passes the frame time to
 * simulate, which drops the expired particles and, while playing, turns the emission rate into a
 * whole number of births for emit. Awake and OnDestroy list the component in its scene's
 * RenderWorld and take it out again, which is how the renderer finds it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace render
{

namespace
{
// Effects draw their own random numbers so that adding smoke to a scene never changes the
// game's seeded sequence.
float Rand(float a, float b)
{
    // The shifts map a nonzero state to a nonzero state, so the start value must not be zero.
    static uint32_t state = 0x9e3779b9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return a + (b - a) * static_cast<float>(state & 0xffffffu) / 16777215.0f;
}
} // namespace

void ParticleSystem::play()
{
    // A second call while playing leaves the clock running.
    if (!playing_) playTime_ = 0.0f;
    playing_ = true;
}

void ParticleSystem::stop(bool clearParticles)
{
    playing_ = false;
    emitCarry_ = 0.0f;
    if (clearParticles) clear();
}

void ParticleSystem::clear()
{
    particles_.clear();
}

void ParticleSystem::emit(int count)
{
    const Vector3 origin = transform().position();
    const engine::Quaternion rot = transform().rotation();
    const float spreadRad = std::clamp(spread, 0.0f, 180.0f) * engine::kDeg2Rad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
    {
        // A direction inside the cone around the emitter's up axis, even over its solid angle.
        const float cosMax = std::cos(spreadRad);
        const float cosT = 1.0f - Rand(0.0f, 1.0f) * (1.0f - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = Rand(0.0f, 6.2831853f);
        const Vector3 local(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = rot * local * speed * Rand(0.8f, 1.2f);
        // The floor keeps lifetime above zero, since the renderer divides age by it.
        p.lifetime = std::max(lifetime * Rand(0.85f, 1.15f), 0.01f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt)
{
    if (dt <= 0.0f) return;
    for (Particle& p : particles_)
    {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    // Fractions of a particle carry over: at 20 a second and frames of 0.02 s, a frame adds 0.4,
    // so the third reaches 1.2, births one and keeps 0.2.
    emitCarry_ += std::max(emissionRate, 0.0f) * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    emit(n);
    if (!loop && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::Awake()
{
    RenderWorld::of(scene())->particleSystems.push_back(this);
    registered_ = true;
}

void ParticleSystem::Start()
{
    if (playOnAwake) play();
}

void ParticleSystem::Update()
{
    simulate(engine::Time::deltaTime());
}

void ParticleSystem::OnDestroy()
{
    if (registered_) RenderWorld::remove(RenderWorld::of(scene())->particleSystems, this);
    registered_ = false;
}

} // namespace render
