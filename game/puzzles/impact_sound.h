#pragma once
// ImpactSound: the sound of what a shot leaves where it lands (a rocket's blast), played once from
// there, on the spatial channel of its own object, as soon as the object wakes.
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "game/core/audio_clips_source.h"

class ImpactSound : public eng::Component {
    ENG_COMPONENT(ImpactSound)
public:
    eng::AudioClipPtr AudioClipsSource::*clip = nullptr;  // the catalogue's clip to play

    void start() override;
};
