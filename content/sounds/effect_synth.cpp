/*
 * Computes the game's sound effects as buffers of float samples, one function to a sound. Each
 * function takes a silent buffer of the clip's full length, adds or writes its layers sample by
 * sample from oscillators, noise and filters shaped by envelopes, and hands the result to
 * finish(), which sets the level and the closing fade. Levels inside a function are therefore only
 * relative to one another. Oscillators, filters and noise carry state from sample to sample, so
 * each is a local of its sound and has to be advanced in time order. The noise generators take
 * constant seeds.
 */
#include "content/sounds/effect_synth.h"

#include <array>

#include "engine/audio/synth/synth_dsp.h"

namespace sounds {
using namespace eng::synth;

namespace {

constexpr float kEffectPeak = 0.89f;  // about -1 dB: loud, never clipping

// One float per frame, all zero, so layers can be added with += in any order.
std::vector<float> silence(float seconds) { return std::vector<float>(framesFor(seconds), 0.0f); }
float timeAt(size_t i) { return static_cast<float>(i) / kRate; }

// Normalises and fades the last few milliseconds so the clip ends exactly at rest.
std::vector<float> finish(std::vector<float> buf, float fadeOutSeconds = 0.01f) {
    // The level is set before the fade, so the fade cannot change the gain chosen for the rest of
    // the clip. The layers may add up to far more than one before this point.
    normalize(buf, kEffectPeak);
    // Capping the fade at the buffer's length keeps the backward index in range for a very short
    // clip. With no frames to fade the loop does not run, so nothing is divided by zero.
    const size_t n = std::min(framesFor(fadeOutSeconds), buf.size());
    // Counts back from the end: i = 0 multiplies the last sample by zero, and the gain climbs in a
    // straight line towards one at the start of the fade.
    for (size_t i = 0; i < n; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    return buf;
}

// Filters whose cutoff moves are re-tuned every few samples: tan() per sample is wasted work.
constexpr size_t kRetune = 16;

// A band pass scaled to a gain of one at its centre.
struct Formant {
    Svf f;
    float q = 8.0f;
    // Has to run before the first sample is filtered. The loops below see to that by retuning
    // whenever i % kRetune is 0, which includes i = 0.
    void set(float hz, float quality) {
        q = quality;
        f.set(hz, quality);
    }
    // The band output peaks at about q, so dividing by it lets formants of different sharpness be
    // mixed by their weights alone.
    float operator()(float x) { return f.band(x) / q; }
};

// A brass-like note: detuned saws through a low pass that opens at the attack.
void brassNote(std::vector<float>& buf, float start, float dur, float midi, float vel, float brightness = 3200.0f) {
    const float hz = midiToHz(midi);
    Osc a(0.0f), b(0.33f), c(0.71f);
    Svf lp;
    const size_t first = framesFor(start);
    const size_t count = framesFor(dur);
    // The second test cuts off a note that would run past the end of the buffer, so callers may
    // place notes near the end.
    for (size_t i = 0; i < count && first + i < buf.size(); ++i) {
        const float t = timeAt(i);
        if (i % kRetune == 0) lp.set(350.0f + brightness * hit(t, 0.03f, 0.3f), 1.1f);
        // Vibrato of 0.4 percent at 5.5 Hz waits for a quarter of a second, so the 0.14 s fanfare
        // notes stay steady and only the longer ones waver.
        const float vib = 1.0f + (t > 0.25f ? 0.004f * sinTurns(5.5f * t) : 0.0f);
        const float f = hz * vib;
        // The side saws sit 0.4 percent above and below the note. At MIDI 79, about 784 Hz, that
        // is some 3 Hz each way, which gives a slow beating that thickens the tone.
        const float src = a.saw(f) + 0.7f * b.saw(f * 1.004f) + 0.7f * c.saw(f * 0.996f);
        // The release is limited to 40 percent of the note, so a short one still has room for its
        // attack: 0.14 s gets 0.056 s, while 1.35 s gets the full 0.15 s.
        buf[first + i] += vel * 0.35f * lp.low(src) * adsr(t, dur, 0.02f, 0.12f, 0.75f, std::min(0.15f, dur * 0.4f));
    }
}

// A struck bell by frequency modulation with an inharmonic ratio.
void bell(std::vector<float>& buf, float start, float hz, float vel, float decay) {
    const size_t first = framesFor(start);
    // The note is computed for six decay times; the buffer's end may cut it sooner.
    const size_t count = framesFor(decay * 6.0f);
    Osc car, mod;
    for (size_t i = 0; i < count && first + i < buf.size(); ++i) {
        const float t = timeAt(i);
        // The modulation fades faster than the loudness, in 0.6 of the decay time, so the bell
        // starts bright and clangy and ends close to a plain sine.
        const float index = 2.5f * std::exp(-t / (decay * 0.6f));
        const float m = mod.sine(hz * 1.41f);
        // Phase modulation: the modulator shifts the carrier's phase.
        const float v = sinTurns(car.phase() + index * m * 0.159f);
        // Called only to move the carrier's phase on by one sample; its return value is not
        // needed. Without it car.phase() would stand still and the carrier would have no pitch.
        car.sine(hz);
        buf[first + i] += vel * v * hit(t, 0.001f, decay);
    }
}

}  // namespace

// A sine chirp that falls from 2100 Hz towards 1200 Hz with a 10 ms time constant, a quieter copy
// an octave below, and a brief high-passed tick of noise at the front.
std::vector<float> buttonClick() {
    auto out = silence(0.09f);
    Osc a, b;
    Noise n(11);
    Svf hp;
    hp.set(3000.0f, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float f = 1200.0f + 900.0f * std::exp(-t / 0.01f);
        out[i] = a.sine(f) * hit(t, 0.001f, 0.014f) + 0.45f * b.sine(f * 0.5f) * hit(t, 0.001f, 0.025f) +
                 0.3f * hp.high(n.next()) * hit(t, 0.0003f, 0.002f);
    }
    return finish(std::move(out), 0.005f);
}

std::vector<float> levelSuccessJingle() {
    auto out = silence(2.3f);
    // A rising fanfare that lands on a held major chord, with a bell on top.
    brassNote(out, 0.00f, 0.14f, 67, 0.8f);
    // The run starts a note every 0.13 s but each lasts 0.14 s, so neighbours overlap by 10 ms and
    // the line sounds joined.
    brassNote(out, 0.13f, 0.14f, 72, 0.85f);
    brassNote(out, 0.26f, 0.14f, 76, 0.9f);
    brassNote(out, 0.39f, 0.28f, 79, 1.0f);
    brassNote(out, 0.62f, 0.13f, 76, 0.85f);
    // The four notes from 0.75 s form the held chord: 79, 76 and 72 over 60 in the bass. The lower
    // ones get less brightness so the top note leads. They end at 2.1 s, inside the 2.3 s buffer.
    brassNote(out, 0.75f, 1.35f, 79, 1.0f, 2600.0f);
    brassNote(out, 0.75f, 1.35f, 76, 0.55f, 2000.0f);
    brassNote(out, 0.75f, 1.35f, 72, 0.55f, 1800.0f);
    brassNote(out, 0.75f, 1.35f, 60, 0.5f, 1200.0f);
    bell(out, 0.75f, midiToHz(96), 0.25f, 0.25f);
    bell(out, 0.90f, midiToHz(91), 0.15f, 0.2f);
    return finish(std::move(out), 0.05f);
}

std::vector<float> levelFailedJingle() {
    auto out = silence(2.7f);
    // A muted trombone sliding down: "wah, wah, wah, waaah".
    struct Step {
        float start, dur, midi;
    };
    const std::array<Step, 4> steps{{{0.0f, 0.42f, 55}, {0.45f, 0.42f, 54}, {0.9f, 0.42f, 53}, {1.35f, 1.3f, 52}}};
    for (const Step& s : steps) {
        // Compares addresses, which works because the loop takes each step by reference; a copy
        // would never match the array's last element.
        const bool last = &s == &steps.back();
        // New oscillators and a new filter for every step, so nothing of the previous note rings
        // into the next. The first three notes last 0.42 s and start 0.45 s apart, leaving a 30 ms
        // gap.
        Osc a, b;
        Svf lp;
        const size_t first = framesFor(s.start);
        const size_t count = framesFor(s.dur);
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float t = timeAt(i);
            float hz = midiToHz(s.midi);
            float cutoff = 300.0f + 1700.0f * hit(t, 0.08f, 0.22f);
            if (last) {
                // The long note wobbles its mute and droops in pitch as it dies away.
                const float depth = std::min(1.0f, t / 0.5f);
                hz *=
                    (1.0f + 0.012f * depth * sinTurns(5.0f * t)) * std::exp2(-std::max(0.0f, t - 0.8f) * 0.5f / 12.0f);
                // The quarter-turn offset starts the wobble at its lowest point, a cutoff of 350
                // Hz, so the note opens out of a closed mute. The swing shrinks from 1200 Hz to
                // 600 Hz by the end of the note.
                cutoff = 350.0f + 1200.0f * (0.5f + 0.5f * sinTurns(3.2f * t - 0.25f)) * (1.0f - 0.5f * t / s.dur);
            }
            if (i % kRetune == 0) lp.set(cutoff, 2.0f);
            const float src = a.saw(hz) + 0.5f * b.pulse(hz * 0.5f, 0.4f);
            out[first + i] += lp.low(src) * adsr(t, s.dur, 0.03f, 0.1f, 0.8f, last ? 0.5f : 0.08f);
        }
    }
    return finish(std::move(out), 0.05f);
}

std::vector<float> evilLaugh() {
    // A deep "mwa-ha-ha-ha": a rough voiced source (a sub-octave frequency-modulated saw) through
    // vowel formants, with a breathy "h" at each syllable, then a cavernous echo.
    struct Syllable {
        float start, dur, pitch;
    };
    std::vector<Syllable> syl;
    // The loop below runs over durs and indexes pitch with the same k, so the two arrays must keep
    // the same length.
    const std::array<float, 7> durs{0.38f, 0.22f, 0.22f, 0.22f, 0.22f, 0.24f, 0.6f};
    const std::array<float, 7> pitch{150.0f, 142.0f, 135.0f, 128.0f, 121.0f, 114.0f, 104.0f};
    float at = 0.02f;
    for (size_t k = 0; k < durs.size(); ++k) {
        syl.push_back({at, durs[k], pitch[k]});
        // Leaves 25 ms between syllables. After the seventh, at stands at about 2.3 s, and the
        // buffer adds 0.6 s for the echo to die away in.
        at += durs[k] + 0.025f;
    }
    auto out = silence(at + 0.6f);
    // The sources and formants are shared by all syllables, so their phase and filter state carry
    // on from one to the next as in a single voice.
    Osc voice, sub, low;
    Noise n(77);
    Formant f1, f2, f3;
    for (const Syllable& s : syl) {
        const size_t first = framesFor(s.start);
        const size_t count = framesFor(s.dur);
        const bool opening = &s == &syl.front();
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float u = timeAt(i);
            if (i % kRetune == 0) {
                // "mwa": the first syllable opens from a closed "oo" into "ah".
                const float open = opening ? std::min(1.0f, u / 0.12f) : 1.0f;
                // Over the first 0.12 s of the opening syllable the first formant rises from 320
                // to 700 Hz and the second from 800 to 1100 Hz; later syllables start at the open
                // values.
                f1.set(320.0f + 380.0f * open, 7.0f);
                f2.set(800.0f + 300.0f * open, 9.0f);
                f3.set(2450.0f, 11.0f);
            }
            // Each syllable starts 7 percent sharp and then sags by 14 percent. The first, at 150
            // Hz, begins near 160 Hz and ends at about 129 Hz.
            const float p = s.pitch * (1.0f + 0.07f * std::exp(-u / 0.05f)) * (1.0f - 0.14f * u / s.dur);
            const float growl = 1.0f + 0.05f * sub.sine(p * 0.5f);  // sub-harmonic FM: the rasp
            const float voiced = voice.saw(p * growl) + 0.6f * low.saw(p * 0.5f * growl);
            const float vAmp = adsr(u, s.dur, 0.035f, 0.05f, 0.8f, s.dur * 0.45f);
            // The opening syllable gets no burst of breath, because it starts on "m" and not on
            // "h".
            const float hAmp = opening ? 0.0f : 0.9f * hit(u, 0.004f, 0.035f);
            const float src = voiced * vAmp + n.next() * (hAmp + 0.08f * vAmp);
            out[first + i] += 1.0f * f1(src) + 0.7f * f2(src) + 0.3f * f3(src);
        }
    }
    // Echo off the walls of a cellar.
    const size_t delay = framesFor(0.11f);
    // Has to run forwards after all syllables are in. It reads samples that already hold echo, so
    // each one repeats every 0.11 s at 0.35, 0.12, 0.04 and so on.
    for (size_t i = delay; i < out.size(); ++i) out[i] += 0.35f * out[i - delay];
    return finish(std::move(out), 0.1f);
}

