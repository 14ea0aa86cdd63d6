#pragma once
// Small building blocks for sound synthesised in code: oscillators, envelopes, filters, noise and
// buffer helpers. Everything runs at 44.1 kHz on float samples. Inline because the inner loops of
// the clip generators call these once per sample.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng::synth {

constexpr float kRate = 44100.0f;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

inline size_t framesFor(float seconds) { return seconds > 0.0f ? static_cast<size_t>(seconds * kRate + 0.5f) : 0; }
inline float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// sin(2π·phase) for a phase in turns (any real value); ~0.1% error, far cheaper than std::sin.
inline float sinTurns(float phase) {
    float x = phase - std::floor(phase + 0.5f);  // -0.5..0.5
    x *= kTwoPi;                                 // -π..π
    const float y = x * (1.27323954f - 0.405284735f * std::fabs(x));
    return y * (0.775f + 0.225f * std::fabs(y));
}

// Deterministic white noise in -1..1 (xorshift32), so every run makes the same clips.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : s_(seed ? seed : 1u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    // Uniform in lo..hi.
    float range(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

private:
    uint32_t s_;
};

// Band-limited step correction for saw and pulse oscillators (removes most aliasing).
inline float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A phase accumulator with the usual waveforms; call one waveform per sample.
class Osc {
public:
    explicit Osc(float phase = 0.0f) : phase_(phase) {}
    float sine(float hz) { return sinTurns(advance(hz)); }
    float saw(float hz) {
        const float dt = hz / kRate;
        const float p = advance(hz);
        return 2.0f * p - 1.0f - polyBlep(p, dt);
    }
    // Pulse with duty cycle `width` (0.5: square).
    float pulse(float hz, float width = 0.5f) {
        const float dt = hz / kRate;
        const float p = advance(hz);
        float v = p < width ? 1.0f : -1.0f;
        v += polyBlep(p, dt);
        float q = p - width;
        if (q < 0.0f) q += 1.0f;
        v -= polyBlep(q, dt);
        return v;
    }
    float triangle(float hz) {
        const float p = advance(hz);
        return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    }
    float phase() const { return phase_; }

private:
    // Returns the phase before this sample's step, in 0..1.
    float advance(float hz) {
        const float p = phase_;
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }
    float phase_;
};

// Topology-preserving state-variable filter: low, band and high pass from one state.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    void set(float cutoffHz, float q) {
        const float fc = cutoffHz < 20.0f ? 20.0f : (cutoffHz > kRate * 0.45f ? kRate * 0.45f : cutoffHz);
        g_ = std::tan(kPi * fc / kRate);
        k_ = 1.0f / (q < 0.3f ? 0.3f : q);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    float low(float x) { return process(x).low; }
    float band(float x) { return process(x).band; }
    float high(float x) { return process(x).high; }

private:
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Attack, decay to sustain, release; the release ends at `length` seconds (the note's end).
inline float adsr(float t, float length, float a, float d, float s, float r) {
    if (t < 0.0f || t >= length) return 0.0f;
    float level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0f - (1.0f - s) * ((t - a) / d);
    else
        level = s;
    const float relStart = length - r;
    if (t > relStart && r > 0.0f) {
        // The level reached at the release start falls linearly to zero.
        float atRel = relStart < a ? relStart / a : (relStart < a + d ? 1.0f - (1.0f - s) * ((relStart - a) / d) : s);
        if (atRel < 0.0f) atRel = 0.0f;
        level = atRel * (1.0f - (t - relStart) / r);
    }
    return level;
}

// A fast attack and an exponential decay with time constant `tau` seconds.
inline float hit(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Scales so that the largest absolute sample is `peak`.
inline void normalize(std::vector<float>& buf, float peak) {
    float m = 0.0f;
    for (float v : buf) m = std::fmax(m, std::fabs(v));
    if (m < 1e-9f) return;
    const float g = peak / m;
    for (float& v : buf) v *= g;
}

// Linear fade in at the start and out at the end over `seconds`, per frame of `channels`.
inline void fadeEdges(std::vector<float>& buf, int channels, float seconds) {
    const size_t frames = buf.size() / static_cast<size_t>(channels);
    const size_t n = std::min(framesFor(seconds), frames / 2);
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        for (int c = 0; c < channels; ++c) {
            buf[i * channels + c] *= g;
            buf[(frames - 1 - i) * channels + c] *= g;
        }
    }
}

// Soft saturation, for punch without hard clipping.
inline float softClip(float x) { return std::tanh(x); }

}  // namespace eng::synth
