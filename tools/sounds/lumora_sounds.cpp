// lumora_sounds OUTDIR: synthesises Lumora's effects and its two music tracks as 16-bit mono
// WAV files (44.1 kHz) into OUTDIR. Everything is computed from code: no samples are read.
//
// Effects: button, salah, terpasang, bintang, komplit, correct, completed, locked, bubble.
// Music: music0 (calm, pentatonic, 80 bpm, 36 s), music1 (lively, 120 bpm, 32 s). The tracks
// are rendered on a circular buffer (notes and reverb tails that run past the end continue at
// the start) and meet at the seam through a short fade, so they loop without a click.
//
// Every file is scaled to a peak of -6 dBFS so that several sounds together do not clip.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.5012;  // -6 dBFS

using Buffer = std::vector<double>;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
int samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// A small deterministic noise source (the same sounds on every machine and every build).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// Adds `value` at sample `i`; on a looping buffer the index wraps around.
void addAt(Buffer& out, long i, double value, bool wrap) {
    long n = static_cast<long>(out.size());
    if (wrap) {
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    out[static_cast<size_t>(i)] += value;
}

// ---- Instruments. Each renders one note into a buffer at a start time. ----

struct Note {
    double start;     // seconds
    double midi;      // pitch
    double length;    // seconds the key is held (for sustained voices)
    double velocity;  // 0..1
};

// Marimba-like mallet: fundamental plus a bright, quickly fading fourth harmonic.
void mallet(Buffer& out, const Note& n, double decay, bool wrap) {
    double f = midiHz(n.midi);
    int len = samples(decay * 6.0);
    long s0 = samples(n.start);
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double attack = std::min(1.0, t / 0.004);
        double body = std::exp(-t / decay);
        double v = std::sin(2 * kPi * f * t) * body +
                   0.25 * std::sin(2 * kPi * 4.0 * f * t) * std::exp(-t / (decay * 0.18)) +
                   0.12 * std::sin(2 * kPi * 2.0 * f * t) * std::exp(-t / (decay * 0.5));
        addAt(out, s0 + i, n.velocity * attack * v, wrap);
    }
}

// Soft bell by frequency modulation (ratio 3.5 gives a glassy, friendly tone).
void bell(Buffer& out, const Note& n, double decay, bool wrap) {
    double f = midiHz(n.midi);
    int len = samples(decay * 5.0);
    long s0 = samples(n.start);
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.003) * std::exp(-t / decay);
        double index = 1.6 * std::exp(-t / (decay * 0.4));
        double v = std::sin(2 * kPi * f * t + index * std::sin(2 * kPi * 3.5 * f * t));
        addAt(out, s0 + i, n.velocity * env * v, wrap);
    }
}

// Warm pad: three slightly detuned sines with slow attack and release.
void pad(Buffer& out, const Note& n, bool wrap) {
    double f = midiHz(n.midi);
    double attack = 0.6, release = 0.9;
    int len = samples(n.length + release);
    long s0 = samples(n.start);
    const double detune[3] = {-0.0025, 0.0, 0.0025};
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / attack);
        if (t > n.length) env *= std::exp(-(t - n.length) / (release / 4.0));
        double v = 0;
        for (double d : detune) {
            double ff = f * (1.0 + d);
            v += std::sin(2 * kPi * ff * t) + 0.18 * std::sin(2 * kPi * 2 * ff * t);
        }
        addAt(out, s0 + i, n.velocity * env * v / 3.0, wrap);
    }
}

// Round bass: sine with a touch of second harmonic, plucked.
void bass(Buffer& out, const Note& n, double decay, bool wrap) {
    double f = midiHz(n.midi);
    int len = samples(std::min(n.length + 0.08, decay * 6.0));
    long s0 = samples(n.start);
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.006) * std::exp(-t / decay);
        double tail = static_cast<double>(len - i) / samples(0.03);
        env *= std::min(1.0, tail);
        double v = std::sin(2 * kPi * f * t) + 0.25 * std::sin(2 * kPi * 2 * f * t);
        addAt(out, s0 + i, n.velocity * env * v, wrap);
    }
}