std::vector<float> magicShimmer() {
    auto out = silence(2.0f);
    Noise n(5);
    // Rising glissandi, staggered and trembling.
    for (int k = 0; k < 7; ++k) {
        // Voices start about 0.37 octave apart, each shifted by up to 5 percent so the stack does
        // not sound mechanical. The highest, k = 6, starts near 2330 Hz.
        const float f0 = 500.0f * std::exp2(0.37f * static_cast<float>(k)) * n.range(0.95f, 1.05f);
        const float start = 0.04f * static_cast<float>(k);
        const float dur = 1.6f;
        const float glide = 1.3f;
        Osc o;
        const size_t first = framesFor(start);
        for (size_t i = 0; i < framesFor(dur) && first + i < out.size(); ++i) {
            const float t = timeAt(i);
            // Climbs two octaves in 1.3 s and then holds, since min() stops the glide while the
            // voice fades.
            const float f = f0 * std::exp2(2.0f * std::min(t, glide) / glide);
            const float trem = 0.75f + 0.25f * sinTurns(11.0f * t + 0.13f * static_cast<float>(k));
            out[first + i] += 0.22f * o.sine(f) * trem * adsr(t, dur, 0.12f, 0.2f, 0.8f, 0.8f);
        }
    }
    // Sparkles: tiny bells scattered over the sweep.
    for (int k = 0; k < 30; ++k) bell(out, n.range(0.05f, 1.45f), n.range(2000.0f, 5000.0f), 0.12f, 0.12f);
    // A sparkle starting at 1.45 s would run for 0.72 s, past the end at 2.0 s. The bell stops at
    // the buffer's edge, and this longer fade hides the cut.
    return finish(std::move(out), 0.1f);
}

