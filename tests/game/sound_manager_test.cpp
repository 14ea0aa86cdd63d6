/*
 * Tests the one SoundManager that is kept across scenes: how it comes into being, how the master,
 * music and effects switches gate playing, and how background tunes and the chase layer replace or
 * accompany each other. SoundWorld supplies scenes and clips, and its sound() loads a scene and
 * fetches the manager. Tests then call the manager and read the outcome from its channels, from
 * the world's audio and from the recorder's list of play requests. Stored switches have to be in
 * the preferences before the manager is fetched.
 */
#include "game/core/sound_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/core/audio_clips_source.h"
#include "game/core/game_manager.h"
#include "tests/support/game_world.h"

namespace {

// A constant level of 0.1 for the given time at 44100 samples a second, so 0.5 seconds makes 22050
// samples.
eng::AudioClipPtr clip(const std::string& name, double seconds = 1.0) {
    return std::make_shared<eng::AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(44100 * seconds), 0.1f));
}

class SoundWorld : public GameWorld {
public:
    SoundWorld() {
        scene("Menu", [](eng::Scene& s) { s.create("Floor"); });
        scene("Next", [](eng::Scene& s) { s.create("Floor"); });
    }
    // Loads Menu each time it is called, so a test calls it once per world and keeps the
    // reference.
    SoundManager& sound() {
        load("Menu");
        SoundManager* s = SoundManager::instance();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    eng::AudioClipPtr music = clip("MainMenuClip", 20), click = clip("GenericButtonClick", 0.2),
                      door = clip("Door", 0.5);
};

TEST(SoundManager, CreatedOnceOnFirstUseAndKeptAcrossSceneLoads) {
    SoundWorld w;
    SoundManager& first = w.sound();
    EXPECT_EQ(first.gameObject().name(), "(singleton) SoundManager");
    EXPECT_EQ(SoundManager::instance(), &first);
    EXPECT_EQ(w.countLog("was created and kept across scene loads"), 1);
    w.engine.scenes().loadScene("Next");
    w.frames(1);
    EXPECT_EQ(SoundManager::instance(), &first);
    EXPECT_EQ(w.engine.findObjectsOfType<SoundManager>().size(), 1u);
}

TEST(SoundManager, AServiceAlreadyInTheSceneIsUsed) {
    SoundWorld w;
    w.scene("WithService", [](eng::Scene& s) { s.create("Audio").addComponent<SoundManager>(); });
    w.load("WithService");
    SoundManager* found = SoundManager::instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name(), "Audio");
    EXPECT_EQ(w.countLog("[Singleton] Using instance already created: Audio"), 1);
}

TEST(SoundManager, NoInstanceOnceTheServiceIsDestroyed) {
    SoundWorld w;
    // A frame is run so that the destruction has taken hold; from then on instance() returns null
    // and logs why, where a first use would have created a service.
    eng::destroy(&w.sound().gameObject());
    w.frames(1);
    EXPECT_EQ(SoundManager::instance(), nullptr);
    EXPECT_EQ(w.countLog("[Singleton] Instance 'SoundManager' already destroyed on application quit. Won't create "
                         "again - returning null."),
              1);
}

TEST(SoundManager, MusicAndEffectsSwitchesSilenceOnlyTheirOwnChannel) {
    SoundWorld w;
    SoundManager& s = w.sound();
    s.PlayBackgroundMusic(w.music);
    s.PlayEffect(w.door);
    s.MusicEnabled(false);
    EXPECT_FALSE(s.musicChannel()->isPlaying());
    s.PlayEffect(w.click);
    EXPECT_TRUE(s.effectsChannel()->isPlaying());
    s.MusicEnabled(true);
    EXPECT_TRUE(s.musicChannel()->isPlaying());  // the tune comes back with the switch
    s.EffectsEnabled(false);
    EXPECT_FALSE(s.effectsChannel()->isPlaying());
    // Dropped, not held for later: the list at the end has a single click, the one played while
    // effects were on.
    s.PlayEffect(w.click);
    EXPECT_FALSE(s.effectsChannel()->isPlaying());
    EXPECT_TRUE(s.musicChannel()->isPlaying());
    EXPECT_EQ(w.audio->effectsPlayed(), (std::vector<std::string>{"Door", "GenericButtonClick"}));
}

// Resume and EnableSounds(true) bring back only what the player's own switches allow.
TEST(SoundManager, TheMasterSwitchComingBackKeepsThePlayersSwitchesOff) {
    SoundWorld w;
    SoundManager& s = w.sound();
    s.PlayBackgroundMusic(w.music);
    s.MusicEnabled(false);
    s.EffectsEnabled(false);
    // Both ways run on the same manager, so the second pass also starts from the state the first
    // one left.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Resume" : "EnableSounds(true)");
        s.Pause();
        if (way == 0)
            s.Resume();
        else
            s.EnableSounds(true);
        EXPECT_FALSE(s.musicChannel()->enabled());
        EXPECT_FALSE(s.effectsChannel()->enabled());
        s.PlayBackgroundMusic(w.music);
        s.PlayEffect(w.click);
        EXPECT_FALSE(s.musicChannel()->isPlaying());
        EXPECT_FALSE(s.effectsChannel()->isPlaying());
    }
    s.MusicEnabled(true);
    EXPECT_TRUE(s.musicChannel()->enabled());
    EXPECT_FALSE(s.effectsChannel()->enabled());
}

