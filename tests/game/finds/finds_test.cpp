// The town's one-off finds: the secret packs' count, prompts, bonuses and nitro, and their keys
// across loads; who may take a pack and who a part drop; the rating terminal's place and its offer.
#include "support/TestApp.h"
#include "support/WiredTown.h"

#include "garage/Garage_controller.h"
#include "scenes/pickups/Pickups.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"
#include "world/Drop_object.h"
#include "world/Rating_terminal.h"
#include "world/Rating_terminal_offer.h"
#include "world/secretpack.h"

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// A bare garage (the wallet's owner and GiveDropToMe) and whatever the test puts beside it.
struct Bench
{
    std::unique_ptr<testing_support::TestApp> app;
    // Owned by the scene. It is set by the scene callback that the constructor hands to the
    // application.
    Garage_controller* garage = nullptr;

    // The extra callback runs after the garage component is added and before the first frame, so a
    // test can write saved keys or add objects there. An empty callback is skipped, since calling
    // it would throw.
    explicit Bench(std::function<void(engine::Scene&)> more = {}, const std::string& label = "finds")
    {
        app = std::make_unique<testing_support::TestApp>(
            [&, more](engine::Scene& s)
            {
                garage = s.createObject("Garage_controller")->addComponent<Garage_controller>();
                if (more) more(s);
            },
            label);
        app->frames(1);
    }
    engine::Scene& scene() { return app->scene(); }

    // Builds a pack with its number and ring set between the two batch calls, so it is complete
    // when the batch closes. The returned object is gone once the pack is taken, so tests hold it
    // through a Ref.
    GameObject* Pack(int number, const Vector3& at)
    {
        scene().beginBatch();
        GameObject* o = scene().createObject("secretpack_" + std::to_string(number));
        o->transform().setPosition(at);
        auto* sphere = o->addComponent<physics::SphereCollider>();
        sphere->setRadius(0.9f);
        sphere->setTrigger(true);
        auto* p = o->addComponent<secretpack>();
        p->pack_nomber = number;
        p->ring_sound_destroy = pickups::RingTemplate();
        scene().endBatch();
        return o;
    }
    // Built like a pack, with a wider trigger. The id decides which part is unlocked, through
    // Drop_object::UnlockKey.
    GameObject* Drop(int id, const Vector3& at)
    {
        scene().beginBatch();
        GameObject* o = scene().createObject("drop_" + std::to_string(id));
        o->transform().setPosition(at);
        auto* sphere = o->addComponent<physics::SphereCollider>();
        sphere->setRadius(1.3f);
        sphere->setTrigger(true);
        auto* d = o->addComponent<Drop_object>();
        d->idetificator = id;
        d->ring_sound_destroy = pickups::RingTemplate();
        scene().endBatch();
        return o;
    }
    // A body with `boxes` colliders (the car has several) and a tag, far away until it steps in.
    GameObject* Visitor(const std::string& tag, int boxes = 1)
    {
        GameObject* o = scene().createObject("visitor");
        // An empty tag leaves the object's default tag in place.
        if (!tag.empty()) o->setTag(tag);
        o->transform().setPosition({0, 0, 900});
        auto* rb = o->addComponent<physics::Rigidbody>();
        // There is no floor under the visitor, so gravity would pull it away from where the test
        // puts it.
        rb->setUseGravity(false);
        // With a threshold of zero a resting body isn't put to sleep, so it still takes part in
        // physics when it is moved by hand.
        rb->setSleepThreshold(0.0f);
        for (int i = 0; i < boxes; ++i)
        {
            auto* b = o->addComponent<physics::BoxCollider>();
            b->setSize({1.8f, 0.6f, 2.0f});
            // The boxes are 0.6 high and stacked 0.6 apart: the second spans 0.3 to 0.9 above the
            // body's origin, so both reach into a pack's sphere of radius 0.9.
            b->setCenter({0, 0.6f * static_cast<float>(i), 0});
        }
        return o;
    }
    // Sets the body down at the place without travelling there, then runs three frames so that the
    // contact and the removal it causes can both happen.
    void StepInto(GameObject* who, const Vector3& at)
    {
        who->transform().setPosition(at);
        app->frames(3);
    }
};

// Lowers both flags and sets the number to -1, which no case expects as a prompt. The value at
// application start is 0, so a later number shows that the pack wrote it.
void ClearPrompt()
{
    shared::UIGame_promt::prompt_active = false;
    shared::UIGame_promt::prompt_stopactive = false;
    shared::UIGame_promt::prompt_nomber = -1;
}