std::vector<float> doorCreak() {
    // Stick-slip friction in a hinge: an irregular low sawtooth pulse train exciting resonances
    // of the wooden leaf, whose pitch and resonance sweep as the door swings.
    const float len = 1.4f;
    auto out = silence(len);
    Osc saw;
    Noise n(23);
    Svf body1, body2, jitter;
    jitter.set(12.0f, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // Low-passing noise at 12 Hz leaves a slow random drift, which makes the slips uneven.
        const float wander = jitter.low(n.next()) * 40.0f;
        // The floor of 18 Hz keeps the pulses coming when the drift and both slow sines pull down
        // together.
        const float rate = std::max(
            18.0f, 50.0f + 25.0f * t + 28.0f * sinTurns(0.9f * t) + 14.0f * sinTurns(2.3f * t + 0.2f) + wander);
        if (i % kRetune == 0) {
            const float centre = 600.0f + 900.0f * (t / len) + 250.0f * sinTurns(1.7f * t);
            body1.set(centre, 12.0f);
            body2.set(centre * 2.3f, 15.0f);
        }
        const float src = saw.saw(rate);
        const float amp = adsr(t, len, 0.08f, 0.1f, 1.0f, 0.3f) * (0.7f + 0.3f * sinTurns(3.1f * t));
        // The plain filters are not divided by their sharpness as a Formant is, so these weights
        // are balanced for 12 and 15; change one with the other.
        out[i] = amp * (body1.band(src) * 0.5f + body2.band(src) * 0.3f);
    }
    return finish(std::move(out), 0.05f);
}

