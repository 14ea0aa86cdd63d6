#pragma once
// The "MainMenu" scene's controller: coin count, menu music, the play button, the settings panel
// with the music and effects switches, the information panel, the rate-us and privacy-policy
// links and the exit confirmation. Each public operation is bound to one button.
#include <atomic>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"

class MainMenuHandler : public eng::Component {
    ENG_COMPONENT(MainMenuHandler)
public:
    static inline eng::Ref<MainMenuHandler> instance;

    GameData* Gdata = nullptr;
    eng::Ref<eng::GameObject> MainPanel;
    eng::Ref<eng::GameObject> SettingPanel;
    eng::Ref<eng::GameObject> InfoPanel;
    eng::Ref<eng::GameObject> exitPanel;
    eng::Ref<eng::GameObject> musicOn, musicOff;
    eng::Ref<eng::GameObject> soundOn, soundOff;
    eng::Ref<eng::Text> coinsText;
    bool musicStatus = true;
    bool effectStatus = true;
    std::string RateUsAndriod;
    std::string privacyPolicy;
    // The short "Link not available" notice, shown when a link has no address or cannot open.
    eng::Ref<eng::GameObject> linkNotice;
    static constexpr float kLinkNoticeSeconds = 2.5f;

    void PlayBtn();
    void OpenSettingsBtn();
    void CloseSettingsBtn();
    void OpenInfoBtn();
    void CloseInfoBtn();
    void MusicEnable();
    void EffectsEnable();
    void RateUsBtn();
    void PrivacyPolicyBtn();
    void ExitButtonClick();
    void yesBtn();
    void NoBtn();
    void GenericBtnClick();
    void UpdateCoins();
    void HideLinkNotice();

    void awake() override;
    void start() override;
    void update() override;

protected:
    void bindOperations() override;

private:
    // Shows the switch images for the sound service's current state.
    void showSwitches();
    void openLink(const std::string& url, const char* which);
    void showLinkNotice();
    // Set by the opener's reaper thread when the browser could not be started; read each frame.
    std::shared_ptr<std::atomic<bool>> linkFailed_ = std::make_shared<std::atomic<bool>>(false);
};
