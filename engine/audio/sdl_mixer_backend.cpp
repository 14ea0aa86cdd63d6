/*
 * Plays each voice on an SDL_mixer channel from a clip converted to the device's format. play
 * passes a ready clip to start, or parks it in waiting_ until update finds it ready; start fetches
 * the chunk, picks a channel and records the voice as its owner. stop, setGain and isPlaying
 * therefore look in both places for an id. limitOutput is the one method run on the audio thread,
 * where it works on the summed mix.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/log.h"

namespace eng {
namespace {
constexpr int kLoopChannels = 2;  // reserved for looping voices
constexpr int kStartChannels = 24;
constexpr int kMaxChannels = 64;
constexpr int kChunkSize = 1024;  // frames per device buffer: ~23 ms at 44.1 kHz

// Gain 1 becomes 64 of SDL_mixer's 128 and gain 0.5 becomes 32; gains outside 0..1 are clamped
// first.
int toMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * SdlMixerBackend::kHeadroom * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string* error) {
    auto fail = [error](const std::string& what) -> std::unique_ptr<SdlMixerBackend> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio subsystem");
    // Float first: its mix is not clamped, so the limiter can bring a loud sum back under full
    // scale; 16-bit where the device cannot have float.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, kChunkSize) != 0 &&
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        std::string why = std::string("open device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (error) *error = why;
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer may settle on another rate, format or channel count than asked, so conversion and
    // limiting go by what it reports.
    Mix_QuerySpec(&freq, &format, &channels);
    b->frequency_ = freq;
    b->format_ = format;
    b->deviceChannels_ = channels;
    b->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)), 0);
    Mix_ReserveChannels(kLoopChannels);
    // Must be in place before the hook is installed: from then on the audio thread may use it.
    b->limiter_ = OutputLimiter(freq);
    Mix_SetPostMix(&SdlMixerBackend::limitOutput, b.get());
    return b;
}

bool SdlMixerBackend::floatMix() const { return format_ == AUDIO_F32SYS; }

void SdlMixerBackend::limitOutput(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlMixerBackend*>(self);
    const int channels = std::max(b->deviceChannels_, 1);
    if (b->floatMix()) {
        const size_t samples = static_cast<size_t>(bytes) / sizeof(float);
        b->limiter_.process(reinterpret_cast<float*>(stream), samples / static_cast<size_t>(channels), channels);
        return;
    }
    if (b->format_ != AUDIO_S16SYS) return;
    // 16-bit: the sum was clamped already; limiting still keeps the next peaks off the rails.
    auto* s16 = reinterpret_cast<int16_t*>(stream);
    const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
    float frame[8];
    const size_t step = static_cast<size_t>(std::min(channels, 8));
    for (size_t i = 0; i + step <= samples; i += step) {
        for (size_t c = 0; c < step; ++c) frame[c] = static_cast<float>(s16[i + c]) / 32768.0f;
        b->limiter_.process(frame, 1, static_cast<int>(step));
        // Scaling by 32767 keeps even 1.0 inside int16_t; at the limiter's default ceiling of
        // 0.891 the largest result is 29195.
        for (size_t c = 0; c < step; ++c) s16[i + c] = static_cast<int16_t>(std::lround(frame[c] * 32767.0f));
    }
}

SdlMixerBackend::~SdlMixerBackend() {
    // Unhooked first, so the audio thread no longer reaches limiter_ while the object is torn
    // down.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);  // no channel may read a chunk after it is freed
    // Mix_QuickLoad_RAW leaves the samples with their owner, so this frees only the chunk itself;
    // the vectors go with the clear below.
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const AudioClipPtr& clip) {
    // The address works as a key because the entry holds the clip, so no other clip can take that
    // address. Entries stay until the destructor.
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    if (clip->frames() == 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), format_,
                          static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
        log(std::string("[Audio] cannot convert clip '") + clip->name() + "': " + SDL_GetError());
        return nullptr;
    }
    const size_t bytes = clip->samples().size() * sizeof(float);
    Converted c;
    c.clip = clip;
    // SDL converts in place and may need more room than the source on the way, hence len_mult;
    // only the first `bytes` bytes are filled here.
    c.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), clip->samples().data(), bytes);
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        log(std::string("[Audio] cannot convert clip '") + clip->name() + "': " + SDL_GetError());
        return nullptr;
    }
    // Trimmed before the chunk takes the pointer, so the chunk's length is exactly the converted
    // sound.
    c.data.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) {
        log(std::string("[Audio] cannot load clip '") + clip->name() + "': " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    // Moving the vector keeps its buffer where it is, so the chunk's pointer into it still holds.
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

// One-shot voices search from channel 2 up, which is what keeps 0 and 1 for loops. A looping voice
// starts at 0 but may take a later channel when both are busy. Returns -1 when nothing is idle and
// the limit is reached.
int SdlMixerBackend::freeChannel(bool loop) {
    const int count = static_cast<int>(channelOwner_.size());
    const int first = loop ? 0 : kLoopChannels;
    for (int ch = first; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (count >= kMaxChannels) return -1;
    // Grows by eight, from 24 to 32 and on to 64; the old count is then the index of the first new
    // channel.
    const int grown = Mix_AllocateChannels(std::min(count + 8, kMaxChannels));
    channelOwner_.resize(static_cast<size_t>(grown), 0);
    return grown > count ? count : -1;
}

VoiceId SdlMixerBackend::play(const AudioClipPtr& clip, bool loop, float gain) {
    if (!clip) return 0;
    const VoiceId id = nextId_++;
    if (!clip->ready()) {
        clip->prepare();  // a clip made on request starts being made now
        waiting_[id] = Waiting{clip, loop, gain};
        return id;
    }
    return start(clip, loop, gain, id) ? id : 0;
}

bool SdlMixerBackend::start(const AudioClipPtr& clip, bool loop, float gain, VoiceId id) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return false;
    const int ch = freeChannel(loop);
    if (ch < 0) {
        log(std::string("[Audio] no free channel for '") + clip->name() + "'");
        return false;
    }
    Mix_Volume(ch, toMixVolume(gain));  // before it starts, so it never sounds at the old volume
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log(std::string("[Audio] cannot play '") + clip->name() + "': " + Mix_GetError());
        return false;
    }
    // Mix_Pause(-1) reaches only channels already playing, so a voice started during a pause has
    // to be paused by itself.
    if (paused_) Mix_Pause(ch);
    // Overwrites the voice that ended here earlier, whose id then finds no channel.
    channelOwner_[static_cast<size_t>(ch)] = id;
    return true;
}

void SdlMixerBackend::update() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (!it->second.clip->ready()) {
            ++it;
            continue;
        }
        // The entry goes even when the start fails, so a voice without a chunk or channel is not
        // retried and isPlaying turns false for it.
        start(it->second.clip, it->second.loop, it->second.gain, it->first);
        it = waiting_.erase(it);
    }
}

void SdlMixerBackend::setPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int SdlMixerBackend::channelOf(VoiceId voice) const {
    // 0 also marks a channel without an owner, so looking it up would match an unused one.
    if (voice == 0) return -1;
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] == voice) return static_cast<int>(ch);
    return -1;
}

void SdlMixerBackend::stop(VoiceId voice) {
    waiting_.erase(voice);
    if (int ch = channelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelOwner_[static_cast<size_t>(ch)] = 0;
    }
}

void SdlMixerBackend::setGain(VoiceId voice, float gain) {
    // start reads this gain once the clip is ready.
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.gain = gain;
    if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixVolume(gain));
}

bool SdlMixerBackend::isPlaying(VoiceId voice) const {
    if (waiting_.count(voice)) return true;
    const int ch = channelOf(voice);
    // The owner entry outlasts the sound until the channel is reused, so Mix_Playing has to
    // decide. It counts a paused channel as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace eng