std::vector<float> drawerSlide() {
    // Wood on wood: band-passed noise with a rolling roughness, ending in a thunk.
    const float len = 0.75f;
    const float slideEnd = 0.58f;
    auto out = silence(len);
    // The roughness has its own generator, so its slow swell is independent of the noise it
    // shapes.
    Noise n(31), rough(41);
    Svf band, rumble, roughLp, clickLp;
    rumble.set(250.0f, 0.8f);
    roughLp.set(40.0f, 0.7f);
    clickLp.set(2000.0f, 0.7f);
    Osc thunk;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        if (i % kRetune == 0) band.set(900.0f + 600.0f * std::min(1.0f, t / slideEnd), 1.2f);
        const float w = n.next();
        const float roughness = 0.6f + 2.0f * roughLp.low(rough.next());
        const float slide = adsr(t, slideEnd, 0.05f, 0.1f, 0.85f, 0.12f) * roughness;
        float v = slide * (band.band(w) + 0.8f * rumble.low(w));
        const float u = t - slideEnd;
        // The thunk's oscillator is first advanced here, so it begins from its starting phase just
        // as the slide ends. Its pitch drops from 110 Hz towards 70 Hz.
        if (u >= 0.0f)
            v += 0.9f * thunk.sine(70.0f + 40.0f * std::exp(-u / 0.02f)) * hit(u, 0.001f, 0.06f) +
                 0.5f * clickLp.low(w) * hit(u, 0.0005f, 0.01f);
        out[i] = v;
    }
    return finish(std::move(out), 0.03f);
}