// In the background the game's sound holds, and the dump says the music is not playing; back in
// the foreground it goes on.
TEST(SoundManager, AudioPausesInTheBackground) {
    SoundWorld w;
    w.scene("WithManager", [](eng::Scene& s) { s.create("GameManager").addComponent<GameManager>(); });
    w.load("WithManager");
    SoundManager& s = *SoundManager::instance();
    s.PlayBackgroundMusic(w.music);
    w.frames(1);
    EXPECT_TRUE(w.audio->soundDump().at("musicPlaying").get<bool>());
    w.engine.notifyPause(true);
    EXPECT_TRUE(w.audio->paused());
    EXPECT_FALSE(w.audio->soundDump().at("musicPlaying").get<bool>());
    w.engine.notifyPause(false);
    EXPECT_FALSE(w.audio->paused());
    EXPECT_TRUE(w.audio->soundDump().at("musicPlaying").get<bool>());
}

TEST(SoundManager, EffectsOverlapAndMusicRestartsFromTheBeginning) {
    SoundWorld w;
    SoundManager& s = w.sound();
    s.PlayEffect(w.click);
    s.PlayEffect(w.click);
    EXPECT_EQ(w.recorder().playingCount(), 2u);
    s.PlayBackgroundMusic(w.music);
    w.frames(30);
    s.PlayBackgroundMusic(w.music);
    int musicStarts = 0;
    // Each request adds 1 when it is the looping menu music and 0 otherwise, so the two clicks do
    // not count.
    for (auto& r : w.recorder().requests()) musicStarts += r.clip == "MainMenuClip" && r.loop;
    EXPECT_EQ(musicStarts, 2);
    EXPECT_EQ(w.audio->musicClip(), "MainMenuClip");
    EXPECT_TRUE(w.audio->musicPlaying());
}

TEST(SoundManager, StoredMasterSwitchOffSilencesEverythingWhileTheChannelSwitchesReadOn) {
    SoundWorld w;
    // The master switch is kept apart from the other two: they still read as on below although
    // nothing plays.
    eng::PrefsStore::instance().setString("sounds_settings_key", "False");
    SoundManager& s = w.sound();
    s.PlayBackgroundMusic(w.music);
    s.PlayEffect(w.click);
    s.PlayVocal(w.door);
    EXPECT_TRUE(w.recorder().requests().empty());
    EXPECT_FALSE(s.EnableSounds());
    EXPECT_TRUE(s.MusicEnabled());
    EXPECT_TRUE(s.EffectsEnabled());
    s.PlayEffect(w.door, true);  // the looping form is not gated
    // One request in all: the three calls refused above were not queued.
    EXPECT_EQ(w.recorder().requests().size(), 1u);
}

TEST(SoundManager, ChannelSwitchesSurviveARestart) {
    {
        SoundWorld w;
        w.sound().MusicEnabled(false);
        // The switch is stored as text as soon as it is set, with no separate saving step.
        EXPECT_EQ(eng::PrefsStore::instance().getString(SoundManager::kMusicEnabledKey), "False");
    }
    // A new run with the same preference store (the world resets it, so put the choice back).
    SoundWorld w;
    eng::PrefsStore::instance().setString(SoundManager::kMusicEnabledKey, "False");
    SoundManager& s = w.sound();
    EXPECT_FALSE(s.MusicEnabled());
    EXPECT_TRUE(s.EffectsEnabled());
    s.PlayBackgroundMusic(w.music);
    EXPECT_FALSE(s.musicChannel()->isPlaying());
}

TEST(SoundManager, PlayWithoutDefaultClipWarns) {
    SoundWorld w;
    SoundManager& s = w.sound();
    // With no clip to fall back on, the call only warns; after DefaultBGClip the same call starts
    // that clip as music.
    s.Play();
    EXPECT_EQ(w.countLog("Default Audio Clip is required for SoundManager "), 1);
    s.DefaultBGClip(w.music);
    s.Play();
    EXPECT_EQ(w.audio->musicClip(), "MainMenuClip");
}

