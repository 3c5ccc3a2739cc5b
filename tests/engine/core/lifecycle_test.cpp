// The component lifecycle, destruction, references, templates and scene loading.
#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

using namespace engine;
using testing_support::TestApp;

namespace
{
// Runs scenes frame by frame and compares what their components report with the exact order
// expected. Components append "name:Phase" lines to this shared journal, and tests that compare it
// clear it before building their TestApp, because Awake and OnEnable are already written while the
// app is constructed. Destruction and scene switches take effect at the end of a frame, so tests
// make the request, run a frame, and then look at pointers, Refs or lookups. The quit tests go
// further and end the whole run, by a shutdown call or by a signal.
std::vector<std::string> journal;

// The per-frame phases write to the journal only on their first call, so sixty frames still give a
// short list to compare, while the counters go on counting every call. OnApplicationQuit is only
// counted and leaves no journal line.
struct Recorder : Component
{
    std::string tag = "r";
    int fixed = 0, updates = 0, lates = 0, quits = 0;
    void Awake() override { journal.push_back(tag + ":Awake"); }
    void OnEnable() override { journal.push_back(tag + ":OnEnable"); }
    void Start() override { journal.push_back(tag + ":Start"); }
    void FixedUpdate() override
    {
        if (fixed++ == 0) journal.push_back(tag + ":FixedUpdate");
    }
    void Update() override
    {
        if (updates++ == 0) journal.push_back(tag + ":Update");
    }
    void LateUpdate() override
    {
        if (lates++ == 0) journal.push_back(tag + ":LateUpdate");
    }
    void OnDisable() override { journal.push_back(tag + ":OnDisable"); }
    void OnApplicationQuit() override { ++quits; }
    void OnDestroy() override { journal.push_back(tag + ":OnDestroy"); }
};

// Finds its sibling in Awake: only possible if the whole tree exists before anyone wakes.
struct SiblingSeeker : Component
{
    bool sawSibling = false;
    void Awake() override { sawSibling = gameObject().getComponent<Recorder>() != nullptr; }
};
} // namespace

TEST(Lifecycle, AwakeThenStartBeforeTheFirstUpdateAndFiftyStepsASecond)
{
    journal.clear();
    Recorder* r = nullptr;
    // The builder runs inside the constructor, so r is set and the object is awake and enabled by
    // the next line. Start is missing from the journal there, as it waits for the first frame.
    TestApp app([&](Scene& s) { r = s.createObject("thing")->addComponent<Recorder>(); });
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    app.frames(60);
    // the first 1/60 s frame is shorter than one 0.02 s step, so the first FixedUpdate comes next frame
    const std::vector<std::string> expected{"r:Awake",  "r:OnEnable",   "r:Start",
                                            "r:Update", "r:LateUpdate", "r:FixedUpdate"};
    EXPECT_EQ(journal, expected);
    // 60 frames of 1/60 s make one second, and 1 / 0.02 gives 50 fixed steps. Update and
    // LateUpdate follow the frames instead, hence 60 each.
    EXPECT_EQ(r->fixed, 50);
    EXPECT_EQ(r->updates, 60);
    EXPECT_EQ(r->lates, 60);
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisabledComponentsGetNoFrames)
{
    journal.clear();
    GameObject* hidden = nullptr;
    Recorder* off = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            hidden = s.createObject("hidden");
            // Deactivated before the component is added, so the Recorder has no active moment in
            // which it could wake.
            hidden->setActive(false);
            hidden->addComponent<Recorder>()->tag = "h";
            off = s.createObject("off")->addComponent<Recorder>();
            // The tag is set after addComponent, yet the journal shows "o:Awake" and not
            // "r:Awake": components added while a scene is being built wake only after the builder
            // has finished with them.
            off->tag = "o";
            // Disabling the component does not stop Awake, because its object is active. It does
            // hold back OnEnable, Start and the frame phases.
            off->setEnabled(false);
        });
    app.frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"o:Awake"}));
    EXPECT_EQ(off->updates, 0);
    // Three frames give 0.05 s, of which two steps of 0.02 s are used and 0.01 s is left. The next
    // frame raises that to about 0.027 s, enough for one step, so FixedUpdate comes right after
    // Start and before Update.
    hidden->setActive(true);
    app.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"o:Awake", "h:Awake", "h:OnEnable", "h:Start",
                                                 "h:FixedUpdate", "h:Update", "h:LateUpdate"}))
        << "three frames of 1/60 s left the accumulator ready for a step";
}