std::vector<float> wrongCodeBuzz() {
    // Two harsh, beating buzzes: "eh-eh".
    auto out = silence(0.65f);
    const std::array<float, 2> starts{0.0f, 0.32f};
    const float dur = 0.24f;
    for (float s : starts) {
        Osc a, b;
        Svf lp;
        lp.set(2500.0f, 0.9f);
        const size_t first = framesFor(s);
        for (size_t i = 0; i < framesFor(dur) && first + i < out.size(); ++i) {
            const float t = timeAt(i);
            // Pulses at 131 and 139 Hz beat 8 times a second, about twice within one 0.24 s buzz.
            // The unequal pulse widths add to the harshness.
            const float src = 0.5f * a.pulse(131.0f, 0.5f) + 0.5f * b.pulse(139.0f, 0.35f);
            out[first + i] += lp.low(src) * adsr(t, dur, 0.005f, 0.02f, 0.9f, 0.03f);
        }
    }
    return finish(std::move(out), 0.01f);
}

std::vector<float> monsterDeath() {
    // A dying growl sliding down from "aah" to "ooh", with a wet squelch and a final thud.
    const float len = 1.5f;
    auto out = silence(len);
    Osc voice, sub, thud;
    Noise n(53);
    Formant f1, f2;
    Svf squelch, gurgle;
    squelch.set(400.0f, 3.0f);
    gurgle.set(600.0f, 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        if (i % kRetune == 0) {
            // The vowel closes over 1.1 s and then holds: the first formant goes from 750 to 350
            // Hz, the second from 1200 to 700 Hz.
            const float k = std::min(1.0f, t / 1.1f);
            f1.set(750.0f - 400.0f * k, 6.0f);
            f2.set(1200.0f - 500.0f * k, 7.0f);
        }
        // The pitch falls from 220 Hz towards 55 Hz, while the 27 Hz modulation below swings it by
        // a quarter either way for the growl.
        const float p = 55.0f + 165.0f * std::exp(-t / 0.4f);
        const float src = voice.saw(p * (1.0f + 0.25f * sub.sine(27.0f)));
        const float amp = adsr(t, 1.2f, 0.02f, 0.2f, 0.8f, 0.5f);
        const float w = n.next();
        float v = amp * (f1(src) + 0.6f * f2(src));
        v += 0.8f * squelch.band(w) * hit(t, 0.002f, 0.08f);
        v += 0.4f * gurgle.low(w) * (0.5f + 0.5f * sinTurns(18.0f * t)) * adsr(t, 0.8f, 0.05f, 0.1f, 0.7f, 0.3f);
        // The thud starts 50 ms before the voice's 1.2 s envelope is over, so the two overlap
        // without a gap.
        const float u = t - 1.15f;
        if (u >= 0.0f) v += 0.9f * thud.sine(40.0f + 40.0f * std::exp(-u / 0.03f)) * hit(u, 0.002f, 0.12f);
        out[i] = v;
    }
    return finish(std::move(out), 0.05f);
}