// ---- the hunt -----------------------------------------------------------------------------------

struct PackCase
{
    const char* name;
    int before; // packs found before this one
    int prompt; // the prompt raised, -1 none
    int bonus;  // money paid
    bool nitro; // nitro unlocked (flag and key)
};
void PrintTo(const PackCase& c, std::ostream* os)
{
    *os << c.name;
}
class PackTaken : public ::testing::TestWithParam<PackCase>
{
};

TEST_P(PackTaken, CountsSavesAndRaisesItsPromptWithItsBonus)
{
    const PackCase& c = GetParam();
    Bench b;
    // The cases below are built around a full count of 20, so a different total stops the test
    // here.
    ASSERT_EQ(Garage_controller::secretpack_maxcount, 20);
    // These values are set after the bench is built, because an application start puts shared
    // values back to their initial ones.
    Garage_controller::secretpack = c.before;
    Garage_controller::moneys = 500;
    shared::Nitro::nitro_unlocked = false;
    ClearPrompt();
    engine::Ref<GameObject> pack(b.Pack(7, {0, 0, 0}));
    b.StepInto(b.Visitor("Vehicle", 2), {0, 0, 0}); // two colliders in one step: it counts once

    EXPECT_FALSE(pack) << "gone once taken";
    EXPECT_EQ(Garage_controller::secretpack, c.before + 1);
    // The count is saved under one key and the taken pack under its own. The second one lets a
    // later load leave this pack out.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::secretpack_save, -1), c.before + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("check_get_secretpack_7", 0), 1);
    EXPECT_EQ(shared::UIGame_promt::prompt_active, c.prompt >= 0);
    EXPECT_EQ(shared::UIGame_promt::prompt_stopactive, c.prompt >= 0);
    if (c.prompt >= 0) EXPECT_EQ(shared::UIGame_promt::prompt_nomber, c.prompt);
    EXPECT_EQ(Garage_controller::moneys, 500 + c.bonus);
    EXPECT_EQ(shared::Nitro::nitro_unlocked, c.nitro);
    EXPECT_EQ(PlayerPrefs::HasKey(keys::nitro_unlocked), c.nitro);
}

// Prompts come at counts 1, 10 and 20, and the last two pay 3000 each. Counts above 20 raise the
// same prompt, bonus and nitro as the twentieth: 25 found before gives 26 and prompt 9 again.
INSTANTIATE_TEST_SUITE_P(
    Hunt, PackTaken,
    ::testing::Values(PackCase{"First", 0, 7, 0, false}, PackCase{"Fifth", 4, -1, 0, false},
                      PackCase{"Tenth", 9, 8, 3000, false}, PackCase{"Eleventh", 10, -1, 0, false},
                      PackCase{"Twentieth", 19, 9, 3000, true}, PackCase{"PastTheEnd", 20, 9, 3000, true},
                      PackCase{"FarPastTheEnd", 25, 9, 3000, true}));

// Gives one visitor a pack and a drop in turn. The pack goes to any of the four tags, while the
// drop asks for Player or Vehicle.
TEST(Packs, AnythingTakesAPackButOnlyThePlayerOrACarTakesADrop)
{
    struct TagCase
    {
        const char* tag;
        bool drop;
    };
    for (const TagCase& c :
         {TagCase{"Player", true}, TagCase{"Vehicle", true}, TagCase{"Human", false}, TagCase{"", false}})
    {
        Bench b;
        Garage_controller::secretpack = 0;
        engine::Ref<GameObject> pack(b.Pack(3, {0, 0, 0}));
        // The drop lies 40 m from the pack, so one step can touch only one of them.
        engine::Ref<GameObject> drop(b.Drop(2, {40, 0, 0}));
        GameObject* who = b.Visitor(c.tag);
        b.StepInto(who, {0, 0, 0});
        EXPECT_FALSE(pack) << "'" << c.tag << "' takes the pack";
        b.StepInto(who, {40, 0, 0});
        EXPECT_EQ(!drop, c.drop) << "'" << c.tag << "' and the drop";
        // Drop 2 unlocks the fourth wheel set: the drop's id and the number in its key differ.
        EXPECT_EQ(PlayerPrefs::HasKey(keys::unlock_wheel4_save), c.drop) << c.tag;
        EXPECT_EQ(b.garage->panelDropActive, c.drop) << "the part-found panel, " << c.tag;
    }
}