TEST(Lifecycle, TemplateComponentsWakeTogetherAndFindEachOther)
{
    TestApp app;
    Template car = [](Scene& s)
    {
        GameObject* root = s.createObject("car");
        // The seeker is added before the Recorder it looks for. If addComponent called Awake at
        // once, the sibling would not exist yet and sawSibling would stay false.
        auto* seeker = root->addComponent<SiblingSeeker>();
        root->addComponent<Recorder>();
        (void)seeker;
        return root;
    };
    // The position and rotation given here must end up on the root the template returns; z = 3 and
    // a yaw of 90 degrees are checked below.
    GameObject* made = Instantiate(car, {1, 2, 3}, Euler(0, 90, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->getComponent<SiblingSeeker>()->sawSibling);
    EXPECT_NEAR(made->transform().position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(made->transform().eulerAngles().y, 90.0f, 1e-3f);
}

// Each per-frame loop visits only the components that have that phase, yet every one that has it
// hears it: through a base class, through an override the engine cannot see, in creation order
// across kinds, and not when switched off or destroyed earlier in the same loop.
struct Ticker : Component
{
    std::string name;
    void Update() override { journal.push_back(name + ":Update"); }
};
// Has no Update of its own, so a check that looks only at the class itself for an override would
// miss the one inherited from Ticker.
struct InheritsTicker : Ticker
{
};
// The override is private, so outside code cannot name it to find out whether it exists. A virtual
// call through Component still reaches it, and the test demands that it does.
class HiddenLate : public Component
{
public:
    std::string name;

private:
    void LateUpdate() override { journal.push_back(name + ":LateUpdate"); }
};
// Acts once, in the middle of the Update loop, then clears both pointers. Without that, the next
// frame would use doomed after its object is gone, and would switch the target off again.
struct Switcher : Component
{
    Component* target = nullptr;
    GameObject* doomed = nullptr;
    void Update() override
    {
        journal.push_back("switch:Update");
        if (target) target->setEnabled(false);
        if (doomed) scene().destroy(doomed);
        target = nullptr;
        doomed = nullptr;
    }
};

TEST(Lifecycle, EachPhaseReachesItsComponentsInCreationOrder)
{
    journal.clear();
    Switcher* sw = nullptr;
    Ticker* later = nullptr;
    GameObject* doomedOwner = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            s.createObject("a")->addComponent<InheritsTicker>()->name = "a";
            s.createObject("b")->addComponent<HiddenLate>()->name = "b";
            sw = s.createObject("switch")->addComponent<Switcher>();
            later = s.createObject("c")->addComponent<Ticker>();
            later->name = "c";
            doomedOwner = s.createObject("d");
            doomedOwner->addComponent<Ticker>()->name = "d";
        });
    app.frames(1);
    // The whole Update loop finishes before any LateUpdate, so b comes last although it was
    // created second. Within Update the order is that of creation: a, switch, c, d.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "switch:Update", "c:Update", "d:Update",
                                                 "b:LateUpdate"}));
    journal.clear();
    // Both targets were created after the switch, so their turn in this loop is still to come when
    // it acts on them.
    sw->target = later;
    sw->doomed = doomedOwner;
    app.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "switch:Update", "d:Update", "b:LateUpdate"}))
        << "switched off in the loop: skipped at once; destroyed: gone at the end of the frame";
    journal.clear();
    app.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "switch:Update", "b:LateUpdate"}));
    journal.clear();
    // When enabled again, c returns to its old place by creation order, ahead of the new object e,
    // and is not put at the end of the list.
    later->setEnabled(true);
    Application::activeScene()->createObject("e")->addComponent<Ticker>()->name = "e";
    app.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "switch:Update", "c:Update", "e:Update",
                                                 "b:LateUpdate"}));
}