// The theme of the scene left behind gives its samples back; it is there again, the same samples,
// when its scene comes back. Playing the same tune again (a level restarted) keeps it.
TEST(SoundManager, TheTuneTakenOverFromIsLetGoOfAndMadeAgainForItsScene) {
    SoundWorld w;
    SoundManager& s = w.sound();
    // These count how often each tune's samples are made. They are atomic, as the making may
    // happen on another thread than the test's.
    std::atomic<int> menuMade{0}, levelMade{0};
    auto tune = [](std::atomic<int>& made, float level) {
        return eng::AudioClip::deferred(
            "tune", 2,
            [&made, level] {
                ++made;
                return std::vector<float>(4410, level);
            },
            false);
    };
    const eng::AudioClipPtr menu = tune(menuMade, 0.25f), level = tune(levelMade, -0.5f);
    // Runs frames until the samples are there, sleeping a millisecond each round to give the
    // making time. It gives up after 2000 rounds, and the caller's ASSERT_TRUE then fails.
    auto madeBy = [&w](const eng::AudioClipPtr& c) {
        for (int i = 0; i < 2000 && !c->ready(); ++i) {
            w.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return c->ready();
    };
    s.PlayBackgroundMusic(menu);
    ASSERT_TRUE(madeBy(menu));
    // A copy, taken now, because the clip lets its samples go when the level's tune starts.
    const std::vector<int16_t> menuSamples = menu->pcm();

    s.StopBackgroundMusic(menu);
    s.PlayBackgroundMusic(level);
    EXPECT_FALSE(menu->ready()) << "the menu theme is let go of in play";
    ASSERT_TRUE(madeBy(level));
    s.PlayBackgroundMusic(level);  // the level restarted
    EXPECT_TRUE(level->ready());
    EXPECT_EQ(levelMade.load(), 1);

    s.PlayBackgroundMusic(menu);
    EXPECT_FALSE(level->ready());
    ASSERT_TRUE(madeBy(menu));
    EXPECT_EQ(menu->pcm(), menuSamples);
    // One making for each time the tune was taken up: at first, and again after the level's tune
    // had replaced it.
    EXPECT_EQ(menuMade.load(), 2);
    EXPECT_TRUE(s.musicChannel()->isPlaying());
}

}  // namespace

TEST(SoundManager, TheChaseLayerFadesInOverTheMusicFollowsItsSwitchAndVolumeAndFadesOut) {
    SoundWorld w;
    SoundManager& s = w.sound();
    // Added after sound(), which has loaded the scene it lives in; a frame later it is the shared
    // instance that offers the chase clip.
    auto& catalogue = w.engine.scenes().activeScene()->create("Catalogue").addComponent<AudioClipsSource>();
    catalogue.ChaseMusic = clip("ChaseMusic", 8);
    w.frames(1);
    ASSERT_EQ(AudioClipsSource::Instance.get(), &catalogue);
    eng::AudioSource& layer = *s.chaseChannel();
    s.PlayBackgroundMusic(w.music);
    s.MusicVolume(0.5f);
    s.ChaseLayer(true);
    EXPECT_TRUE(layer.isPlaying());
    EXPECT_EQ(layer.volume(), 0.0f) << "faded in, not cut in";
    // The last request is the chase clip and the one before it the music, so the layer must name
    // the music's voice as the one to keep step with.
    const auto& requests = w.recorder().requests();
    ASSERT_EQ(requests.back().clip, "ChaseMusic");
    EXPECT_EQ(requests.back().inStepWith, requests[requests.size() - 2].voice) << "on the music's beat";
    EXPECT_EQ(requests[requests.size() - 2].clip, "MainMenuClip");
    w.seconds(0.4);
    // The fade is a straight line up to the music volume of 0.5: after 0.4 seconds it has covered
    // 0.4 / kChaseFadeIn of the way.
    EXPECT_NEAR(layer.volume(), 0.5f * 0.4f / SoundManager::kChaseFadeIn, 0.02f);
    w.seconds(0.6);
    EXPECT_NEAR(layer.volume(), 0.5f, 1e-4f) << "at the music's volume";
    EXPECT_EQ(w.audio->musicClip(), "MainMenuClip") << "a layer over the music, not a new tune";
    EXPECT_TRUE(s.musicChannel()->isPlaying());

    s.MusicEnabled(false);
    w.frames(2);
    EXPECT_FALSE(layer.isPlaying()) << "music off silences the layer too";
    s.MusicEnabled(true);
    w.frames(2);
    EXPECT_TRUE(layer.isPlaying()) << "and brings it back while the chase goes on";

    s.ChaseLayer(false);
    w.seconds(1.0);
    // The fall is a straight line as well: one second takes 1 / kChaseFadeOut off the full volume.
    // At 2.1 seconds in all the layer must have stopped.
    EXPECT_NEAR(layer.volume(), 0.5f * (1.0f - 1.0f / SoundManager::kChaseFadeOut), 0.02f);
    w.seconds(1.1);
    EXPECT_FALSE(layer.isPlaying()) << "faded out and stopped";

    // A new tune ends the chase at once.
    s.ChaseLayer(true);
    // Half a second lets the layer rise again; no frame runs between the new tune and the checks,
    // so the stop has to happen inside PlayBackgroundMusic.
    w.seconds(0.5);
    s.PlayBackgroundMusic(clip("GamePlayClip", 20));
    EXPECT_FALSE(layer.isPlaying());
    EXPECT_EQ(s.chaseLevel(), 0.0f);
}
