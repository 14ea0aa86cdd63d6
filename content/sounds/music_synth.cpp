#include "content/sounds/music_synth.h"

#include <array>

#include "engine/audio/synth/synth_dsp.h"

namespace sounds {
using namespace eng::synth;

namespace {

constexpr float kMusicPeak = 0.8f;
constexpr size_t kRetune = 16;

// A stereo mix bus. Notes are added by start time in seconds; anything past the end is cut.
class Bus {
public:
    explicit Bus(float seconds) : frames_(framesFor(seconds)), buf_(frames_ * 2, 0.0f) {}
    size_t frames() const { return frames_; }
    // A note's length cut so that it ends (its release included) just before the loop point.
    float fit(float start, float dur) const {
        return std::max(0.0f, std::min(dur, static_cast<float>(frames_) / kRate - start - 0.005f));
    }
    // `pan` -1 (left) .. 1 (right), equal power.
    void add(size_t frame, float v, float pan) {
        if (frame >= frames_) return;
        if (pan != pan_) {  // notes add sample after sample at one pan: work the gains out once
            pan_ = pan;
            left_ = std::sqrt(0.5f * (1.0f - pan));
            right_ = std::sqrt(0.5f * (1.0f + pan));
        }
        buf_[frame * 2] += v * left_;
        buf_[frame * 2 + 1] += v * right_;
    }
    std::vector<float> take() {
        fadeEdges(buf_, 2, 0.008f);
        normalize(buf_, kMusicPeak);
        return std::move(buf_);
    }

private:
    size_t frames_;
    std::vector<float> buf_;
    float pan_ = 0.0f, left_ = std::sqrt(0.5f), right_ = std::sqrt(0.5f);
};

struct Note {
    float beat, beats, midi, vel;
};

// Frames a note of `seconds` covers from `start`, cut at the bus end.
size_t span(const Bus& bus, size_t first, float seconds) {
    const size_t n = framesFor(seconds);
    return first >= bus.frames() ? 0 : std::min(n, bus.frames() - first);
}

// Fades the last `release` seconds of a note of length `dur`.
float tailGain(float t, float dur, float release) {
    return t > dur - release ? std::max(0.0f, (dur - t) / release) : 1.0f;
}

// --- instruments ------------------------------------------------------------------------------

// Electric piano by frequency modulation (1:1), bright at the strike and mellowing.
void ePiano(Bus& bus, float start, float dur, float midi, float vel, float pan) {
    dur = bus.fit(start, dur);
    const float hz = midiToHz(midi);
    const size_t first = framesFor(start);
    Osc car, mod, tine;
    for (size_t i = 0, n = span(bus, first, dur); i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float index = 1.6f * std::exp(-t / 0.45f) + 0.25f;
        const float m = mod.sine(hz);
        const float v = sinTurns(car.phase() + index * m * 0.159f);
        car.sine(hz);
        const float bright = 0.12f * tine.sine(hz * 7.0f) * std::exp(-t / 0.05f);
        bus.add(first + i, vel * (v + bright) * hit(t, 0.004f, 1.1f) * tailGain(t, dur, 0.12f), pan);
    }
}

// A plucked string (Karplus-Strong) with a fractional delay so it is in tune.
void pluck(Bus& bus, float start, float dur, float midi, float vel, float pan, float damping, uint32_t seed) {
    dur = bus.fit(start, dur);
    const float hz = midiToHz(midi);
    const float delay = kRate / hz - 0.5f;  // the averaging filter adds half a sample
    const size_t len = static_cast<size_t>(delay) + 2;
    std::vector<float> ring(len);
    Noise n(seed);
    Svf tone;
    tone.set(std::min(6000.0f, hz * 8.0f), 0.7f);
    for (float& s : ring) s = tone.low(n.next());
    size_t w = 0;
    float prev = 0.0f;
    const size_t first = framesFor(start);
    for (size_t i = 0, count = span(bus, first, dur); i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Read `delay` samples behind the write position, linearly interpolated.
        const float rp = static_cast<float>(w + len) - delay;
        const size_t r0 = static_cast<size_t>(rp) % len;
        const float frac = rp - std::floor(rp);
        const float y = ring[r0] * (1.0f - frac) + ring[(r0 + 1) % len] * frac;
        ring[w] = damping * 0.5f * (y + prev);
        prev = y;
        w = (w + 1) % len;
        bus.add(first + i, vel * y * std::min(1.0f, t / 0.002f) * tailGain(t, dur, 0.03f), pan);
    }
}

// Detuned saws through a low pass: a soft pad, optionally trembling (tremolo strings).
void pad(Bus& bus, float start, float dur, float midi, float vel, float pan, float cutoff, float tremoloHz) {
    dur = bus.fit(start, dur);
    const float hz = midiToHz(midi);
    const size_t first = framesFor(start);
    Osc a(0.1f), b(0.5f), c(0.8f);
    Svf lp;
    lp.set(cutoff, 0.8f);
    for (size_t i = 0, n = span(bus, first, dur); i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float src = a.saw(hz * 0.9959f) + b.saw(hz) + c.saw(hz * 1.0041f);
        const float trem = tremoloHz > 0.0f ? 0.7f + 0.3f * sinTurns(tremoloHz * t) : 1.0f;
        bus.add(first + i, vel * 0.3f * lp.low(src) * trem * adsr(t, dur, 0.35f, 0.3f, 0.85f, 0.45f), pan);
    }
}

// A round bass: sine and a touch of its octave, gently saturated.
void softBass(Bus& bus, float start, float dur, float midi, float vel) {
    dur = bus.fit(start, dur);
    const float hz = midiToHz(midi);
    const size_t first = framesFor(start);
    Osc a, b;
    for (size_t i = 0, n = span(bus, first, dur); i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = softClip(1.4f * (a.sine(hz) + 0.25f * b.sine(hz * 2.0f)));
        bus.add(first + i, vel * v * adsr(t, dur, 0.008f, 0.25f, 0.6f, 0.08f), 0.0f);
    }
}

// A biting bass: a saw whose low pass snaps shut after each attack.
void drivingBass(Bus& bus, float start, float dur, float midi, float vel) {
    dur = bus.fit(start, dur);
    const float hz = midiToHz(midi);
    const size_t first = framesFor(start);
    Osc a, sub;
    Svf lp;
    for (size_t i = 0, n = span(bus, first, dur); i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % kRetune == 0) lp.set(250.0f + 1400.0f * std::exp(-t / 0.06f), 1.6f);
        const float v = lp.low(a.saw(hz)) + 0.5f * sub.sine(hz * 0.5f);
        bus.add(first + i, vel * v * adsr(t, dur, 0.004f, 0.08f, 0.7f, 0.03f), 0.0f);
    }
}

// A reedy lead: pulse and saw through a low pass, with vibrato that sets in after the attack.
void lead(Bus& bus, float start, float dur, float midi, float vel, float pan) {
    dur = bus.fit(start, dur);
    const float hz = midiToHz(midi);
    const size_t first = framesFor(start);
    Osc a, b;
    Svf lp;
    lp.set(2400.0f, 1.0f);
    for (size_t i = 0, n = span(bus, first, dur); i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float vib = 1.0f + 0.006f * std::min(1.0f, std::max(0.0f, t - 0.2f) / 0.2f) * sinTurns(5.5f * t);
        const float src = 0.6f * a.pulse(hz * vib, 0.3f) + 0.4f * b.saw(hz * vib * 1.003f);
        bus.add(first + i, vel * 0.5f * lp.low(src) * adsr(t, dur, 0.01f, 0.1f, 0.7f, 0.08f), pan);
    }
}

void kick(Bus& bus, float start, float vel, float decay) {
    const size_t first = framesFor(start);
    Osc o;
    Noise n(3);
    const float len = bus.fit(start, decay * 5.0f);
    for (size_t i = 0, count = span(bus, first, len); i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = o.sine(45.0f + 110.0f * std::exp(-t / 0.04f)) * hit(t, 0.001f, decay) +
                        0.2f * n.next() * hit(t, 0.0003f, 0.003f);
        bus.add(first + i, tailGain(t, len, 0.01f) * vel * v, 0.0f);
    }
}

void snare(Bus& bus, float start, float vel, float decay, float pan) {
    const size_t first = framesFor(start);
    Osc o;
    Noise n(7);
    Svf hp;
    hp.set(1500.0f, 0.7f);
    const float len = bus.fit(start, decay * 5.0f);
    for (size_t i = 0, count = span(bus, first, len); i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = 0.5f * o.sine(185.0f) * hit(t, 0.001f, 0.08f) + hp.high(n.next()) * hit(t, 0.001f, decay);
        bus.add(first + i, tailGain(t, len, 0.01f) * vel * v, pan);
    }
}

// Closed hat or shaker: high, short noise.
void hat(Bus& bus, float start, float vel, float decay, float pan, float attack, uint32_t seed) {
    const size_t first = framesFor(start);
    Noise n(seed);
    Svf hp;
    hp.set(7000.0f, 0.8f);
    const float len = bus.fit(start, attack + decay * 5.0f);
    for (size_t i = 0, count = span(bus, first, len); i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        bus.add(first + i, tailGain(t, len, 0.01f) * vel * hp.high(n.next()) * hit(t, attack, decay), pan);
    }
}

void crash(Bus& bus, float start, float vel) {
    const size_t first = framesFor(start);
    Noise n(13);
    Svf hp, ring;
    hp.set(4500.0f, 0.7f);
    ring.set(6300.0f, 3.0f);
    const float len = bus.fit(start, 2.0f);
    for (size_t i = 0, count = span(bus, first, len); i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = n.next();
        bus.add(first + i,
                tailGain(t, len, 0.01f) * vel * (hp.high(w) + 0.5f * ring.band(w)) * hit(t, 0.002f, 0.5f) *
                    tailGain(t, 2.0f, 0.3f),
                0.3f);
    }
}

void tom(Bus& bus, float start, float midi, float vel, float pan) {
    const size_t first = framesFor(start);
    const float hz = midiToHz(midi);
    Osc o;
    const float len = bus.fit(start, 0.5f);
    for (size_t i = 0, count = span(bus, first, len); i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        bus.add(
            first + i,
            tailGain(t, len, 0.01f) * vel * o.sine(hz * (1.0f + 0.5f * std::exp(-t / 0.03f))) * hit(t, 0.001f, 0.12f),
            pan);
    }
}

// Chord tones (three, low to high) of one bar.
using Chord = std::array<float, 3>;

}  // namespace

