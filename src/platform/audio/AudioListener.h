// The ears of the scene, on the camera's object: 3D sources are heard from its position and
// facing. With several, the first one on an active object and enabled wins; with none, the
// scene is heard from the world's origin.
#pragma once

#include "platform/engine/Component.h"

namespace audio
{

class AudioListener : public engine::Component
{
public:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace audio
