// The primary ad network: initialised once with the game's identifier, it loads and shows
// full-screen interstitials by placement. Its ads are the game's own house ads. Every listener
// is called later, on the main thread at the start of a frame, never inside the call that
// caused it. Loads fail without a network (`--offline`, or the connectivity probe failing).
#pragma once

#include <functional>
#include <string>

namespace adsdk
{

enum class InitializationError
{
    Internal,
    InvalidArgument, // an empty game identifier
};

enum class LoadError
{
    Unknown,
    Initialize, // the network did not initialise
    NoFill,     // nothing to show: no network
    InvalidArgument,
};

enum class ShowError
{
    NotInitialized,
    NotReady, // the placement has not loaded
    AlreadyShowing,
    Internal,
};

enum class ShowCompletionState
{
    Skipped, // closed before the end (interstitials may always be closed)
    Completed,
};

struct InitializationListener
{
    std::function<void()> onInitializationComplete;
    std::function<void(InitializationError, const std::string& message)> onInitializationFailed;
};

struct LoadListener
{
    std::function<void(const std::string& placement)> onAdLoaded;
    std::function<void(const std::string& placement, LoadError, const std::string& message)> onAdFailedToLoad;
};

struct ShowListener
{
    std::function<void(const std::string& placement, ShowError, const std::string& message)> onShowFailure;
    std::function<void(const std::string& placement)> onShowStart;
    std::function<void(const std::string& placement)> onShowClick;
    std::function<void(const std::string& placement, ShowCompletionState)> onShowComplete;
};

std::string ToString(InitializationError e);
std::string ToString(LoadError e);
std::string ToString(ShowError e);

class PrimaryAds
{
public:
    static void Initialize(const std::string& gameId, bool testMode, InitializationListener listener);
    static bool IsInitialized();
    // Loads the placement's ad; before the initialisation has answered it waits for it.
    static void Load(const std::string& placement, LoadListener listener);
    static bool IsReady(const std::string& placement);
    // Shows the placement's loaded ad (one show per load: load again afterwards).
    static void Show(const std::string& placement, ShowListener listener);
};

} // namespace adsdk