std::vector<float> menuTheme() {
    constexpr float bpm = 80.0f;
    constexpr float beat = 60.0f / bpm;
    constexpr int bars = 8;
    Bus bus(bars * 4 * beat);
    auto at = [&](float b) { return b * beat; };

    // C, Am, F, G, C, Em, F, G.
    const std::array<Chord, bars> chords{{{60, 64, 67},
                                          {57, 60, 64},
                                          {57, 60, 65},
                                          {55, 59, 62},
                                          {60, 64, 67},
                                          {55, 59, 64},
                                          {57, 60, 65},
                                          {55, 59, 62}}};
    const std::array<float, bars> roots{36, 45, 41, 43, 36, 40, 41, 43};

    for (int bar = 0; bar < bars; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        const bool last = bar == bars - 1;
        const Chord& c = chords[bar];
        // Pad: each chord overlaps into the next; the last one breathes out before the loop point.
        const float padLen = last ? at(4) - 0.05f : at(4) + 0.4f;
        for (int k = 0; k < 3; ++k) pad(bus, at(b0), padLen, c[k], 0.22f, -0.4f + 0.4f * k, 1100.0f, 0.0f);
        // Harp: rising and falling eighths over the chord.
        const std::array<float, 8> arp{c[0], c[1], c[2], c[0] + 12, c[2] + 12, c[0] + 12, c[2], c[1]};
        for (int e = 0; e < 8; ++e) {
            const float len = last && e == 7 ? at(0.5f) - 0.02f : 1.2f;
            pluck(bus, at(b0 + 0.5f * e), len, arp[e] + 12, 0.16f, e % 2 ? 0.45f : -0.45f, 0.996f,
                  static_cast<uint32_t>(100 + bar * 8 + e));
        }
        // Bass: root, a pick-up, the fifth, the octave.
        const float r = roots[bar];
        softBass(bus, at(b0), at(1.5f), r, 0.55f);
        softBass(bus, at(b0 + 1.5f), at(0.5f), r, 0.4f);
        softBass(bus, at(b0 + 2), at(1.5f), r + 7, 0.5f);
        softBass(bus, at(b0 + 3.5f), at(0.5f) - (last ? 0.02f : 0.0f), r + 12, 0.4f);
        // Brushes: a soft kick on one and three, shaker eighths, a brushed snare on two and four.
        kick(bus, at(b0), 0.45f, 0.25f);
        kick(bus, at(b0 + 2), 0.35f, 0.25f);
        for (int e = 0; e < 8; ++e) hat(bus, at(b0 + 0.5f * e), e % 2 ? 0.1f : 0.05f, 0.05f, 0.35f, 0.012f, 200 + e);
        snare(bus, at(b0 + 1), 0.12f, 0.12f, -0.2f);
        snare(bus, at(b0 + 3), 0.12f, 0.12f, -0.2f);
    }

    // The tune, in beats.
    const std::vector<Note> melody{
        {0, 1, 76, 1},  {1, 1, 79, 1},     {2, 1, 81, 1},        {3, 1, 79, 1},                   // C
        {4, 2, 76, 1},  {6, 1, 72, 1},     {7, 1, 74, 1},                                         // Am
        {8, 1, 72, 1},  {9, 1, 69, 1},     {10, 1, 72, 1},       {11, 1, 77, 1},                  // F
        {12, 1, 76, 1}, {13, 2, 74, 1},                                                           // G
        {16, 1, 76, 1}, {17, 1, 79, 1},    {18, 1, 84, 1},       {19, 1, 83, 1},                  // C
        {20, 2, 79, 1}, {22, 1, 76, 1},    {23, 1, 79, 1},                                        // Em
        {24, 1, 81, 1}, {25, 0.5f, 79, 1}, {25.5f, 0.5f, 77, 1}, {26, 1, 76, 1}, {27, 1, 72, 1},  // F
        {28, 3, 74, 1},                                                                           // G
    };
    for (const Note& n : melody) ePiano(bus, at(n.beat), at(n.beats) + 0.15f, n.midi, 0.3f * n.vel, 0.1f);
    return bus.take();
}

