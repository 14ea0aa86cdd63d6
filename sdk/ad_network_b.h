#pragma once
// Stand-in for ad network B's SDK: initialise with a game id, a test-mode flag and a listener;
// load and show placements with listeners. Callbacks arrive on the SDK's worker thread; the SDK
// keeps a listener alive until it has called it. In test mode every load fills. A placement that
// has loaded can be shown again (the network serves it from its cache). Main thread for calls.
#include <memory>
#include <string>

namespace sdk::network_b {

enum class InitializationError { Internal, InvalidArgument };
enum class LoadError { NoFill, NotInitialized, InvalidArgument };
enum class ShowError { NotReady, NotInitialized, AlreadyShowing };
enum class ShowCompletionState { Completed, Skipped, Unknown };

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void onAdLoaded(const std::string& placementId) = 0;
    virtual void onAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void onShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& placementId) = 0;
    virtual void onShowClick(const std::string& placementId) = 0;
    virtual void onShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

void initialize(const std::string& gameId, bool testMode, std::shared_ptr<InitializationListener> listener);
bool isInitialized();
void load(const std::string& placementId, std::shared_ptr<LoadListener> listener);
// Placements named in AdRuntimeSettings::networkBRewardedPlacements (the network's own record
// of which placements pay out) run the rewarded countdown; others are interstitials.
void show(const std::string& placementId, std::shared_ptr<ShowListener> listener);

}  // namespace sdk::network_b