std::vector<float> rifleShot() {
    // Crack (broadband burst), body (low-passed burst), thump (falling sine), room tail, and the
    // bolt's click a moment later.
    auto out = silence(0.5f);
    Noise n(61);
    Svf body, tail, bolt;
    body.set(2200.0f, 0.7f);
    tail.set(700.0f, 0.7f);
    bolt.set(3500.0f, 4.0f);
    Osc thump;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // One noise sample feeds every noisy layer, so crack, body and tail sound like one event
        // heard through different filters.
        const float w = n.next();
        float v = w * hit(t, 0.0005f, 0.012f);
        v += 0.9f * body.low(w) * hit(t, 0.001f, 0.06f);
        v += 0.8f * thump.sine(40.0f + 80.0f * std::exp(-t / 0.02f)) * hit(t, 0.001f, 0.07f);
        v += 0.35f * tail.low(w) * hit(t, 0.01f, 0.18f);
        const float u = t - 0.09f;
        // The bolt filter runs from the first sample even though its click comes at 0.09 s. The
        // test keeps a negative time out of hit().
        v += 0.2f * bolt.band(w) * (u >= 0.0f ? hit(u, 0.0002f, 0.004f) : 0.0f);
        // The layers pile up at the attack; driving them into the soft clip squashes that peak, so
        // normalising does not leave the tail too quiet.
        out[i] = softClip(1.6f * v);
    }
    return finish(std::move(out), 0.03f);
}

std::vector<float> rocketShot() {
    // A launch thump, then a roaring whoosh whose band falls as the rocket flies off, crackling.
    const float len = 1.5f;
    auto out = silence(len);
    Noise n(71), sparks(73);
    Svf whoosh, roar;
    roar.set(500.0f, 0.7f);
    Osc thump;
    float crackle = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // Falls by equal ratios, not equal steps, which the ear takes as an even slide: 2800 Hz at
        // the start, about 1060 Hz at 0.65 s, 400 Hz from 1.3 s on.
        if (i % kRetune == 0) whoosh.set(2800.0f * std::pow(400.0f / 2800.0f, std::min(1.0f, t / 1.3f)), 1.3f);
        const float w = n.next();
        float v = 0.9f * thump.sine(30.0f + 60.0f * std::exp(-t / 0.05f)) * hit(t, 0.002f, 0.2f);
        v += whoosh.band(w) * adsr(t, len, 0.04f, 0.3f, 0.7f, 0.9f) * 1.2f;
        v += 0.6f * roar.low(w) * hit(t, 0.02f, 0.5f);
        // A rare high noise value sets off a spark of random size and sign. It then loses a tenth
        // per sample, so it is down to a tenth of its size after about 22 samples.
        if (t > 0.05f && t < 1.0f && sparks.next() > 0.992f) crackle = sparks.range(-0.5f, 0.5f);
        v += crackle;
        crackle *= 0.9f;
        out[i] = softClip(1.3f * v);
    }
    return finish(std::move(out), 0.05f);
}

std::vector<float> emptyGunClick() {
    // The hammer falling on nothing: two dry, metallic clicks.
    auto out = silence(0.2f);
    Noise n(83);
    Svf hp;
    hp.set(2500.0f, 0.7f);
    const std::array<std::pair<float, float>, 2> clicks{{{0.0f, 1.0f}, {0.075f, 0.6f}}};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // Filtered once per sample, outside the loop over the clicks; inside it the filter would
        // advance twice per sample once the second click has begun.
        const float w = hp.high(n.next());
        float v = 0.0f;
        for (auto [at, level] : clicks) {
            const float u = t - at;
            if (u < 0.0f) continue;
            // The ringing is computed straight from the time since the click, so both clicks start
            // at phase zero and need no oscillators of their own.
            v += level * (0.8f * w * hit(u, 0.0002f, 0.0025f) + 0.5f * sinTurns(3200.0f * u) * hit(u, 0.0003f, 0.007f) +
                          0.3f * sinTurns(5300.0f * u) * hit(u, 0.0003f, 0.004f));
        }
        out[i] = v;
    }
    return finish(std::move(out), 0.01f);
}

std::vector<float> monsterStep() {
    // A big soft foot landing on the ground: a low thump, the slap of the sole and a scuff of grit.
    auto out = silence(0.32f);
    Noise n(91);
    Svf body, slap;
    body.set(380.0f, 0.7f);
    slap.set(1100.0f, 1.5f);
    Osc thump;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float w = n.next();
        // The thump drops from 83 Hz towards 38 Hz within a few hundredths of a second, which
        // gives the step its weight.
        float v = thump.sine(38.0f + 45.0f * std::exp(-t / 0.025f)) * hit(t, 0.003f, 0.07f);
        v += 0.8f * body.low(w) * hit(t, 0.002f, 0.05f);
        v += 0.35f * slap.band(w) * hit(t, 0.001f, 0.018f);
        out[i] = softClip(1.5f * v);
    }
    return finish(std::move(out), 0.03f);
}

