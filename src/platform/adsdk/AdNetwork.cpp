#include "platform/adsdk/AdNetwork.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Factory.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace adsdk::detail
{
namespace
{

// The house ads: the game's own features, in both languages.
struct Card
{
    const char* titleRu;
    const char* titleEn;
    const char* bodyRu;
    const char* bodyEn;
    ui::Icon icon;
    ui::Color color;
};

const Card kCards[] = {
    {"Тюнинг в гараже",
     "Tune it in the garage",
     "Диски, цвет, тонировка, подвеска и спойлеры — собери машину своей мечты.",
     "Wheels, paint, tinted windows, suspension and spoilers: build the car you dream of.",
     ui::Icon::Garage,
     {0.20f, 0.60f, 1.00f, 1.0f}},
    {"20 секретных пакетов",
     "20 secret packs",
     "Они спрятаны по всему городу. Найди все — и откроется нитро!",
     "They are hidden all over town. Find every one and nitro is yours!",
     ui::Icon::Star,
     {0.85f, 0.35f, 0.95f, 1.0f}},
    {"Золотые детали",
     "Gold parts",
     "Собирай редкие золотые детали и прокачивай мощность двигателя и максимальную скорость.",
     "Collect rare gold parts and upgrade the engine's power and the top speed.",
     ui::Icon::Car,
     {1.00f, 0.76f, 0.20f, 1.0f}},
    {"Свой дом у моря",
     "A home by the sea",
     "В городе продаются дома. Купи свой и заходи в гости к себе.",
     "Houses are for sale in town. Buy one and drop in whenever you like.",
     ui::Icon::Home,
     {0.26f, 0.80f, 0.45f, 1.0f}},
};

struct Pending
{
    double due; // real time
    long long order;
    std::function<bool()> ready; // none: due on time alone
    std::function<void()> event;
};

struct Overlay
{
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<ui::Text> timer;
    engine::Ref<engine::GameObject> progressFill;
    AdKind kind = AdKind::Interstitial;
    OverlayCallbacks callbacks;
    float elapsed = 0.0f;
    bool watched = false;
    float timeScaleBefore = 1.0f;
    bool open = false;
};

class Pump;

struct Network
{
    std::vector<Pending> queue;
    long long order = 0;
    Overlay overlay;
};

// The networks' state lives with the service that pumps it: a new application start makes a new one.
class Pump : public engine::AppService
{
public:
    Network net;
    void beginFrame() override;
    void shutdown() override;
};

std::weak_ptr<Pump> current;

Pump& Service()
{
    std::shared_ptr<Pump> p = current.lock();
    if (!p)
    {
        p = std::make_shared<Pump>();
        current = p;
        engine::Application::AddService(p);
    }
    return *p;
}

void Unpause(Overlay& o)
{
    if (!o.open) return;
    o.open = false;
    engine::Time::setTimeScale(o.timeScaleBefore);
    audio::Audio::setSilenced(false);
}

void Close(Network& net)
{
    Overlay& o = net.overlay;
    if (!o.open) return;
    const bool watched = o.watched;
    OverlayCallbacks cb = std::move(o.callbacks);
    o.callbacks = {};
    if (o.root) engine::Destroy(o.root.get());
    Unpause(o);
    if (cb.closed) Post(0.0f, [cb, watched] { cb.closed(watched); });
}

void Tick(Network& net)
{
    Overlay& o = net.overlay;
    if (!o.open) return;
    if (!o.root)
    {
        // the scene went (a scene load under the ad): nobody is left to hear about it
        o.callbacks = {};
        Unpause(o);
        return;
    }
    o.elapsed += engine::Time::unscaledDeltaTime();
    const float closeAfter = o.kind == AdKind::Rewarded ? kRewardedCloseAfter : kInterstitialCloseAfter;
    if (o.kind == AdKind::Rewarded && !o.watched && o.elapsed >= kRewardedLength)
    {
        o.watched = true;
        if (o.callbacks.rewardEarned) Post(0.0f, o.callbacks.rewardEarned);
    }
    if (o.closeButton && !o.closeButton->activeSelf() && o.elapsed >= closeAfter)
        o.closeButton->setActive(true);
    if (o.timer)
    {
        const float left = o.kind == AdKind::Rewarded ? kRewardedLength - o.elapsed : closeAfter - o.elapsed;
        if (o.kind == AdKind::Rewarded && o.watched)
            o.timer->text = RussianDevice() ? "Награда получена" : "Reward earned";
        else if (o.kind == AdKind::Rewarded)
            o.timer->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f))));
        else
            o.timer->text = left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) : "";
    }
    if (o.progressFill)
        if (auto* rt = o.progressFill->getComponent<ui::RectTransform>())
            rt->sizeDelta.x = 1000.0f * std::clamp(o.elapsed / kRewardedLength, 0.0f, 1.0f);
}

void Pump::beginFrame()
{
    Tick(net);
    const double now = engine::Time::unscaledTime();
    // events due now, in the order they were posted; an event may post more (they wait a frame)
    std::vector<Pending> due;
    auto split = std::stable_partition(net.queue.begin(), net.queue.end(),
                                       [now](const Pending& p)
                                       { return p.due > now + 1e-6 || (p.ready && !p.ready()); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(net.queue.end()));
    net.queue.erase(split, net.queue.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due)
        p.event();
}

void Pump::shutdown()
{
    net.queue.clear();
    net.overlay.callbacks = {};
    Unpause(net.overlay);
}

} // namespace