// Loads the same data folder twice. The first run writes pack 2's own key and deletes the count;
// the second must leave out pack 2 and keep pack 1.
TEST(Packs, ATakenPackIsGoneAtTheNextLoadEvenWithoutTheSavedCount)
{
    const std::string dir = testing_support::FreshDir("packs_reload");
    std::vector<bool> present;
    for (int load = 0; load < 2; ++load)
    {
        engine::AppConfig config = engine::AppConfig::Headless(dir, 1);
        engine::Application::Start(config);
        GameObject *p1 = nullptr, *p2 = nullptr;
        engine::Application::RegisterScene(
            0,
            [&](engine::Scene& s)
            {
                s.createObject("Garage_controller")->addComponent<Garage_controller>();
                // These packs get no collider, so nothing can collect them and a missing pack can
                // be explained by its key alone.
                for (int n : {1, 2})
                {
                    s.beginBatch();
                    GameObject* o = s.createObject("pack");
                    o->addComponent<secretpack>()->pack_nomber = n;
                    s.endBatch();
                    (n == 1 ? p1 : p2) = o;
                }
            });
        engine::Application::LoadSceneNow(0);
        // References are taken before the frame runs, so they can report a pack that removes
        // itself during it.
        engine::Ref<GameObject> r1(p1), r2(p2);
        engine::Application::Frame(engine::Application::kHeadlessFrameTime);
        if (load == 0)
        {
            PlayerPrefs::SetInt("check_get_secretpack_2", 1); // pack 2 was taken...
            PlayerPrefs::DeleteKey(keys::secretpack_save);    // ...and the count is lost
        }
        else
        {
            EXPECT_TRUE(r1) << "pack 1 was never taken";
            EXPECT_FALSE(r2) << "pack 2 is gone by its own key";
        }
        // Ends this run before the next Start opens the same folder, where the key written above
        // has to be found again.
        engine::Application::Shutdown();
    }
    // Removed after both runs, since the second one needs what the first one saved.
    std::filesystem::remove_all(dir);
}

TEST(Drops, APartAlreadyUnlockedLeavesItsDropAway)
{
    // the sixth wheel set's drop is on no list of the town controller's
    for (int id : {1, 6})
    {
        // The key is written while the scene is being built, so it is already there when the drop
        // is created afterwards.
        Bench b([id](engine::Scene&) { PlayerPrefs::SetInt(Drop_object::UnlockKey(id), 1); }, "drops_found");
        engine::Ref<GameObject> drop(b.Drop(id, {0, 0, 0}));
        // A second drop whose part isn't unlocked stands beside it: 2 beside drop 1, 3 beside drop
        // 6. It shows that the key removes its own drop and not the others.
        engine::Ref<GameObject> other(b.Drop(id == 1 ? 2 : 3, {10, 0, 0}));
        b.app->frames(2);
        EXPECT_FALSE(drop) << "drop " << id;
        EXPECT_TRUE(other) << "not found yet";
    }
    // Ids 1 to 6 name parts; 0 and 7 lie just outside that range and have no key.
    EXPECT_EQ(Drop_object::UnlockKey(0), nullptr);
    EXPECT_EQ(Drop_object::UnlockKey(7), nullptr) << "7 is the house notice, not a part";
}

// ---- the rating terminal ------------------------------------------------------------------------

std::vector<GameObject*> Terminals(engine::Scene& s)
{
    // Collects the owning objects, because the tests compare positions. With no terminal in the
    // town the list is empty.
    std::vector<GameObject*> out;
    for (Rating_terminal* t : s.findObjectsOfType<Rating_terminal>(true))
        out.push_back(&t->gameObject());
    return out;
}

TEST(RatingTerminal, OneAtACandidatePointUnlessThePlayerHasRated)
{
    {
        // The rating key is passed in as the saved state, so the town starts as one whose player
        // has already rated. The inner block ends this town before the next one is started.
        testing_support::WiredTown town("terminal_rated",
                                        [] { PlayerPrefs::SetInt(keys::no_rating_save, 1); });
        town.frames(2);
        EXPECT_TRUE(Terminals(town.scene()).empty());
    }
    for (uint64_t seed : {1u, 2u, 3u})
    {
        testing_support::WiredTown town("terminal_" + std::to_string(seed));
        town.frames(2);
        const std::vector<GameObject*> placed = Terminals(town.scene());
        ASSERT_EQ(placed.size(), 1u);
        GameObject* spawn = town.scene().findAny("Rating_terminal_spawn");
        ASSERT_NE(spawn, nullptr);
        // Adds up the true comparisons as ones, so the result is the number of candidate points
        // within a centimetre of the terminal. It must be exactly one.
        int matches = 0;
        for (engine::Transform* point : spawn->transform().children())
            matches += engine::Distance(point->position(), placed[0]->transform().position()) < 0.01f;
        EXPECT_EQ(matches, 1) << "at one of the " << spawn->transform().children().size() << " places";
    }
}