// Plucked string (Karplus-Strong): a ukulele-like strum voice.
void pluck(Buffer& out, const Note& n, uint32_t seed, bool wrap) {
    double f = midiHz(n.midi);
    int period = std::max(2, static_cast<int>(std::lround(kRate / f)));
    std::vector<double> line(static_cast<size_t>(period));
    Noise noise(seed);
    for (double& x : line) x = noise.next();
    // Soften the excitation a little.
    for (int k = 1; k < period; ++k)
        line[static_cast<size_t>(k)] =
            0.5 * (line[static_cast<size_t>(k)] + line[static_cast<size_t>(k - 1)]);
    int len = samples(0.9);
    long s0 = samples(n.start);
    size_t p = 0;
    for (int i = 0; i < len; ++i) {
        size_t q = (p + 1) % line.size();
        double y = line[p];
        line[p] = 0.996 * 0.5 * (line[p] + line[q]);
        p = q;
        double fade = std::min(1.0, static_cast<double>(len - i) / samples(0.05));
        addAt(out, s0 + i, n.velocity * y * fade, wrap);
    }
}

void kick(Buffer& out, double start, double velocity, bool wrap) {
    int len = samples(0.3);
    long s0 = samples(start);
    double phase = 0;
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 48.0 + 110.0 * std::exp(-t / 0.035);
        phase += 2 * kPi * f / kRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.09);
        addAt(out, s0 + i, velocity * env * std::sin(phase), wrap);
    }
}

void hat(Buffer& out, double start, double velocity, uint32_t seed, bool wrap) {
    Noise noise(seed);
    int len = samples(0.08);
    long s0 = samples(start);
    double prev = 0;
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = noise.next();
        double hp = x - prev;  // first difference: only the hiss remains
        prev = x;
        addAt(out, s0 + i, velocity * 0.5 * hp * std::exp(-t / 0.018), wrap);
    }
}

void clap(Buffer& out, double start, double velocity, uint32_t seed, bool wrap) {
    Noise noise(seed);
    int len = samples(0.25);
    long s0 = samples(start);
    double lp = 0, prev = 0;
    for (int i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = noise.next();
        lp += 0.35 * (x - lp);
        double bp = lp - prev;
        prev = lp;
        // Three quick bursts, then a short tail: a hand clap.
        double env = 0;
        for (double b : {0.0, 0.011, 0.022}) {
            if (t >= b) env += std::exp(-(t - b) / 0.006);
        }
        env = 0.5 * env + std::exp(-t / 0.07);
        double tone = 0.3 * std::sin(2 * kPi * 190 * t) * std::exp(-t / 0.04);
        addAt(out, s0 + i, velocity * (2.2 * bp * env + tone), wrap);
    }
}

// ---- Processing ----

// A small Schroeder reverb. On a looping track it is run over the buffer twice and the
// second pass is kept, so that its tail at the end flows into the start.
Buffer reverb(const Buffer& dry, double wet, bool loop) {
    const int combs[4] = {1557, 1617, 1491, 1422};
    const int allpasses[2] = {225, 556};
    std::vector<std::vector<double>> combLines, apLines;
    for (int c : combs) combLines.emplace_back(static_cast<size_t>(c), 0.0);
    for (int a : allpasses) apLines.emplace_back(static_cast<size_t>(a), 0.0);
    std::vector<size_t> combPos(4, 0), apPos(2, 0);
    std::vector<double> combLp(4, 0.0);
    Buffer out(dry.size(), 0.0);
    int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < dry.size(); ++i) {
            double x = dry[i] * 0.25;
            double sum = 0;
            for (size_t c = 0; c < 4; ++c) {
                double y = combLines[c][combPos[c]];
                combLp[c] = 0.7 * y + 0.3 * combLp[c];
                combLines[c][combPos[c]] = x + 0.80 * combLp[c];
                combPos[c] = (combPos[c] + 1) % combLines[c].size();
                sum += y;
            }
            for (size_t a = 0; a < 2; ++a) {
                double b = apLines[a][apPos[a]];
                double y = -sum + b;
                apLines[a][apPos[a]] = sum + 0.5 * b;
                apPos[a] = (apPos[a] + 1) % apLines[a].size();
                sum = y;
            }
            out[i] = dry[i] + wet * sum;
        }
    }
    return out;
}

