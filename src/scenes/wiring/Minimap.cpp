/*
 * Builds the marks seen on the minimap and the full-screen town map. FlatMesh makes the flat
 * objects on the minimap's icon layer, both for plain icons and for the arrows of AddEdgeMarker,
 * which point to a target from the minimap's rim. WireTownMap puts a Town_map component on its HUD
 * layer, gives it callbacks, a waypoint and the canvas marks, and connects the buttons that open
 * and close it. World positions become canvas positions through one scale measured from the town's
 * bounds.
 */
#include "scenes/wiring/Minimap.h"

#include "scenes/town/TownContext.h"
#include "scenes/town/TownMap.h"
#include "scenes/town/TownShapes.h"
#include "scenes/town/TownWiring.h"
#include "state/SavedKeys.h"
#include "ui/MarkerHolder.h"
#include "ui/Town_map.h"
#include "ui/minimap_sprite_rotation.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Factory.h"

#include <algorithm>

namespace wiring
{
namespace
{
constexpr float kEdgeRadius = 60.0f; // metres from the minimap's middle: inside its 72 m circle

// The white base leaves the colours to the mesh, and without lighting a mark looks the same
// whatever the light in the town.
std::shared_ptr<render::Material> IconLook()
{
    auto look = render::Material::Create("minimap_icon", {1, 1, 1, 1});
    look->setUnlit(true);
    return look;
}

// May be null. AddEdgeMarker then creates its holder without a parent, while WireTownMap refuses
// to go on without the group.
engine::GameObject* IconsGroup(engine::Scene& scene)
{
    return scene.findAny("Minimap_icons");
}

// The geometry is copied into a mesh of the object's own, so callers can pass a local one and let
// it go. A null parent puts the object at the top of the scene.
engine::GameObject* FlatMesh(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                             const render::Mesh& m)
{
    auto* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    o->setLayer(town::kMinimapIconLayer);
    auto mesh = std::make_shared<render::Mesh>();
    mesh->append(m);
    mesh->markChanged();
    o->addComponent<render::MeshRenderer>(mesh, IconLook())->setCastShadows(false);
    return o;
}
} // namespace

// No position is set here; the place and height of the icon are left to the caller.
engine::GameObject* AddMinimapIcon(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                   const render::Mesh& flat)
{
    return FlatMesh(scene, name, parent, flat);
}

// Returns the holder, or null when the minimap camera is missing. The holder sits at the camera's
// position with the arrow 60 m ahead of it, so turning the holder swings the arrow round a circle
// about the minimap's middle.
engine::GameObject* AddEdgeMarker(engine::Scene& scene, const std::string& name, engine::GameObject* target,
                                  const engine::Color& colour)
{
    engine::GameObject* cam = town::Required(scene, "MinimapView (Camera)", "an edge marker");
    if (!cam) return nullptr;
    auto* holder =
        scene.createObject("Marker_" + name, IconsGroup(scene) ? &IconsGroup(scene)->transform() : nullptr);
    holder->transform().setPosition(cam->transform().position());
    // an arrow pointing out along the holder's forward, a dark rim round the colour
    render::Mesh m;
    const engine::Color rim{0.08f, 0.09f, 0.12f, 1};
    const engine::Vector3 below(0, -1, 0);
    town::AddTriangle(m, {0, 0, 6.4f}, {-5.6f, 0, -4.4f}, {5.6f, 0, -4.4f}, rim, below);
    // About 0.7 of the dark triangle's size and 0.1 higher, so it covers the middle and leaves the
    // rim showing.
    town::AddTriangle(m, {0, 0.1f, 4.6f}, {-3.9f, 0.1f, -3.1f}, {3.9f, 0.1f, -3.1f}, colour, below);
    engine::GameObject* arrow = FlatMesh(scene, "Marker_icon", holder, m);
    // the holder stays at the camera's height; the arrow lies just over the map's other marks
    const float y = town::kMinimapIconY + 0.8f - cam->transform().position().y;
    arrow->transform().setLocalPosition({0, y, kEdgeRadius});
    arrow->setActive(false);
    auto* marker = holder->addComponent<MarkerHolder>();
    marker->miniMapCam = cam;
    marker->target = target;
    marker->icon = arrow;
    return holder;
}

bool WireMinimapIcons(town::TownParts& t)
{
    const char* step = "the minimap icons";
    engine::GameObject* arrow = town::Required(t.scene, "Minimap_player_arrow", step);
    engine::GameObject* carSprite = town::Required(t.scene, "Minimap_car_sprite", step);
    if (!arrow || !carSprite || !t.car) return false;
    arrow->addComponent<minimap_sprite_rotation>();
    carSprite->addComponent<minimap_sprite_rotation3>();
    return AddEdgeMarker(t.scene, "car", t.car, {0.95f, 0.22f, 0.18f, 1}) != nullptr;
}

// The group, the HUD layer and the minimap button are checked before anything is added. The
// Town_map component comes first because the later steps fill its fields and the buttons call it.
bool WireTownMap(town::TownParts& t)
{
    const char* step = "the town map";
    engine::GameObject* icons = town::Required(t.scene, "Minimap_icons", step);
    if (!icons || !t.hud.townMap || !t.hud.minimapButton) return false;
    const town::TownData& data = t.data;
    const town::Rect world = town::MapBounds(data);

    auto* map = t.hud.townMap->addComponent<Town_map>();
    map->bounds = {world.x0, world.z0, world.x1, world.z1};
    map->car = t.car;
    map->garage_controller = t.garageController;
    // Both callbacks keep this pointer and can run after the function has returned, so the town
    // data must outlive the map.
    const town::TownData* content = &data;
    map->groundHeight = [content](float x, float z) { return town::TerrainHeight(*content, x, z); };
    map->drawMap = [content]
    {
        const town::MapImage img = town::DrawMap(*content, 1.0f, false);
        // Widens three bytes a pixel to four with full alpha: pixel 2 is read from bytes 6 to 8
        // and written to 8 to 10, with 255 in byte 11. The cast comes before the multiplication so
        // the size is not worked out in int.
        std::vector<uint8_t> rgba(static_cast<size_t>(img.width) * img.height * 4);
        for (size_t i = 0, n = static_cast<size_t>(img.width) * img.height; i < n; ++i)
        {
            rgba[i * 4 + 0] = img.rgb[i * 3 + 0];
            rgba[i * 4 + 1] = img.rgb[i * 3 + 1];
            rgba[i * 4 + 2] = img.rgb[i * 3 + 2];
            rgba[i * 4 + 3] = 255;
        }
        return render::Texture::FromPixels(img.width, img.height, std::move(rgba), true, false);
    };

    // the waypoint in the town (the edge arrow's target) and its mark on the minimap: a white
    // ring round an orange disc with a dark dot
    engine::GameObject* waypoint = t.scene.createObject("Map_waypoint");
    // Created now, though no place is chosen yet, so that the edge marker has an object to hold as
    // its target.
    waypoint->setActive(false);
    render::Mesh pin;
    // The discs rise in steps of 0.1 as they get smaller, so from above each smaller one shows on
    // top and the white one keeps a ring 1.2 wide.
    pin.append(*render::Mesh::Cylinder(6.0f, 0.05f, 24, {1, 1, 1, 1}));
    pin.append(*render::Mesh::Cylinder(4.8f, 0.05f, 24, {1.0f, 0.5f, 0.1f, 1}),
               engine::TRS(engine::Vector3(0, 0.1f, 0), engine::Euler(0, 0, 0), engine::Vector3(1)));
    pin.append(*render::Mesh::Cylinder(1.6f, 0.05f, 16, {0.1f, 0.1f, 0.12f, 1}),
               engine::TRS(engine::Vector3(0, 0.2f, 0), engine::Euler(0, 0, 0), engine::Vector3(1)));
    engine::GameObject* pinIcon = FlatMesh(t.scene, "Minimap_waypoint_icon", icons, pin);
    pinIcon->setActive(false);
    map->waypoint = waypoint;
    map->waypoint_icon = pinIcon;
    // Below the edge arrows, which lie at 0.8 over the same base height, so an arrow covers the
    // pin where they meet.
    map->waypoint_icon_y = town::kMinimapIconY + 0.4f;
    if (!AddEdgeMarker(t.scene, "waypoint", waypoint, {1.0f, 0.5f, 0.1f, 1})) return false;

    // the open map: a dark screen, the drawing as large as fits, the title above, the hint below
    engine::GameObject& layer = *t.hud.townMap;
    ui::Image* panel = ui::CreatePanel(layer, "Town_map_panel", {0.5f, 0.5f}, {0, 0}, {1920, 1080},
                                       {0.04f, 0.05f, 0.08f, 0.94f}, 0);
    panel->gameObject().getComponent<ui::RectTransform>()->stretch();
    map->map_panel = &panel->gameObject();
    const float height = 880.0f;
    // The width follows the town's proportions so the drawing is not stretched. Bounds of 1000 by
    // 800 m give 880 * 1000 / 800 = 1100 units. The bounds must have some length along z.
    const float width = height * (world.x1 - world.x0) / (world.z1 - world.z0);
    engine::GameObject* frame =
        ui::CreateRect(panel->gameObject(), "Town_map_frame", {0.5f, 0.5f}, {0, -10}, {width, height});
    auto* touch = frame->addComponent<Town_map_picture>();
    // The tap handler holds a Ref instead of the raw pointer, so a tap after the map is gone finds
    // null and does nothing.
    engine::Ref<Town_map> mapRef(map);
    touch->onTap = [mapRef](ui::Vector2 at)
    {
        if (Town_map* m = mapRef.get()) m->TapAt(at);
    };
    ui::Image* picture =
        ui::CreatePanel(*frame, "Town_map_picture", {0.5f, 0.5f}, {0, 0}, {width, height}, {1, 1, 1, 1}, 0);
    picture->shape = ui::Image::Shape::Texture;
    picture->outlineColor = {1, 1, 1, 0.8f};
    picture->outlineWidth = 3.0f;
    map->map_picture = picture;
    const float scale = height / (world.z1 - world.z0); // canvas units a metre
    // Measures from the middle of the bounds, as the marks are anchored at the picture's middle.
    // For x from 0 to 1000 and z from 0 to 800 the scale is 1.1, so the place (750, 400) lands at
    // (275, 0).
    auto toPicture = [&](float x, float z) -> ui::Vector2 {
        return {(x - (world.x0 + world.x1) * 0.5f) * scale, (z - (world.z0 + world.z1) * 0.5f) * scale};
    };
    auto mark = [&](const std::string& name, ui::Icon icon, ui::Vector2 at, float size, engine::Color colour)
    {
        ui::Image* i =
            ui::CreateIcon(picture->gameObject(), name, icon, {0.5f, 0.5f}, at, {size, size}, colour);
        // A touch on an icon passes through to the map beneath it.
        i->raycastTarget = false;
        return &i->gameObject();
    };
    // the houses: the home always, a house for sale once bought; the secret packs found so far
    for (size_t i = 0; i < data.houses.size(); ++i)
    {
        const town::House& h = data.houses[i];
        const engine::Color colour =
            i == 0 ? engine::Color{0.3f, 0.9f, 0.4f, 1} : engine::Color{0.8f, 0.5f, 1, 1};
        engine::GameObject* m =
            mark("Map_house_" + h.id, ui::Icon::Home, toPicture(h.marker.x, h.marker.z), 40, colour);
        // The home has no purchase key, so its mark is not listed here. The saved keys start at
        // the first house for sale: entry 1 uses key 0. The size check keeps a longer content list
        // from reading past the keys.
        if (i > 0 && i - 1 < std::size(keys::house_purchased))
            map->saved_marks.push_back({keys::house_purchased[i - 1], m});
    }
    // The key comes from the pack's own number, so the order of packs in the content does not
    // matter.
    for (const town::Pack& p : data.packs)
        map->saved_marks.push_back({keys::check_get_secretpack(p.number),
                                    mark("Map_pack_" + std::to_string(p.number), ui::Icon::Star,
                                         toPicture(p.position.x, p.position.z), 30, {1.0f, 0.35f, 0.9f, 1})});
    // The car, the player and the waypoint have no fixed place, so their marks start at the middle
    // and are handed to the map as fields of their own.
    map->car_mark = mark("Map_car", ui::Icon::Car, {0, 0}, 44, {1.0f, 0.3f, 0.25f, 1});
    map->player_mark = mark("Map_player", ui::Icon::ArrowUp, {0, 0}, 48, {1.0f, 0.88f, 0.2f, 1});
    engine::GameObject* pinMark = mark("Map_waypoint_mark", ui::Icon::Pin, {0, 0}, 56, {1.0f, 0.5f, 0.1f, 1});
    // At a size of 56 this puts the pivot 5.6 units above the icon's lower edge.
    pinMark->getComponent<ui::RectTransform>()->pivot = {0.5f, 0.1f}; // the pin's point on the place
    map->waypoint_mark = pinMark;

    ui::Text* title = ui::CreateText(panel->gameObject(), "Town_map_title", "", {0.5f, 1}, {0, -14},
                                     {900, 70}, 54, ui::Align::MiddleCenter, ui::theme::kText);
    title->bold = true;
    map->title_text = title;
    ui::Text* hint = ui::CreateText(panel->gameObject(), "Town_map_hint", "", {0.5f, 0}, {0, 16}, {1400, 50},
                                    34, ui::Align::MiddleCenter, ui::theme::kTextDim);
    map->hint_text = hint;
    ui::Button* close = ui::CreateIconButton(panel->gameObject(), "CloseMap", ui::Icon::Close, {1, 1},
                                             {-36, -30}, 110, ui::theme::kDanger);
    close->callOnClick(*map, "CloseMap");

    // the minimap itself opens the map
    engine::GameObject& opener = *t.hud.minimapButton;
    opener.setName("OpenMap"); // a button is named after its operation
    ui::Image* catcher = opener.addComponent<ui::Image>();
    catcher->shape = ui::Image::Shape::Circle;
    catcher->color = {1, 1, 1, 0}; // the minimap shows through; only the touch is caught
    ui::Button* open = opener.addComponent<ui::Button>();
    open->targetGraphic = catcher;
    open->pressedColor = {1, 1, 1, 1}; // no tint on an invisible circle
    open->callOnClick(*map, "OpenMap");
    // Only the panel is hidden. The layer with the Town_map component and the opener lie outside
    // it, so the map can still be opened.
    panel->gameObject().setActive(false);
    return true;
}

} // namespace wiring