std::vector<float> levelTheme() {
    constexpr float bpm = 120.0f;
    constexpr float beat = 60.0f / bpm;
    constexpr int bars = 12;
    Bus bus(bars * 4 * beat);
    auto at = [&](float b) { return b * beat; };

    // Am, Am, F, E, Am, Am, Dm, E, F, G, E, E.
    const Chord Am{57, 60, 64}, F{57, 60, 65}, E{56, 59, 64}, Dm{57, 62, 65}, G{55, 59, 62};
    const std::array<Chord, bars> chords{Am, Am, F, E, Am, Am, Dm, E, F, G, E, E};
    const std::array<float, bars> roots{33, 33, 29, 28, 33, 33, 26, 28, 29, 31, 28, 28};

    for (int bar = 0; bar < bars; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        const bool last = bar == bars - 1;
        const Chord& c = chords[bar];
        // Tremolo strings, low and dark.
        const float padLen = last ? at(4) - 0.05f : at(4) + 0.3f;
        for (int k = 0; k < 3; ++k) pad(bus, at(b0), padLen, c[k] - 12, 0.16f, -0.5f + 0.5f * k, 1400.0f, 8.0f);
        // Pulsing bass eighths with octave jumps.
        const float r = roots[bar] + 12;
        const std::array<float, 8> bassLine{r, r, r + 12, r, r, r, r + 12, r};
        for (int e = 0; e < 8; ++e) drivingBass(bus, at(b0 + 0.5f * e), at(0.5f) - 0.02f, bassLine[e], 0.45f);
        // Plucked ostinato over the chord.
        const std::array<float, 8> ost{c[0], c[2], c[1], c[2], c[0] + 12, c[2], c[1], c[2]};
        for (int e = 0; e < 8; ++e) {
            const float len = last && e == 7 ? at(0.5f) - 0.02f : 0.6f;
            pluck(bus, at(b0 + 0.5f * e), len, ost[e], 0.2f, e % 2 ? 0.5f : -0.5f, 0.993f,
                  static_cast<uint32_t>(300 + bar * 8 + e));
        }
        // Drums: kick on one, three and the "and" of three; snare on two and four; hats on eighths.
        kick(bus, at(b0), 0.7f, 0.22f);
        kick(bus, at(b0 + 2), 0.6f, 0.22f);
        kick(bus, at(b0 + 2.5f), 0.45f, 0.2f);
        snare(bus, at(b0 + 1), 0.35f, 0.13f, 0.1f);
        if (!last) snare(bus, at(b0 + 3), 0.35f, 0.13f, 0.1f);
        for (int e = 0; e < 8; ++e) hat(bus, at(b0 + 0.5f * e), e % 2 ? 0.14f : 0.08f, 0.025f, -0.3f, 0.0005f, 400 + e);
    }
    crash(bus, at(0), 0.25f);
    crash(bus, at(32), 0.2f);
    // A tom fill into the loop point, kept short enough to die away before it.
    const std::array<std::pair<float, float>, 4> fill{{{46.0f, 50}, {46.25f, 47}, {46.5f, 45}, {46.75f, 43}}};
    for (auto [b, note] : fill) tom(bus, at(b), note, 0.35f, 0.2f);

    const std::vector<Note> melody{
        {0, 1, 69, 1},     {1, 0.5f, 72, 1},     {1.5f, 0.5f, 71, 1}, {2, 1, 72, 1},  {3, 1, 76, 1},   // Am
        {4, 1.5f, 74, 1},  {5.5f, 0.5f, 72, 1},  {6, 2, 71, 1},                                        // Am
        {8, 1, 69, 1},     {9, 0.5f, 72, 1},     {9.5f, 0.5f, 71, 1}, {10, 1, 72, 1}, {11, 1, 77, 1},  // F
        {12, 1.5f, 76, 1}, {13.5f, 0.5f, 74, 1}, {14, 2, 68, 1},                                       // E
        {16, 1, 76, 1},    {17, 1, 81, 1},       {18, 1, 79, 1},      {19, 1, 76, 1},                  // Am
        {20, 1.5f, 77, 1}, {21.5f, 0.5f, 76, 1}, {22, 2, 72, 1},                                       // Am
        {24, 1, 74, 1},    {25, 1, 77, 1},       {26, 1, 81, 1},      {27, 1, 79, 1},                  // Dm
        {28, 2, 80, 1},    {30, 1, 76, 1},       {31, 1, 71, 1},                                       // E
        {32, 1, 72, 1},    {33, 1, 69, 1},       {34, 1, 72, 1},      {35, 1, 77, 1},                  // F
        {36, 1, 74, 1},    {37, 1, 71, 1},       {38, 1, 74, 1},      {39, 1, 79, 1},                  // G
        {40, 1, 80, 1},    {41, 1, 77, 1},       {42, 1, 76, 1},      {43, 1, 74, 1},                  // E
        {44, 2, 71, 1},    {46, 1, 68, 1},                                                             // E
    };
    for (const Note& n : melody) lead(bus, at(n.beat), at(n.beats) - 0.02f, n.midi, 0.3f * n.vel, 0.15f);
    return bus.take();
}