// One-pole low-pass, circular on a loop (two passes, like the reverb).
void lowpass(Buffer& b, double cutoffHz, bool loop) {
    double a = 1.0 - std::exp(-2 * kPi * cutoffHz / kRate);
    double y = 0;
    if (loop) {
        for (double x : b) y += a * (x - y);
    }
    for (double& x : b) {
        y += a * (x - y);
        x = y;
    }
}

void normalise(Buffer& b) {
    double peak = 0;
    for (double x : b) peak = std::max(peak, std::fabs(x));
    if (peak <= 0) return;
    for (double& x : b) x *= kPeak / peak;
}

// Raised-cosine fade in over the first and fade out over the last `seconds`.
void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    int fi = samples(inSeconds), fo = samples(outSeconds);
    int n = static_cast<int>(b.size());
    for (int i = 0; i < fi && i < n; ++i) {
        b[static_cast<size_t>(i)] *= 0.5 - 0.5 * std::cos(kPi * i / fi);
    }
    for (int i = 0; i < fo && i < n; ++i) {
        b[static_cast<size_t>(n - 1 - i)] *= 0.5 - 0.5 * std::cos(kPi * i / fo);
    }
}

bool writeWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&f](uint32_t v) {
        for (int k = 0; k < 4; ++k) f.put(static_cast<char>((v >> (8 * k)) & 0xff));
    };
    auto u16 = [&f](uint16_t v) {
        f.put(static_cast<char>(v & 0xff));
        f.put(static_cast<char>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (double x : b) {
        double c = std::clamp(x, -1.0, 1.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
    }
    return static_cast<bool>(f);
}

// ---- Effects ----

Buffer button() {
    // A soft, round "pop": a short sine whose pitch falls, with a tiny tick on top.
    Buffer b(static_cast<size_t>(samples(0.12)), 0.0);
    double phase = 0;
    Noise noise(7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 520.0 + 700.0 * std::exp(-t / 0.012);
        phase += 2 * kPi * f / kRate;
        double env = std::min(1.0, t / 0.0015) * std::exp(-t / 0.028);
        b[i] = env * std::sin(phase) + 0.15 * noise.next() * std::exp(-t / 0.002);
    }
    fadeEnds(b, 0.0, 0.01);
    return b;
}

Buffer salah() {
    // A gentle "uh-oh": two soft descending notes, never a harsh buzzer.
    Buffer b(static_cast<size_t>(samples(0.62)), 0.0);
    for (auto [start, note] : {std::pair{0.0, 67.0}, std::pair{0.2, 62.0}}) {
        double f = midiHz(note);
        int len = samples(0.36);
        long s0 = samples(start);
        for (int i = 0; i < len; ++i) {
            double t = static_cast<double>(i) / kRate;
            double vib = 1.0 + 0.012 * std::sin(2 * kPi * 6.0 * t);
            double env = std::min(1.0, t / 0.015) * std::exp(-t / 0.16);
            // Rounded triangle-ish tone: odd harmonics falling fast.
            double ph = 2 * kPi * f * vib * t;
            double v = std::sin(ph) + 0.2 * std::sin(3 * ph) + 0.06 * std::sin(5 * ph);
            addAt(b, s0 + i, env * v, false);
        }
    }
    lowpass(b, 2500, false);
    fadeEnds(b, 0.0, 0.03);
    return b;
}

Buffer terpasang() {
    // The piece snaps home: a wooden knock, then a bright little ding.
    Buffer b(static_cast<size_t>(samples(0.55)), 0.0);
    Noise noise(11);
    double lp = 0;
    for (int i = 0; i < samples(0.06); ++i) {
        double t = static_cast<double>(i) / kRate;
        lp += 0.25 * (noise.next() - lp);
        double knock = std::sin(2 * kPi * 330 * t) * std::exp(-t / 0.018);
        addAt(b, i, (0.8 * knock + 0.6 * lp) * std::exp(-t / 0.02), false);
    }
    bell(b, {0.045, 88.0, 0.0, 0.55}, 0.12, false);
    bell(b, {0.09, 95.0, 0.0, 0.35}, 0.1, false);
    fadeEnds(b, 0.0, 0.05);
    return b;
}

Buffer bintang() {
    // A star: a sparkling bell with a quick shimmer above it.
    Buffer b(static_cast<size_t>(samples(0.9)), 0.0);
    bell(b, {0.0, 88.0, 0.0, 0.7}, 0.25, false);
    bell(b, {0.05, 95.0, 0.0, 0.35}, 0.18, false);
    bell(b, {0.1, 100.0, 0.0, 0.25}, 0.14, false);
    Buffer w = reverb(b, 0.35, false);
    fadeEnds(w, 0.0, 0.1);
    return w;
}

Buffer komplit() {
    // Activity completed: a rising fanfare that lands on a warm major chord.
    Buffer b(static_cast<size_t>(samples(2.2)), 0.0);
    const double arp[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        mallet(b, {0.12 * k, arp[k], 0.0, 0.7}, 0.18, false);
        bell(b, {0.12 * k, arp[k] + 12, 0.0, 0.18}, 0.12, false);
    }
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        pad(b, {0.5, note, 0.8, 0.22}, false);
        mallet(b, {0.5, note, 0.0, 0.35}, 0.35, false);
    }
    bell(b, {0.5, 96.0, 0.0, 0.25}, 0.3, false);
    Buffer w = reverb(b, 0.4, false);
    fadeEnds(w, 0.0, 0.3);
    return w;
}

Buffer correct() {
    // One stroke traced: a quick rising pair of chimes.
    Buffer b(static_cast<size_t>(samples(0.6)), 0.0);
    mallet(b, {0.0, 76.0, 0.0, 0.6}, 0.12, false);
    mallet(b, {0.08, 83.0, 0.0, 0.7}, 0.16, false);
    bell(b, {0.08, 95.0, 0.0, 0.2}, 0.12, false);
    Buffer w = reverb(b, 0.25, false);
    fadeEnds(w, 0.0, 0.08);
    return w;
}

Buffer completed() {
    // The whole shape traced: a happy run up the pentatonic scale and a sparkle.
    Buffer b(static_cast<size_t>(samples(1.5)), 0.0);
    const double run[] = {72, 74, 76, 79, 81, 84};
    for (int k = 0; k < 6; ++k) mallet(b, {0.07 * k, run[k], 0.0, 0.55}, 0.14, false);
    for (double note : {84.0, 88.0, 91.0}) bell(b, {0.45, note, 0.0, 0.3}, 0.3, false);
    bell(b, {0.6, 100.0, 0.0, 0.15}, 0.2, false);
    Buffer w = reverb(b, 0.35, false);
    fadeEnds(w, 0.0, 0.2);
    return w;
}

Buffer locked() {
    // Not possible: two short, muted low knocks.
    Buffer b(static_cast<size_t>(samples(0.36)), 0.0);
    for (double start : {0.0, 0.13}) {
        long s0 = samples(start);
        for (int i = 0; i < samples(0.12); ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = 180.0 * (1.0 - 0.15 * t / 0.12);
            double ph = 2 * kPi * f * t;
            double v = std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.15 * std::sin(3 * ph);
            addAt(b, s0 + i, std::min(1.0, t / 0.003) * std::exp(-t / 0.035) * v, false);
        }
    }
    lowpass(b, 1200, false);
    fadeEnds(b, 0.0, 0.03);
    return b;
}

Buffer hapus() {
    // The ink fades away: a soft, low sigh that glides down, no buzz and no knock.
    Buffer b(static_cast<size_t>(samples(0.42)), 0.0);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 520.0 - 260.0 * t / 0.42;
        phase += 2 * kPi * f / kRate;
        double env = std::min(1.0, t / 0.06) * std::exp(-t / 0.16);
        b[i] = env * (0.8 * std::sin(phase) + 0.2 * std::sin(2 * phase));
    }
    lowpass(b, 1500, false);
    fadeEnds(b, 0.0, 0.06);
    return b;
}

