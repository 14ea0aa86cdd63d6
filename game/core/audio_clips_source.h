#pragma once
// The clip catalogue: every sound the game makes, by role. Callers take a clip from here and hand
// it to the sound service; the first catalogue created becomes the live one.
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class AudioClipsSource : public eng::Component {
    ENG_COMPONENT(AudioClipsSource)
public:
    static inline eng::Ref<AudioClipsSource> Instance;

    eng::AudioClipPtr MainMenuClip;  // menu music
    eng::AudioClipPtr GamePlayClip;  // level music
    eng::AudioClipPtr GenericButtonClick;
    eng::AudioClipPtr LevelFailedClip;
    eng::AudioClipPtr LevelSuccessClip;
    eng::AudioClipPtr EvilLaugh;
    eng::AudioClipPtr MagicSound;
    eng::AudioClipPtr Door;
    eng::AudioClipPtr Drawl;
    eng::AudioClipPtr IncorectPassword;
    eng::AudioClipPtr death;
    eng::AudioClipPtr ShootM4;
    eng::AudioClipPtr ShootRocket;
    eng::AudioClipPtr emptyBullets;
    // Warnings that a monster is near, on top of the clips above.
    eng::AudioClipPtr MonsterStep;   // a footfall, placed where the monster walks
    eng::AudioClipPtr MonsterGrunt;  // placed where the monster is
    eng::AudioClipPtr Heartbeat;     // while a monster is close
    eng::AudioClipPtr ChaseMusic;    // looped over the level music while a monster chases
    eng::AudioClipPtr Explosion;     // placed where a rocket lands
    eng::AudioClipPtr BulletHit;     // placed where a rifle round lands

    void awake() override {
        if (!Instance) Instance = this;
    }
};
