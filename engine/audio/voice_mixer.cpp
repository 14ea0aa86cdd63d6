/*
 * Keeps a list of voices and sums the live ones into each output block. add() fills an entry,
 * mix() moves its fractional read position forward, and the setters change the gain, pan and
 * filter that the next block uses. Ending is only a flag, raised by remove() or by mix() when a
 * one-shot runs out; such an entry is skipped and holds its samples until sweep() hands them over
 * or add() takes its place.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

VoiceMixer::VoiceMixer(int sampleRate, int channels)
    : rate_(std::max(sampleRate, 1)),
      channels_(std::clamp(channels, 1, static_cast<int>(kMaxChannels))),
      limiter_(rate_) {
    voices_.reserve(kMaxVoices);
}

VoiceMixer::Voice* VoiceMixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool VoiceMixer::add(VoiceId id, const AudioClipPtr& clip, bool loop, float gain) {
    if (!clip || id == 0) return false;
    AudioClip::Samples held = clip->samples();
    const size_t frames = held->size() / static_cast<size_t>(clip->channels());
    if (frames == 0) return false;
    size_t busy = 0, busyEffects = 0;
    for (const Voice& v : voices_) {
        if (v.ended) continue;
        ++busy;
        if (!v.loop) ++busyEffects;
    }
    // One-shots stop at 62 live ones (64 less the 2 kept back), while a loop is accepted until all
    // 64 places are busy.
    if (busy >= kMaxVoices || (!loop && busyEffects >= kMaxVoices - kLoopVoices)) return false;
    Voice v;
    v.id = id;
    v.samples = held->data();
    v.held = std::move(held);
    v.frames = frames;
    v.channels = clip->channels();
    // A 22050 Hz clip on a 44100 Hz device steps 0.5, so every second output frame falls halfway
    // between two clip frames.
    v.step = static_cast<double>(clip->sampleRate()) / rate_;
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.loop = loop;
    // An ended voice's place is taken first, so the list never outgrows its capacity.
    auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return o.ended; });
    if (slot != voices_.end())
        *slot = std::move(v);
    else
        voices_.push_back(std::move(v));
    return true;
}

bool VoiceMixer::addInStepWith(VoiceId id, const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) {
    const Voice* l = find(lead);
    // The lead's place in seconds, before a new voice may take an ended one's slot.
    const double seconds = l && !l->ended ? l->pos / (l->step * rate_) : 0.0;
    if (!add(id, clip, loop, gain)) return false;
    Voice& v = *find(id);
    // Step times rate_ is the clip's own sample rate: a lead 1.5 s in puts a one-second clip at
    // 22050 Hz at frame 33075, wrapped to 11025.
    v.pos = std::fmod(seconds * v.step * rate_, static_cast<double>(v.frames));
    return true;
}

void VoiceMixer::remove(VoiceId id) {
    if (Voice* v = find(id)) v->ended = true;
}

void VoiceMixer::setGain(VoiceId id, float gain) {
    if (Voice* v = find(id)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}

// Centred, both sides at full gain (as an unplaced voice); turned to one side, the far side fades
// out and the near side stays.
float VoiceMixer::leftShare(float pan) { return std::clamp(1.0f - pan, 0.0f, 1.0f); }

void VoiceMixer::setPlacement(VoiceId id, VoicePlacement placement) {
    Voice* v = find(id);
    if (!v) return;
    const float pan = std::clamp(placement.pan, -1.0f, 1.0f);
    // A pan of 0.5 gives 0.5 on the left and leaves the right at 1, since its 1.5 is clamped.
    v->left = leftShare(pan);
    v->right = rightShare(pan);
    // A cutoff of 0, or one at half the output rate or above, turns the filter off.
    const bool filter = placement.lowPassHz > 0.0f && placement.lowPassHz < 0.5f * static_cast<float>(rate_);
    // 650 Hz at a 44100 Hz output gives a step of about 0.088.
    const float step = 1.0f - std::exp(-2.0f * 3.14159265f * placement.lowPassHz / static_cast<float>(rate_));
    // A filter that comes on starts from rest.
    if (filter && v->lowPass == 0.0f) std::fill(std::begin(v->filtered), std::end(v->filtered), 0.0f);
    v->lowPass = filter ? step : 0.0f;
}

bool VoiceMixer::playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->ended;
}

void VoiceMixer::sweep(std::vector<AudioClip::Samples>& released) {
    // The samples move out before the entry is erased; erasing first would let go of them here,
    // inside the caller's lock.
    for (Voice& v : voices_)
        if (v.ended && v.held) released.push_back(std::move(v.held));
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void VoiceMixer::mix(float* out, size_t frames) {
    const size_t oc = static_cast<size_t>(channels_);
    std::fill(out, out + frames * oc, 0.0f);
    for (Voice& v : voices_) {
        if (v.ended) continue;
        const float g = v.gain * kHeadroom / AudioClip::kFullScale;  // PCM straight to the mix level
        const size_t vc = static_cast<size_t>(v.channels);
        float share[kMaxChannels];
        // Pan touches only the first two channels, and a mono device ignores it, so a voice turned
        // aside is not lost there.
        for (size_t c = 0; c < oc; ++c) share[c] = g * (oc < 2 || c > 1 ? 1.0f : (c == 0 ? v.left : v.right));
        for (size_t f = 0; f < frames; ++f) {
            if (v.pos >= static_cast<double>(v.frames)) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                // The fraction past the end is kept, so a loop does not drift, and a step longer
                // than the whole clip still lands inside it.
                v.pos = std::fmod(v.pos, static_cast<double>(v.frames));
            }
            const size_t i = static_cast<size_t>(v.pos);
            const float t = static_cast<float>(v.pos - static_cast<double>(i));
            // The next frame for interpolation: the start again when looping, silence at the end.
            const size_t next = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
            float* o = out + f * oc;
            for (size_t c = 0; c < oc; ++c) {
                // A mono clip feeds every output; outputs beyond a clip's channels repeat its last
                // one.
                const size_t sc = vc == 1 ? 0 : std::min(c, vc - 1);
                const float a = static_cast<float>(v.samples[i * vc + sc]);
                float s = t == 0.0f ? a : a + (static_cast<float>(v.samples[next * vc + sc]) - a) * t;
                if (v.lowPass > 0.0f) {
                    v.filtered[c] += v.lowPass * (s - v.filtered[c]);
                    s = v.filtered[c];
                }
                o[c] += s * share[c];
            }
            v.pos += v.step;
        }
        // A one-shot that ran out exactly at the end of this block has ended too.
        if (!v.loop && v.pos >= static_cast<double>(v.frames)) v.ended = true;
    }
    limiter_.process(out, frames, channels_);
}

}  // namespace eng
