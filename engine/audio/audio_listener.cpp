/*
 * Registers the listener with the current AudioSystem while enabled; destruction repeats the
 * removal, which does nothing if already done.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace eng {

void AudioListener::onEnable() {
    if (AudioSystem* sys = AudioSystem::current()) sys->addListener(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* sys = AudioSystem::current()) sys->removeListener(*this);
}

void AudioListener::onDestroy() { onDisable(); }

}  // namespace eng
