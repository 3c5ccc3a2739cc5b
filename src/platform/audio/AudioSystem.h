// Per scene: the sources and listeners, and the frame step that places the listener, works out
// every source's gain for the device and moves the silent device's play positions on.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <vector>

namespace audio
{

class AudioSource;
class AudioListener;

class AudioSystem : public engine::SceneSystem
{
public:
    explicit AudioSystem(engine::Scene&) {}
    int order() const override { return 100; } // after the other systems: cameras have moved
    void lateFrame() override;
    void pausedFrame() override; // a paused game's sounds hold their places

    AudioListener* activeListener() const; // null: heard from the origin
    engine::Vector3 listenerPosition() const;
    engine::Quaternion listenerRotation() const;
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void add(AudioSource* s);
    void remove(AudioSource* s);
    void add(AudioListener* l);
    void remove(AudioListener* l);
    void deviceClosing(); // every source forgets its device voices
    void deviceOpened();  // playing clips carry on through the new device

private:
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<engine::Ref<AudioSource>> heldByPause_; // paused with the game, resumed with it
    bool pauseSeen_ = false;
};

} // namespace audio