Buffer bubble() {
    // A bubble pops: a sine that sweeps up fast and fades.
    Buffer b(static_cast<size_t>(samples(0.14)), 0.0);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 380.0 + 1500.0 * (1.0 - std::exp(-t / 0.03));
        phase += 2 * kPi * f / kRate;
        double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.035);
        b[i] = env * std::sin(phase);
    }
    fadeEnds(b, 0.0, 0.015);
    return b;
}

// ---- Music ----

struct Chord {
    double bass;
    double tones[3];
};

// Melody lines are written as one string of notes per bar: MIDI numbers at the given step
// (in beats), "." for a rest.
std::vector<Note> parseLine(const std::vector<std::string>& bars, double beat, double step,
                            double beatsPerBar, double velocity) {
    std::vector<Note> notes;
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        size_t pos = 0;
        int slot = 0;
        const std::string& s = bars[bar];
        while (pos < s.size()) {
            while (pos < s.size() && s[pos] == ' ') ++pos;
            if (pos >= s.size()) break;
            size_t end = s.find(' ', pos);
            std::string tok =
                s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? s.size() : end;
            if (tok != ".") {
                double t = (bar * beatsPerBar + slot * step) * beat;
                notes.push_back({t, std::stod(tok), step * beat, velocity});
            }
            ++slot;
        }
    }
    return notes;
}