std::vector<float> monsterGrunt() {
    // "Hurgh": a rough low voice through an "uh" that closes to "oh", its pitch sagging.
    const float len = 0.75f;
    auto out = silence(len);
    Osc voice, sub;
    Noise n(97);
    Formant f1, f2;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        if (i % kRetune == 0) {
            const float k = std::min(1.0f, t / len);
            f1.set(560.0f - 160.0f * k, 6.0f);
            f2.set(1000.0f - 250.0f * k, 8.0f);
        }
        // Starts near 103 Hz, 12 percent above 92, and sags to about 74 Hz by the end.
        const float p = 92.0f * (1.0f + 0.12f * std::exp(-t / 0.06f)) * (1.0f - 0.2f * t / len);
        // Breath noise is mixed in before the formants, so it takes on the same vowel as the
        // voice.
        const float src = voice.saw(p * (1.0f + 0.08f * sub.sine(p * 0.5f))) + 0.25f * n.next();
        const float amp = adsr(t, len, 0.05f, 0.15f, 0.7f, 0.3f);
        out[i] = amp * (f1(src) + 0.6f * f2(src));
    }
    return finish(std::move(out), 0.05f);
}

std::vector<float> heartbeat() {
    // Two dull low knocks, the second softer.
    auto out = silence(0.55f);
    Noise n(101);
    Svf lp;
    lp.set(160.0f, 0.7f);
    const std::array<std::pair<float, float>, 2> beats{{{0.0f, 1.0f}, {0.2f, 0.7f}}};
    Osc a, b;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float w = lp.low(n.next());
        float v = 0.0f;
        for (size_t k = 0; k < beats.size(); ++k) {
            const float u = t - beats[k].first;
            if (u < 0.0f) continue;
            // Each knock has its own oscillator. A shared one would be advanced twice per sample
            // while both sound, and the second knock would start in the middle of a wave.
            Osc& o = k == 0 ? a : b;
            v += beats[k].second * (o.sine(48.0f + 20.0f * std::exp(-u / 0.02f)) * hit(u, 0.004f, 0.06f) +
                                    1.5f * w * hit(u, 0.002f, 0.04f));
        }
        out[i] = v;
    }
    return finish(std::move(out), 0.02f);
}

// Four layers with ever longer decays, from 15 ms for the crack to 0.45 s for the roll, with
// scattered debris on top.
std::vector<float> explosion() {
    const float len = 1.6f;
    auto out = silence(len);
    Noise n(107), debris(109);
    Svf rumble, body;
    rumble.set(180.0f, 0.7f);
    body.set(1200.0f, 0.7f);
    Osc boom;
    float rattle = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float w = n.next();
        float v = w * hit(t, 0.0005f, 0.015f);                                                // the crack
        v += 0.9f * body.low(w) * hit(t, 0.002f, 0.09f);                                      // the blast
        v += 1.1f * boom.sine(28.0f + 60.0f * std::exp(-t / 0.06f)) * hit(t, 0.004f, 0.35f);  // the boom
        v += 1.4f * rumble.low(w) * hit(t, 0.01f, 0.45f);                                     // the roll
        // Debris falls only between 0.15 and 1.3 s, clear of the blast and of the end. Each piece
        // dies faster than the rocket's sparks, and the next line makes later ones quieter.
        if (t > 0.15f && t < 1.3f && debris.next() > 0.996f) rattle = debris.range(-0.4f, 0.4f);
        v += rattle * (1.0f - t / len);
        rattle *= 0.85f;
        out[i] = softClip(1.4f * v);
    }
    return finish(std::move(out), 0.08f);
}

std::vector<float> bulletHit() {
    auto out = silence(0.28f);
    Noise n(113);
    Svf crack, thud;
    crack.set(2600.0f, 1.2f);
    thud.set(300.0f, 0.7f);
    Osc ring;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float w = n.next();
        float v = crack.band(w) * hit(t, 0.0003f, 0.01f);
        v += 0.8f * thud.low(w) * hit(t, 0.001f, 0.03f);
        // A faint steady 1850 Hz tone outlasts the crack and the thud, and gives the hit a
        // metallic ring.
        v += 0.25f * ring.sine(1850.0f) * hit(t, 0.001f, 0.05f);
        out[i] = v;
    }
    return finish(std::move(out), 0.02f);
}

}  // namespace sounds