std::vector<float> chaseLayer() {
    constexpr float beat = 60.0f / 120.0f;
    constexpr int bars = 4;
    Bus bus(bars * 4 * beat);
    auto at = [&](float b) { return b * beat; };
    for (int bar = 0; bar < bars; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        // A high, trembling semitone clash: the alarm.
        pad(bus, at(b0), at(4) + (bar == bars - 1 ? -0.05f : 0.3f), 88, 0.1f, -0.6f, 3200.0f, 12.0f);
        pad(bus, at(b0), at(4) + (bar == bars - 1 ? -0.05f : 0.3f), 89, 0.08f, 0.6f, 3200.0f, 12.0f);
        // Low drums in a galloping figure, the loudest on the bar.
        const std::array<std::pair<float, float>, 6> gallop{
            {{0.0f, 0.9f}, {0.75f, 0.5f}, {1.0f, 0.6f}, {2.0f, 0.8f}, {2.75f, 0.5f}, {3.0f, 0.6f}}};
        for (auto [b, vel] : gallop) tom(bus, at(b0 + b), 38, 0.6f * vel, -0.1f);
        // Stabs of the low strings on the off-beats, A and a semitone above it in the last bar.
        const float root = bar == bars - 1 ? 46 : 45;
        for (float off : {0.5f, 1.5f, 2.5f, 3.5f}) drivingBass(bus, at(b0 + off), at(0.25f), root, 0.4f);
        for (int e = 0; e < 16; ++e)
            hat(bus, at(b0 + 0.25f * e), e % 4 == 2 ? 0.12f : 0.05f, 0.02f, 0.4f, 0.0005f, 600 + e);
    }
    return bus.take();
}

}  // namespace sounds