// Finding by name or tag follows renames and retags, keeps creation order whatever the order of
// the renames, and forgets destroyed objects.
TEST(Scenes, LookupByNameAndTagFollowsRenamesInCreationOrder)
{
    TestApp app;
    Scene& s = *Application::activeScene();
    GameObject* older = s.createObject("older");
    GameObject* newer = s.createObject("Player");
    EXPECT_EQ(Find("Player"), newer);
    older->setName("Player");
    EXPECT_EQ(Find("Player"), older) << "the elder of two namesakes answers, however late it took the name";
    EXPECT_EQ(Find("older"), nullptr);
    older->setActive(false);
    // Find passes over inactive objects, so the younger namesake answers for now. findAny on the
    // next line ignores the active state and still gives the elder.
    EXPECT_EQ(Find("Player"), newer);
    EXPECT_EQ(s.findAny("Player"), older);
    older->setActive(true);
    // Renaming away and back must not send older behind newer. An index that simply appended on
    // each rename would give newer here.
    older->setName("x");
    older->setName("Player");
    EXPECT_EQ(Find("Player"), older);

    GameObject* child = s.createObject("Wheel", &newer->transform());
    // Two objects are called Player, and the elder, which a plain Find gives, has no children. The
    // path search must therefore go on to the next namesake to reach the wheel.
    EXPECT_EQ(Find("Player/Wheel"), child);
    child->setName("Tyre");
    EXPECT_EQ(Find("Player/Wheel"), nullptr);
    EXPECT_EQ(Find("Player/Tyre"), child);

    newer->setTag("Vehicle");
    older->setTag("Vehicle");
    // newer was tagged first, but the list follows creation order, so older leads.
    EXPECT_EQ(FindGameObjectsWithTag("Vehicle"), (std::vector<GameObject*>{older, newer}));
    newer->setTag("Untagged");
    EXPECT_EQ(FindWithTag("Vehicle"), older);

    Destroy(older);
    EXPECT_EQ(Find("Player"), newer) << "a destroyed object is not found even before it goes";
    app.frames(1);
    EXPECT_EQ(Find("Player"), newer);
    EXPECT_EQ(FindWithTag("Vehicle"), nullptr);
    // The name older carried for a moment must not leave an entry behind that points to a
    // destroyed object.
    EXPECT_EQ(s.findAny("x"), nullptr);
}

TEST(Destruction, RefReadsNullOnlyAfterTheFrameEnds)
{
    TestApp app;
    GameObject* o = app.scene().createObject("coin");
    GameObject* child = app.scene().createObject("light", &o->transform());
    auto* r = o->addComponent<Recorder>();
    // Three handles, but only the parent is destroyed: its child and its component must go with
    // it, and each Ref must then read null instead of dangling.
    Ref<GameObject> ref(o);
    Ref<GameObject> childRef(child);
    Ref<Recorder> compRef(r);
    Destroy(o);
    EXPECT_TRUE(ref) << "an object lives until the end of the frame";
    app.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(compRef);
    EXPECT_EQ(Find("coin"), nullptr);
}

TEST(Destruction, DelayedAndComponentAlone)
{
    TestApp app;
    GameObject* o = app.scene().createObject("ring");
    auto* a = o->addComponent<Recorder>();
    auto* b = o->addComponent<SiblingSeeker>();
    Ref<Recorder> aRef(a);
    Ref<SiblingSeeker> bRef(b);
    Ref<GameObject> oRef(o);
    Destroy(a);
    app.frames(1);
    EXPECT_FALSE(aRef);
    EXPECT_TRUE(bRef);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);

    GameObject* spark = app.scene().createObject("spark");
    Ref<GameObject> sparkRef(spark);
    // Times from these two calls: after 0.4 s the spark (0.3 s) is gone, at 0.9 s the ring (1.0 s)
    // still lives, and at 1.1 s it is gone too. A queue served strictly in the order of the calls
    // would keep the spark waiting behind the ring.
    Destroy(o, 1.0f);
    Destroy(spark, 0.3f); // queued after a later one, gone first
    app.seconds(0.4f);
    EXPECT_FALSE(sparkRef);
    app.seconds(0.5f);
    EXPECT_TRUE(oRef);
    app.seconds(0.2f);
    EXPECT_FALSE(oRef);
}

