/*
 * Creates the "Advertising" object under the controllers' holder, leaves it in t.ads and adds the
 * region component; without the holder it returns false and creates nothing.
 */
#include "scenes/wiring/Advertising.h"

#include "scenes/town/TownWiring.h"

#include "ads/reclam_init_country.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace wiring
{

bool WireAdvertising(town::TownParts& t)
{
    if (!t.controllers)
    {
        town::Required(t.scene, "Controllers", "the advertising region"); // says what is missing
        return false;
    }
    t.ads = t.scene.createObject("Advertising", &t.controllers->transform());
    t.ads->addComponent<reclam_init_country>();
    return true;
}

} // namespace wiring
