// A CPU particle effect drawn as camera-facing billboards: sparks, smoke, water, coin shine.
// Particles live in world space, so a moving emitter leaves a trail.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace render
{

using engine::Color;
using engine::Vector3;

struct Particle
{
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public engine::Component
{
public:
    float emissionRate = 20.0f; // particles per second while playing
    float lifetime = 1.5f;      // seconds
    float speed = 2.0f;         // metres per second at birth
    float spread = 25.0f;       // degrees off the emitter's up axis
    float startSize = 0.3f;     // metres
    float endSize = 0.6f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Vector3 gravity{0.0f, -1.0f, 0.0f}; // metres per second squared
    bool loop = true;                   // false: stops after duration
    float duration = 1.0f;              // seconds of emission when not looping
    bool playOnAwake = true;
    bool additive = false; // glowing (fire, sparks) instead of covering (smoke)
    int maxParticles = 1000;

    void play();
    void stop(bool clear = false); // no new particles; the live ones fade out unless cleared
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void emit(int count); // a burst now
    void clear();
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    void simulate(float dt); // Update calls it with the frame time

    void Awake() override;
    void Start() override; // starts playing here if playOnAwake, after the builder set it up
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitCarry_ = 0.0f;
    float playTime_ = 0.0f;
    bool registered_ = false;
};

} // namespace render