TEST(Scenes, LoadAtTheEndOfTheFrameWithLookupByNameAndTag)
{
    TestApp app;
    Application::RegisterScene(2,
                               [](Scene& s)
                               {
                                   s.createObject("Game_controller");
                                   s.createObject("car1")->setTag("Vehicle");
                                   s.createObject("car2")->setTag("Vehicle");
                                   GameObject* hidden = s.createObject("car3");
                                   hidden->setTag("Vehicle");
                                   hidden->setActive(false);
                                   GameObject* ui = s.createObject("Canvas");
                                   s.createObject("panel", &ui->transform());
                               });
    Application::LoadScene(2);
    EXPECT_EQ(Application::activeScene()->buildIndex(), 0) << "the switch waits for the end of the frame";
    app.frames(1);
    EXPECT_EQ(Application::activeScene()->buildIndex(), 2);
    EXPECT_NE(Find("Game_controller"), nullptr);
    EXPECT_EQ(FindGameObjectsWithTag("Vehicle").size(), 2u) << "inactive objects are not found";
    EXPECT_EQ(Find("car3"), nullptr);
    EXPECT_NE(Application::activeScene()->findAny("car3"), nullptr);
    EXPECT_NE(Find("Canvas/panel"), nullptr);
}

TEST(Quit, HeadlessEndAndSignalsCallApplicationQuitOnce)
{
    // The first pass ends the run by Shutdown alone, the second by SIGTERM followed by Shutdown.
    // Both must count exactly one quit.
    for (int viaSignal = 0; viaSignal < 2; ++viaSignal)
    {
        Recorder* r = nullptr;
        int quits = -1;
        // The Recorder does not outlive the shutdown, so its counter is copied out in OnDestroy.
        // This needs the sibling Recorder to be still allocated at that moment. quits starts at
        // -1, which tells "OnDestroy did not run" from "no quit was heard", which would give 0.
        struct Watch : Component
        {
            Recorder** r;
            int* out;
            void OnDestroy() override { *out = (*r)->quits; }
        };
        {
            TestApp app(
                [&](Scene& s)
                {
                    GameObject* o = s.createObject("q");
                    r = o->addComponent<Recorder>();
                    auto* w = o->addComponent<Watch>();
                    w->r = &r;
                    w->out = &quits;
                });
            AppConfig c = Application::config();
            if (viaSignal)
            {
                app.frames(2);
                // raise returns only after the handler has run, but the frame loop has to notice
                // the request, so one more frame passes before quitting() is checked.
                std::raise(SIGTERM);
                app.frames(1);
                EXPECT_TRUE(Application::quitting());
            }
            Application::Shutdown(); // the end of a run
            Application::Shutdown(); // a second call changes nothing
        }
        EXPECT_EQ(quits, 1) << (viaSignal ? "SIGTERM" : "end of run");
    }
}

// A run asked to end while it is still starting, before its first scene is built, ends as that
// build begins: no frame would look at the request until the build (seconds long) is over.
TEST(Quit, ASignalBeforeTheFirstSceneEndsTheRunAsItsBuildBegins)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child is this process as it stands, its folder too
    const std::string dir = testing_support::FreshDir("signal-before-load");
    // The block runs in a child process, so the signal and the exit do not touch the test program.
    // std::exit(0) is reached only if LoadSceneNow returns, and that fails the test, because the
    // status must be 128 + 15 = 143.
    EXPECT_EXIT(
        {
            Application::Start(AppConfig::Headless(dir));
            Application::RegisterScene(3, [](Scene&) { std::fputs("the scene was built\n", stderr); });
            std::raise(SIGTERM);
            Application::LoadSceneNow(3);
            std::exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM), "stopped while a scene was loading");
    std::filesystem::remove_all(dir);
}