Buffer music0() {
    // Calm: 80 beats a minute, 12 bars of 4/4 (36 s), C major pentatonic melody on a mallet,
    // warm pad chords C - Am - F - G and a soft bass.
    const double beat = 60.0 / 80.0;
    const int bars = 12;
    Buffer b(static_cast<size_t>(samples(bars * 4 * beat)), 0.0);
    const Chord prog[4] = {
        {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 4];
        double t0 = bar * 4 * beat;
        for (double tone : c.tones) pad(b, {t0, tone, 4 * beat - 0.2, 0.16}, true);
        bass(b, {t0, c.bass, 2 * beat, 0.5}, 0.6, true);
        bass(b, {t0 + 2 * beat, c.bass + 7, 2 * beat, 0.35}, 0.6, true);
        // A music-box sparkle on the off-beat of every other bar.
        if (bar % 2 == 1) bell(b, {t0 + 2.5 * beat, c.tones[2] + 24.0, 0.0, 0.1}, 0.35, true);
    }
    // Steps of half a beat; eight slots a bar.
    const std::vector<std::string> melody = {
        "76 . 79 . 81 . 79 .", "76 . . 74 72 . . .",  "69 . 72 . 74 . 76 .", "74 . . 72 74 . . .",
        "76 . 79 . 81 . 79 .", "76 . . 74 72 . . .",  "69 . 72 . 74 . 76 .", "76 . 74 . 72 . . .",
        "84 . 81 79 81 . . .", "79 . 76 . 79 . 81 .", "84 . . 81 79 . 76 .", "79 . 76 . 74 . . ."};
    for (const Note& n : parseLine(melody, beat, 0.5, 4, 0.42)) mallet(b, n, 0.45, true);
    // A quiet echo of the melody an octave down, one beat later, in bars 5 to 12.
    for (const Note& n : parseLine(melody, beat, 0.5, 4, 0.12)) {
        if (n.start >= 4 * 4 * beat) mallet(b, {n.start + beat, n.midi - 12, 0, 0.12}, 0.5, true);
    }
    lowpass(b, 6000, true);
    Buffer w = reverb(b, 0.45, true);
    normalise(w);
    fadeEnds(w, 0.012, 0.012);
    return w;
}