void Post(float delaySeconds, std::function<void()> event)
{
    PostWhen(delaySeconds, {}, std::move(event));
}

void PostWhen(float delaySeconds, std::function<bool()> ready, std::function<void()> event)
{
    Network& net = Service().net;
    net.queue.push_back(
        {engine::Time::unscaledTime() + delaySeconds, net.order++, std::move(ready), std::move(event)});
}

float LoadLatency()
{
    return 0.3f;
}

bool OverlayShowing()
{
    std::shared_ptr<Pump> p = current.lock();
    return p && p->net.overlay.open;
}

int NextCard()
{
    static int next = 0;
    return next++ % static_cast<int>(std::size(kCards));
}

bool RussianDevice()
{
    const std::string l = engine::Device::Language();
    return l == "ru" || l == "uk" || l == "be" || l == "kk";
}

bool OpenOverlay(AdKind kind, int card, OverlayCallbacks callbacks, std::string* whyNot)
{
    Network& net = Service().net;
    Tick(net); // notices an overlay whose scene has gone
    engine::Scene* scene = engine::Application::activeScene();
    if (net.overlay.open || !scene)
    {
        if (whyNot)
            *whyNot = net.overlay.open ? "another ad is on screen" : "nothing is on screen to show it over";
        return false;
    }
    const Card& c = kCards[static_cast<size_t>(std::clamp(card, 0, static_cast<int>(std::size(kCards)) - 1))];
    const bool ru = RussianDevice();

    engine::GameObject* root = ui::CreateCanvas(*scene, "AdOverlay", 100000, 0.5f);
    ui::Image* backdrop = ui::CreatePanel(*root, "Ad_backdrop", {0.5f, 0.5f}, {0, 0}, {4000, 3000},
                                          {0.02f, 0.03f, 0.05f, 0.96f}, 0);
    backdrop->shadow = false; // takes every touch: nothing of the game is reachable under an ad
    ui::Image* panel = ui::CreatePanel(*root, "Ad_card", {0.5f, 0.5f}, {0, 10}, {1240, 800},
                                       {0.10f, 0.12f, 0.18f, 1.0f}, 40);
    engine::GameObject& p = panel->gameObject();
    ui::Image* band = ui::CreatePanel(p, "Ad_band", {0.5f, 1}, {0, 0}, {1240, 230}, c.color, 40);
    band->shadow = false;
    ui::CreateIcon(band->gameObject(), "Ad_icon", c.icon, {0.5f, 0.5f}, {0, 0}, {180, 180}, ui::theme::kText);
    ui::CreateText(p, "Ad_tag", ru ? "Реклама" : "Ad", {0, 1}, {24, -16}, {260, 50}, 32,
                   ui::Align::MiddleLeft, ui::theme::kText);
    ui::Text* title = ui::CreateText(p, "Ad_title", ru ? c.titleRu : c.titleEn, {0.5f, 1}, {0, -260},
                                     {1120, 100}, 72, ui::Align::MiddleCenter, ui::theme::kText);
    title->bold = true;
    title->bestFit = true;
    ui::Text* body = ui::CreateText(p, "Ad_body", ru ? c.bodyRu : c.bodyEn, {0.5f, 1}, {0, -380}, {1060, 180},
                                    44, ui::Align::MiddleCenter, ui::theme::kTextDim);
    body->bestFit = true;
    ui::Button* more = ui::CreateButton(p, "Ad_learn_more", ru ? "Подробнее" : "Learn more", {0.5f, 0},
                                        {0, kind == AdKind::Rewarded ? 110.0f : 50.0f}, {520, 120}, c.color);
    Network* n = &net;
    more->onClick.push_back(
        [n]
        {
            if (n->overlay.open && n->overlay.callbacks.clicked) Post(0.0f, n->overlay.callbacks.clicked);
        });

    Overlay& o = net.overlay;
    o = Overlay{};
    o.root = root;
    o.kind = kind;
    o.callbacks = std::move(callbacks);
    if (kind == AdKind::Rewarded)
    {
        ui::Image* track = ui::CreatePanel(p, "Ad_progress_track", {0.5f, 0}, {0, 50}, {1000, 24},
                                           ui::theme::kPanelSolid, 12);
        track->shadow = false;
        ui::Image* fill =
            ui::CreatePanel(track->gameObject(), "Ad_progress", {0, 0.5f}, {0, 0}, {0, 24}, c.color, 12);
        fill->shadow = false;
        o.progressFill = &fill->gameObject();
    }
    o.timer = ui::CreateText(*root, "Ad_timer", "", {1, 1}, {-40, -40}, {400, 110}, 48,
                             ui::Align::MiddleRight, ui::theme::kText);
    ui::Button* close = ui::CreateIconButton(*root, "Ad_close", ui::Icon::Close, {1, 1}, {-40, -160}, 110,
                                             ui::theme::kDanger);
    close->onClick.push_back([n] { Close(*n); });
    close->gameObject().setActive(false);
    o.closeButton = &close->gameObject();
    o.timeScaleBefore = engine::Time::timeScale();
    o.open = true;
    // the town stands still and silent under the ad: no car drives on unseen
    engine::Time::setTimeScale(0.0f);
    audio::Audio::setSilenced(true);
    Tick(net);
    return true;
}

} // namespace adsdk::detail
