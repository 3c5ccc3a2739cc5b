/*
 * Runs interstitials on one record kept for the whole process: the state of the initialisation,
 * the loads waiting for it and the placements that have an ad. Initialize answers through a posted
 * event, and a load asked for meanwhile waits in the record until then. A successful load enters
 * its placement, which Show takes out again once the overlay has opened. The record has no lock,
 * so calls belong on the main thread, where the events run too.
 */
#include "platform/adsdk/PrimaryAds.h"

#include "platform/adsdk/AdNetwork.h"
#include "platform/adsdk/Connectivity.h"
#include "platform/engine/Application.h"
#include "platform/engine/Shared.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace adsdk
{

std::string ToString(InitializationError e)
{
    return e == InitializationError::InvalidArgument ? "INVALID_ARGUMENT" : "INTERNAL_ERROR";
}
std::string ToString(LoadError e)
{
    switch (e)
    {
    case LoadError::Initialize:
        return "INITIALIZE_FAILED";
    case LoadError::NoFill:
        return "NO_FILL";
    case LoadError::InvalidArgument:
        return "INVALID_ARGUMENT";
    default:
        return "UNKNOWN";
    }
}
std::string ToString(ShowError e)
{
    switch (e)
    {
    case ShowError::NotInitialized:
        return "NOT_INITIALIZED";
    case ShowError::NotReady:
        return "NOT_READY";
    case ShowError::AlreadyShowing:
        return "ALREADY_SHOWING";
    default:
        return "INTERNAL_ERROR";
    }
}

namespace
{
// None and Pending make a load wait; Done and Failed both count as an answer, so after a failure a
// load is refused instead of waiting for good.
enum class InitState
{
    None,
    Pending,
    Done,
    Failed
};

// Per application run: the state goes with the run's start (a fresh Start resets every value).
struct Primary
{
    InitState init = InitState::None;
    std::vector<std::function<void()>> afterInit; // loads waiting for the initialisation
    std::set<std::string> ready;                  // placements with a loaded ad
};

// Must stay above `registered`: the statics of one file are set up in order, and the functions
// registered there read and replace this object.
Primary primary;
// a new application run (tests start several in one process) begins with a fresh network
[[maybe_unused]] const bool registered = []
{
    engine::SharedValues::Register(
        "PrimaryAds.initialized",
        [] { return engine::SharedValues::ToText(primary.init == InitState::Done); },
        [] { primary = Primary{}; });
    return true;
}();

Primary& State()
{
    return primary;
}

// Runs the loads that waited. `init` must already be Done or Failed, since each load checks it
// again. The list is moved out first so that a listener calling Initialize, which replaces the
// record, cannot pull it away under the loop.
void Answer(Primary& p)
{
    auto waiting = std::move(p.afterInit);
    p.afterInit.clear();
    for (auto& w : waiting)
        w();
}
} // namespace

void PrimaryAds::Initialize(const std::string& gameId, bool testMode, InitializationListener listener)
{
    (void)testMode; // house ads are the same in test mode
    Primary& p = State();
    p = Primary{};
    p.init = InitState::Pending;
    detail::Post(0.1f,
                 [gameId, listener]
                 {
                     Primary& s = State();
                     if (gameId.empty())
                     {
                         s.init = InitState::Failed;
                         if (listener.onInitializationFailed)
                             listener.onInitializationFailed(InitializationError::InvalidArgument,
                                                             "the game identifier is empty");
                     }
                     else
                     {
                         // Set before the listener runs, which then sees IsInitialized() true and
                         // may call Load; that load is posted by itself, not added to the waiting
                         // ones.
                         s.init = InitState::Done;
                         if (listener.onInitializationComplete) listener.onInitializationComplete();
                     }
                     Answer(s);
                 });
}

bool PrimaryAds::IsInitialized()
{
    return State().init == InitState::Done;
}

void PrimaryAds::Load(const std::string& placement, LoadListener listener)
{
    auto run = [placement, listener]
    {
        Primary& s = State();
        auto fail = [&](LoadError e, const std::string& m)
        {
            if (listener.onAdFailedToLoad) listener.onAdFailedToLoad(placement, e, m);
        };
        // Tested when the load runs, not when it was asked for, so loads that waited for a failed
        // initialisation end here.
        if (s.init != InitState::Done)
            return fail(LoadError::Initialize, "the ad network is not initialised");
        if (placement.empty()) return fail(LoadError::InvalidArgument, "no placement given");
        // the network answers once the device's connection is known
        std::shared_ptr<Probe> probe = Connectivity::Start();
        detail::PostWhen(
            detail::LoadLatency(), [probe] { return probe->isDone(); },
            [probe, placement, listener]
            {
                if (!probe->ok())
                {
                    if (listener.onAdFailedToLoad)
                        listener.onAdFailedToLoad(placement, LoadError::NoFill,
                                                  "no network: " + probe->error());
                    return;
                }
                // The set holds a placement once: after two loads of the same one, the first Show
                // uses up the entry and a second gets NotReady.
                State().ready.insert(placement);
                if (listener.onAdLoaded) listener.onAdLoaded(placement);
            });
    };
    Primary& p = State();
    // Even with the answer known, `run` is posted and not called, because its early failures call
    // the listener directly.
    if (p.init == InitState::Pending || p.init == InitState::None)
        p.afterInit.push_back(run);
    else
        detail::Post(0.0f, run);
}

bool PrimaryAds::IsReady(const std::string& placement)
{
    return State().ready.count(placement) > 0;
}

void PrimaryAds::Show(const std::string& placement, ShowListener listener)
{
    Primary& p = State();
    auto fail = [&](ShowError e, std::string m)
    {
        // The event copies what it needs, as it is delivered after Show has returned.
        if (listener.onShowFailure)
            detail::Post(0.0f, [listener, placement, e, m] { listener.onShowFailure(placement, e, m); });
    };
    if (p.init != InitState::Done)
        return fail(ShowError::NotInitialized, "the ad network is not initialised");
    if (!p.ready.count(placement)) return fail(ShowError::NotReady, "the placement has not loaded");
    detail::OverlayCallbacks cb;
    cb.clicked = [listener, placement]
    {
        if (listener.onShowClick) listener.onShowClick(placement);
    };
    cb.closed = [listener, placement](bool)
    {
        // an interstitial has no end to watch to: closing it is completing it
        if (listener.onShowComplete) listener.onShowComplete(placement, ShowCompletionState::Completed);
    };
    std::string why;
    if (!detail::OpenOverlay(detail::AdKind::Interstitial, detail::NextCard(), std::move(cb), &why))
        return fail(ShowError::AlreadyShowing, why);
    // Taken out only after the overlay has opened: a refused show leaves the placement ready for
    // another try.
    p.ready.erase(placement);
    if (listener.onShowStart) detail::Post(0.0f, [listener, placement] { listener.onShowStart(placement); });
}

} // namespace adsdk