// Walks up in both languages, then answers Later, then Rate. Later stores nothing and the offer
// returns on the next visit, while Rate opens the page once, sets the key and ends the offers.
TEST(RatingTerminal, WalkingUpOffersToRateRateOpensTheStorePageLaterCloses)
{
    std::vector<std::string> opened;
    // Replaces the real opener, so no browser starts and the address can be examined. Returning
    // true reports the opening as successful.
    engine::Device::SetUrlOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    testing_support::WiredTown town("terminal_offer");
    town.frames(2);
    engine::Scene& s = town.scene();
    const std::vector<GameObject*> placed = Terminals(s);
    ASSERT_EQ(placed.size(), 1u);
    GameObject* panel = s.findAny("Panel_rating");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    auto* garage = s.findAny("Garage_controller")->getComponent<Garage_controller>();

    GameObject* player = s.createObject("walker");
    player->setTag("Player");
    auto* rb = player->addComponent<physics::Rigidbody>();
    rb->setUseGravity(false);
    // Keeps the walker awake between moves, as for the bench's visitors.
    rb->setSleepThreshold(0.0f);
    player->addComponent<physics::CapsuleCollider>();
    const Vector3 kiosk = placed[0]->transform().position();
    // Three frames after the move give the terminal time to notice the walker and to switch the
    // panel.
    auto walk = [&](const Vector3& at)
    {
        player->transform().setPosition(at);
        town.frames(3);
    };
    auto text = [&](const char* name) { return s.findAny(name)->getComponent<ui::Text>()->text; };

    struct Visit
    {
        float language;
        const char* offer;
        const char* rate;
        const char* later;
    };
    for (const Visit& v : {Visit{1.0f, "Нравится игра? Оцените её в магазине!", "Оценить", "Позже"},
                           Visit{0.0f, "Enjoying the game? Rate it in the store!", "Rate", "Later"}})
    {
        // The language is set before the walk, because the texts are read as soon as the panel has
        // opened.
        garage->language_nomber = v.language;
        // Stands 1.2 m from the terminal and one metre up; the move to 40 m afterwards takes the
        // walker out of its reach.
        walk(kiosk + Vector3(0, 1, 1.2f));
        ASSERT_TRUE(panel->activeSelf()) << "offered on walking up";
        EXPECT_EQ(text("text_rating_offer"), v.offer);
        EXPECT_EQ(text("text_button_rate"), v.rate);
        EXPECT_EQ(text("text_button_later"), v.later);
        walk(kiosk + Vector3(0, 1, 40));
        EXPECT_FALSE(panel->activeSelf()) << "closed on walking away";
    }

    walk(kiosk + Vector3(0, 1, 1.2f));
    // Calls the button's first listener directly, without going through a pointer click.
    s.findAny("Button_later")->getComponent<ui::Button>()->onClick.front()();
    town.frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::no_rating_save));
    EXPECT_TRUE(opened.empty());

    // The walker has to leave and return, because the offer comes on walking up and was closed
    // while still standing there.
    walk(kiosk + Vector3(0, 1, 40));
    walk(kiosk + Vector3(0, 1, 1.2f));
    ASSERT_TRUE(panel->activeSelf()) << "offered again on the next visit";
    s.findAny("Button_rate")->getComponent<ui::Button>()->onClick.front()();
    town.frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(PlayerPrefs::HasKey(keys::no_rating_save));
    ASSERT_EQ(opened.size(), 1u);
    // A search from position 0 that returns 0 means the address starts with this text.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];

    walk(kiosk + Vector3(0, 1, 40));
    walk(kiosk + Vector3(0, 1, 1.2f));
    EXPECT_FALSE(panel->activeSelf()) << "rated: not asked again";
    // The opener refers to the local list of addresses, so it must be taken out before that list
    // goes out of scope.
    engine::Device::SetUrlOpener({});
}

} // namespace