Buffer music1() {
    // Lively: 120 beats a minute, 16 bars (32 s), bouncy bass, ukulele off-beats, mallet tune,
    // kick, clap and hi-hats. Progression C - G - Am - F.
    const double beat = 60.0 / 120.0;
    const int bars = 16;
    Buffer b(static_cast<size_t>(samples(bars * 4 * beat)), 0.0);
    const Chord prog[4] = {
        {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
    uint32_t seed = 100;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 4];
        double t0 = bar * 4 * beat;
        for (int k = 0; k < 8; ++k) {
            double t = t0 + k * 0.5 * beat;
            double note = c.bass + ((k % 2 == 1) ? 12.0 : (k == 4 ? 7.0 : 0.0));
            bass(b, {t, note, 0.4 * beat, k % 2 == 0 ? 0.5 : 0.3}, 0.12, true);
        }
        for (int k = 0; k < 4; ++k) {
            double t = t0 + (k + 0.5) * beat;
            for (int s = 0; s < 3; ++s) {
                pluck(b, {t + 0.012 * s, c.tones[s], 0.0, 0.16}, ++seed, true);
            }
        }
        for (int k = 0; k < 4; ++k) {
            double t = t0 + k * beat;
            if (k % 2 == 0)
                kick(b, t, 0.55, true);
            else
                clap(b, t, 0.28, ++seed, true);
        }
        for (int k = 0; k < 8; ++k) {
            hat(b, t0 + k * 0.5 * beat, k % 2 == 1 ? 0.3 : 0.16, ++seed, true);
        }
    }
    const std::vector<std::string> a = {"79 . 76 79 81 79 76 .", "74 . 79 74 71 74 79 .",
                                        "76 . 72 76 81 . 79 76", "72 . 69 72 74 . 76 ."};
    const std::vector<std::string> bpart = {"84 . 81 79 76 79 81 .", "83 . 79 74 79 . 74 .",
                                            "81 . 76 72 76 79 81 .", "77 76 74 72 74 . . ."};
    std::vector<std::string> melody;
    for (int r = 0; r < 2; ++r) {
        melody.insert(melody.end(), a.begin(), a.end());
        melody.insert(melody.end(), bpart.begin(), bpart.end());
    }
    for (const Note& n : parseLine(melody, beat, 0.5, 4, 0.45)) mallet(b, n, 0.22, true);
    // In the second half a bell doubles the tune an octave up.
    for (const Note& n : parseLine(melody, beat, 0.5, 4, 0.1)) {
        if (n.start >= 8 * 4 * beat) bell(b, {n.start, n.midi + 12, 0, 0.1}, 0.15, true);
    }
    lowpass(b, 9000, true);
    Buffer w = reverb(b, 0.25, true);
    normalise(w);
    fadeEnds(w, 0.012, 0.012);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lumora_sounds OUTDIR\n";
        return 2;
    }
    std::string dir = argv[1];
    const std::vector<std::pair<std::string, std::function<Buffer()>>> sounds = {
        {"button", button},   {"salah", salah},     {"terpasang", terpasang}, {"bintang", bintang},
        {"komplit", komplit}, {"correct", correct}, {"completed", completed}, {"locked", locked},
        {"bubble", bubble},   {"hapus", hapus},     {"music0", music0},       {"music1", music1}};
    for (const auto& [name, make] : sounds) {
        Buffer b = make();
        normalise(b);
        std::string path = dir + "/" + name + ".wav";
        if (!writeWav(path, b)) {
            std::cerr << "lumora_sounds: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
