// Synthesises the built-in stand-in sounds (footsteps, interface sounds, weapon handling, the fire sounds of
// every weapon of the item catalogue, menu music) as 16-bit mono WAV files under a resources folder.
// Deterministic: the noise comes from a fixed-seed generator of our own and every sound is a plain formula,
// so a run writes the committed files byte for byte. A new sound is one entry of the table at the end.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ToolCommandLine.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// xorshift32: the same numbers on every machine (the standard distributions are not).
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// One-pole low-pass: smooths noise into a duller sound as `k` goes towards 0.
struct LowPass {
    double k, y = 0;
    double operator()(double x) { return y += k * (x - y); }
};

using Samples = std::vector<double>;

Samples Make(double seconds, const std::function<double(double t, int i)>& f) {
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate, static_cast<int>(i));
    return s;
}

// A hard step: a short bright scuff over a low knock.
Samples Concrete(int variant) {
    Noise n(1000u + static_cast<uint32_t>(variant));
    LowPass lp{0.35 + 0.05 * variant};
    const double knock = 85.0 + 12.0 * variant;
    return Make(0.16, [&](double t, int) {
        const double scuff = lp(n.Next()) * std::exp(-t * 38.0);
        const double thump = std::sin(2 * kPi * knock * t) * std::exp(-t * 30.0);
        return 0.55 * scuff + 0.5 * thump;
    });
}

// A soft, wet step: dull noise swelling and fading, with a falling gurgle.
Samples Swamp(int variant) {
    Noise n(2000u + static_cast<uint32_t>(variant));
    LowPass lp{0.08 + 0.02 * variant};
    double phase = 0;
    return Make(0.3, [&](double t, int) {
        const double env = std::sin(kPi * t / 0.3) * std::exp(-t * 6.0);
        phase += 2 * kPi * (260.0 - 500.0 * t + 15.0 * variant) / kRate;
        return env * (1.6 * lp(n.Next()) + 0.25 * std::sin(phase));
    });
}

Samples Hitmark() {
    return Make(0.08, [](double t, int) {
        return std::exp(-t * 60.0) *
               (0.7 * std::sin(2 * kPi * 1900.0 * t) + 0.2 * std::sin(2 * kPi * 3800.0 * t));
    });
}

// A scope turning: a hiss swelling and fading, with a click near its end.
Samples Zoom() {
    Noise n(3000u);
    LowPass lp{0.2};
    return Make(0.22, [&](double t, int) {
        const double hiss = lp(n.Next()) * 0.35 * std::sin(kPi * t / 0.22);
        const double ct = t - 0.18;
        const double click = ct >= 0 ? std::sin(2 * kPi * 2400.0 * ct) * std::exp(-ct * 200.0) : 0.0;
        return hiss + 0.6 * click;
    });
}

// An eight-second loop of four bars: a soft chord pad over a bass line. Each chord fades to silence
// at the end of its bar, so the loop wraps without a click.
Samples MenuMusic() {
    const double bar = 2.0;
    // Roots of the four chords (A minor, F, C, G), in Hz.
    const double roots[4] = {220.0, 174.61, 261.63, 196.0};
    const double thirds[4] = {261.63, 220.0, 329.63, 246.94};
    const double fifths[4] = {329.63, 261.63, 392.0, 293.66};
    return Make(4 * bar, [&](double t, int) {
        const int chord = static_cast<int>(t / bar) % 4;
        const double u = std::fmod(t, bar);
        const double pad = std::sin(kPi * u / bar);  // each chord swells and fades within its bar
        double v = 0.12 * pad *
                   (std::sin(2 * kPi * roots[chord] * t) + std::sin(2 * kPi * thirds[chord] * t) +
                    std::sin(2 * kPi * fifths[chord] * t));
        const double beat = std::fmod(u, 0.5);
        v += 0.3 * std::exp(-beat * 7.0) * std::sin(2 * kPi * roots[chord] / 2 * beat) * pad;
        return v;
    });
}

// Four seconds at the end of a match: a rising arpeggio that settles on a held major chord.
Samples EndMusic() {
    const double notes[4] = {261.63, 329.63, 392.0, 523.25};  // C major, up to the octave
    return Make(4.0, [&](double t, int) {
        double v = 0;
        for (int i = 0; i < 4; ++i) {
            const double start = 0.25 * i;
            if (t < start) continue;
            const double u = t - start;
            const double env = std::min(1.0, u * 40.0) * std::exp(-u * 0.8) * std::min(1.0, (4.0 - t) * 4.0);
            v += 0.18 * env * std::sin(2 * kPi * notes[i] * t);
        }
        return v;
    });
}

// An eight-second loop under the match statistics: two quiet alternating chords.
Samples StatsMusic() {
    const double bar = 4.0;
    const double chords[2][3] = {{196.0, 246.94, 293.66}, {174.61, 220.0, 261.63}};  // G, F
    return Make(2 * bar, [&](double t, int) {
        const int chord = static_cast<int>(t / bar) % 2;
        const double pad = std::sin(kPi * std::fmod(t, bar) / bar);
        double v = 0;
        for (double f : chords[chord]) v += 0.1 * pad * std::sin(2 * kPi * f * t);
        return v;
    });
}

// --- the first-person weapon handling sounds named by the animation events

// A metal click: a noise burst with a ringing tone, at `at` seconds into `length`.
double Click(double t, double at, double tone, double decay, Noise& n) {
    const double u = t - at;
    if (u < 0) return 0.0;
    return std::exp(-u * decay) * (0.45 * n.Next() + 0.55 * std::sin(2 * kPi * tone * u));
}

// Several clicks in one sound: {time, tone, decay} each.
Samples Clicks(double seconds, uint32_t seed, std::vector<std::array<double, 3>> clicks, double gain) {
    Noise n(seed);
    return Make(seconds, [&, clicks](double t, int) {
        double v = 0;
        for (const auto& c : clicks) v += Click(t, c[0], c[1], c[2], n);
        return gain * v;
    });
}

// A swish of air: noise swelling and fading, brighter towards its middle.
Samples Swish(double seconds, uint32_t seed, double brightness) {
    Noise n(seed);
    LowPass lp{0.1};
    return Make(seconds, [&](double t, int) {
        const double env = std::sin(kPi * t / seconds);
        lp.k = 0.05 + brightness * env;
        return 0.8 * env * env * lp(n.Next());
    });
}

// Cloth rustling: dull noise in a few soft bursts.
Samples Cloth(double seconds, uint32_t seed) {
    Noise n(seed);
    LowPass lp{0.06};
    return Make(seconds, [&](double t, int) {
        const double env = std::sin(kPi * t / seconds) * (0.6 + 0.4 * std::sin(2 * kPi * 7.0 * t));
        return 1.4 * env * lp(n.Next());
    });
}

// --- impact, interface and round sounds

// A dull knock on wood: a low tone with a short woody noise.
Samples WoodHit() {
    Noise n(5001u);
    LowPass lp{0.25};
    return Make(0.12, [&](double t, int) {
        return std::exp(-t * 45.0) * (0.5 * std::sin(2 * kPi * 420.0 * t) + 0.5 * lp(n.Next()));
    });
}

// A body blow: a low thump under a burst of dull noise.
Samples Punch() {
    Noise n(5002u);
    LowPass lp{0.12};
    return Make(0.18, [&](double t, int) {
        return std::exp(-t * 25.0) * (0.6 * std::sin(2 * kPi * (90.0 - 120.0 * t) * t) + 0.9 * lp(n.Next()));
    });
}

// A wet splat: noise that falls from bright to dull.
Samples Splat() {
    Noise n(5003u);
    LowPass lp{0.6};
    return Make(0.4, [&](double t, int) {
        lp.k = 0.6 * std::exp(-t * 8.0) + 0.03;
        return 1.2 * std::exp(-t * 7.0) * lp(n.Next());
    });
}

// A blast: a low rumble under dull noise with a long tail; `hiss` keeps more of the high end.
Samples Blast(double seconds, uint32_t seed, double rumble, double hiss) {
    Noise n(seed);
    LowPass lp{hiss};
    return Make(seconds, [&](double t, int) {
        const double body = lp(n.Next()) * std::exp(-t * 3.5);
        const double low = std::sin(2 * kPi * (rumble - 20.0 * t) * t) * std::exp(-t * 6.0);
        return 0.9 * body + 0.6 * low;
    });
}

// A rising or falling sweep of a soft tone, `seconds` long, from f0 to f1 Hz.
Samples Sweep(double seconds, double f0, double f1, double gain) {
    double phase = 0;
    return Make(seconds, [=](double t, int) mutable {
        phase += 2 * kPi * (f0 + (f1 - f0) * t / seconds) / kRate;
        return gain * std::sin(kPi * t / seconds) * std::sin(phase);
    });
}

// Beeps: {time, tone} each, 0.08 s long.
Samples Beeps(double seconds, std::vector<std::array<double, 2>> beeps, double gain) {
    return Make(seconds, [=](double t, int) {
        double v = 0;
        for (const auto& b : beeps) {
            const double u = t - b[0];
            if (u >= 0 && u < 0.08) v += std::sin(kPi * u / 0.08) * std::sin(2 * kPi * b[1] * u);
        }
        return gain * v;
    });
}

// --- fire sounds, one plain and one suppressed per catalogue weapon

// Weapon classes of the catalogue.
enum Class { kPistol, kShotgun, kSmg, kRifle, kSniper, kMachineGun, kKnife, kBlock, kThrown, kExtra };

// What a shot is made of. Times in seconds, rates in 1/s, tones in Hz.
struct Shot {
    double length;
    double crack, crackDecay, crackBright;     // the report: a bright burst of noise
    double body, bodyFrom, bodyTo, bodyDecay;  // the blast: a falling low tone
    double tail, tailDecay, tailBright;        // the boom dying away: dull noise
    double mech, mechAt, mechTone;             // the action cycling: a small metal click
    double echo, echoAt;                       // a late copy off far walls
};

// The sound of each class, before a weapon's own variation.
Shot ClassShot(int cls) {
    switch (cls) {
        case kPistol:
            return {0.2, 1.0, 55, 0.55, 0.6, 190, 95, 35, 0.35, 16, 0.12, 0.12, 0.045, 2600, 0, 0};
        case kShotgun:
            return {0.32, 0.8, 30, 0.35, 0.9, 115, 55, 16, 0.65, 10, 0.08, 0.0, 0, 0, 0.15, 0.2};
        case kSmg:
            return {0.15, 1.0, 75, 0.6, 0.45, 230, 120, 45, 0.25, 22, 0.15, 0.12, 0.028, 3200, 0, 0};
        case kRifle:
            return {0.22, 1.0, 48, 0.65, 0.7, 150, 70, 26, 0.45, 13, 0.1, 0.1, 0.05, 2000, 0.1, 0.16};
        case kSniper:
            return {0.42, 1.0, 38, 0.75, 0.9, 95, 45, 12, 0.6, 6.5, 0.06, 0.0, 0, 0, 0.25, 0.2};
        case kMachineGun:
            return {0.24, 1.0, 45, 0.55, 0.8, 125, 60, 22, 0.5, 12, 0.09, 0.08, 0.055, 1800, 0.1, 0.17};
        default:
            return {};
    }
}

// Two spreads in [0, 1) for the n-th of `count` weapons of a class: the first even, the second
// stepped by the golden ratio, so that neighbours in one differ in the other.
std::array<double, 2> Spread(int n, int count) {
    const double a = (n + 0.5) / std::max(count, 1);
    const double b = std::fmod(0.31 + n * 0.6180339887, 1.0);
    return {a, b};
}

// A gun's shot; `suppressed` keeps little of the report and of the boom, so the action is heard.
Samples GunShot(Shot p, uint32_t seed, std::array<double, 2> v, bool suppressed) {
    // The weapon's own voice: the blast lower or higher, the report brighter or duller, longer or shorter.
    const double pitch = 0.7 + 0.6 * v[0];
    p.bodyFrom *= pitch;
    p.bodyTo *= pitch;
    p.crackBright = std::min(0.95, p.crackBright * (0.8 + 0.4 * v[1]));
    p.crackDecay *= 0.85 + 0.3 * v[1];
    p.tailDecay *= 0.85 + 0.3 * (1 - v[0]);
    p.length *= 0.9 + 0.2 * v[1];
    p.mechTone *= 0.8 + 0.5 * std::fmod(v[0] + v[1], 1.0);
    if (suppressed) {
        p.length *= 0.5;
        p.crack *= 0.12;
        p.crackBright *= 0.35;
        p.body *= 0.6;
        p.bodyDecay *= 1.5;
        p.tail *= 0.25;
        p.tailDecay *= 1.6;
        p.mech = std::max(p.mech, 0.1) * 2.5;
        if (p.mechAt == 0) {
            p.mechAt = 0.03;
            p.mechTone = 2200;
        }
        p.echo *= 0.3;
    }
    Noise n(seed);
    LowPass crack{p.crackBright}, tail{p.tailBright};
    double phase = 0;
    Samples s = Make(p.length, [&](double t, int) {
        const double attack = std::min(1.0, t * 2000.0);  // no click at the very start
        phase += 2 * kPi * (p.bodyTo + (p.bodyFrom - p.bodyTo) * std::exp(-t * 30.0)) / kRate;
        const double noise = n.Next();
        double x = p.crack * crack(noise) * std::exp(-t * p.crackDecay);
        x += p.body * std::sin(phase) * std::exp(-t * p.bodyDecay);
        x += 2.5 * p.tail * tail(noise) * std::exp(-t * p.tailDecay);
        if (p.mech > 0 && t >= p.mechAt) {
            const double u = t - p.mechAt;
            x += p.mech * std::exp(-u * 120.0) * std::sin(2 * kPi * p.mechTone * u);
        }
        return attack * x;
    });
    if (p.echo > 0) {
        const size_t lag = static_cast<size_t>(p.echoAt * kRate);
        for (size_t i = s.size(); i-- > lag;) s[i] += p.echo * s[i - lag];
    }
    return s;
}

// A blade through the air; the suppressed one is the same swing, softer.
Samples KnifeSwing(uint32_t seed, std::array<double, 2> v, bool suppressed) {
    Samples s = Swish(0.18 + 0.08 * v[1], seed, 0.25 + 0.5 * v[0]);
    if (suppressed)
        for (double& x : s) x *= 0.6;
    return s;
}

// A grenade's pin and lever.
Samples PinPull(uint32_t seed, std::array<double, 2> v) {
    const double tone = 1800 + 1200 * v[0];
    return Clicks(0.26, seed, {{{0.0, tone, 55}, {0.1 + 0.06 * v[1], tone * 1.4, 40}}}, 0.55);
}

// A block set down: a woody knock.
Samples BlockPlace(uint32_t seed) {
    Noise n(seed);
    LowPass lp{0.2};
    return Make(0.12, [&](double t, int) {
        return std::exp(-t * 40.0) * (0.6 * std::sin(2 * kPi * 260.0 * t) + 0.6 * lp(n.Next()));
    });
}

// A launcher's shot: a hollow thump and the rush of the round leaving.
Samples Launch(uint32_t seed, std::array<double, 2> v, bool suppressed) {
    Noise n(seed);
    LowPass lp{0.05};
    const double thump = 60 + 50 * v[0];
    const double length = suppressed ? 0.25 : 0.4;
    return Make(length, [&](double t, int) {
        const double rush = std::sin(kPi * std::min(1.0, t / length)) * lp(n.Next()) * 3.0;
        const double low = std::sin(2 * kPi * thump * t) * std::exp(-t * 14.0);
        return (suppressed ? 0.6 : 1.0) * (0.9 * low + 0.7 * rush) * std::min(1.0, t * 1500.0);
    });
}

// The bomb: a short double beep as it is armed.
Samples BombBeep(std::array<double, 2> v) {
    const double tone = 1500 + 400 * v[0];
    return Beeps(0.25, {{{0.0, tone}, {0.13, tone}}}, 0.6);
}

// The samples scaled so that the loudest one reaches `peak` (full scale is 1), with a short fade at
// the end so the clip stops without a click.
Samples Normalised(Samples s, double peak) {
    double top = 0;
    for (double x : s) top = std::max(top, std::fabs(x));
    const size_t fade = std::min<size_t>(s.size(), kRate / 100);
    for (size_t i = 0; i < s.size(); ++i) {
        double x = top > 0 ? s[i] * peak / top : 0.0;
        if (i + fade >= s.size()) x *= static_cast<double>(s.size() - i) / static_cast<double>(fade);
        s[i] = x;
    }
    return s;
}

struct Weapon {
    int id = 0, cls = 0;
    std::string code;
};

// The weapons of the catalogue lines "item id 0 code texture class cost".
std::vector<Weapon> ReadWeapons(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<Weapon> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        std::string word, tex;
        Weapon w;
        int cat = -1;
        if (!(ss >> word) || word != "item" || !(ss >> w.id >> cat >> w.code >> tex >> w.cls) || cat != 0)
            continue;
        for (char& c : w.code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(w);
    }
    return out;
}

// The plain fire sound of a weapon and the suppressed one (a suppressor fitted), normalised below
// full scale: the suppressed one quieter.
std::array<Samples, 2> FireSounds(const Weapon& w, std::array<double, 2> v) {
    const uint32_t seed = 6000u + static_cast<uint32_t>(w.id) * 7u;
    std::array<Samples, 2> out;
    for (int suppressed = 0; suppressed < 2; ++suppressed) {
        Samples s;
        if (w.code == "bomb")
            s = BombBeep(v);
        else if (w.cls <= kMachineGun)
            s = GunShot(ClassShot(w.cls), seed + suppressed, v, suppressed != 0);
        else if (w.cls == kKnife)
            s = KnifeSwing(seed + suppressed, v, suppressed != 0);
        else if (w.cls == kBlock)
            s = BlockPlace(seed + suppressed);
        else if (w.cls == kThrown)
            s = PinPull(seed + suppressed, v);
        else
            s = Launch(seed + suppressed, v, suppressed != 0);
        out[static_cast<size_t>(suppressed)] = Normalised(std::move(s), suppressed ? 0.6 : 0.89);
    }
    return out;
}

std::vector<uint8_t> Wav(const Samples& s) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (double v : s) {
        const double c = v > 1 ? 1 : (v < -1 ? -1 : v);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32000.0))));
    }
    return out;
}

struct Sound {
    std::string path;  // under the resources folder, without ".wav"
    std::function<Samples()> make;
};

std::vector<Sound> Sounds(const std::vector<Weapon>& weapons) {
    std::vector<Sound> list;
    for (int i = 0; i < 4; ++i) {
        list.push_back({"sounds/concrete" + std::to_string(i), [i] { return Concrete(i); }});
        list.push_back({"sounds/swamp" + std::to_string(i), [i] { return Swamp(i); }});
    }
    list.push_back({"sounds/hitmark", Hitmark});
    list.push_back({"sounds/zoom", Zoom});
    list.push_back({"sounds/wpn_draw", [] {
                        return Clicks(0.3, 4001, {{{0.0, 900, 60}, {0.16, 1400, 80}}}, 0.6);
                    }});
    list.push_back({"sounds/wpn_magout", [] {
                        return Clicks(0.25, 4002, {{{0.0, 700, 40}, {0.05, 1100, 70}}}, 0.6);
                    }});
    list.push_back({"sounds/wpn_magin", [] {
                        return Clicks(0.25, 4003, {{{0.0, 1300, 90}, {0.08, 600, 35}}}, 0.7);
                    }});
    list.push_back({"sounds/wpn_boltpull", [] {
                        return Clicks(0.4, 4004, {{{0.0, 1000, 50}, {0.18, 1600, 70}, {0.22, 800, 45}}}, 0.6);
                    }});
    list.push_back({"sounds/wpn_shellin", [] {
                        return Clicks(0.2, 4005, {{{0.0, 1500, 80}, {0.06, 900, 60}}}, 0.55);
                    }});
    list.push_back({"sounds/wpn_pump", [] {
                        return Clicks(0.4, 4006, {{{0.0, 500, 30}, {0.2, 650, 30}}}, 0.7);
                    }});
    list.push_back({"sounds/wpn_cloth", [] { return Cloth(0.35, 4007); }});
    list.push_back({"sounds/wpn_inspect", [] { return Cloth(0.6, 4008); }});
    list.push_back({"sounds/knife_draw", [] { return Clicks(0.35, 4009, {{{0.0, 2600, 12}}}, 0.35); }});
    list.push_back({"sounds/knife_slash", [] { return Swish(0.25, 4010, 0.5); }});
    list.push_back({"sounds/knife_stab", [] { return Swish(0.18, 4011, 0.3); }});
    list.push_back({"sounds/grenade_draw", [] { return Cloth(0.25, 4012); }});
    list.push_back({"sounds/grenade_pin", [] {
                        return Clicks(0.3, 4013, {{{0.0, 2200, 50}, {0.12, 3000, 40}}}, 0.5);
                    }});
    list.push_back({"sounds/weapon_bounce", [] { return Clicks(0.2, 4015, {{{0.0, 700, 35}}}, 0.6); }});
    list.push_back({"sounds/grenade_bounce", [] { return Clicks(0.15, 4016, {{{0.0, 1400, 45}}}, 0.5); }});
    list.push_back({"sounds/explode", [] { return Blast(1.6, 4017, 55.0, 0.08); }});
    list.push_back({"sounds/explodeflash", [] { return Blast(0.9, 4018, 120.0, 0.5); }});
    list.push_back({"sounds/explodesmoke", [] { return Blast(1.2, 4019, 70.0, 0.7); }});
    list.push_back({"sounds/grenade_throw", [] { return Swish(0.35, 4014, 0.25); }});
    list.push_back({"sounds/woodhit", WoodHit});
    list.push_back({"sounds/punch", Punch});
    list.push_back({"sounds/miss", [] { return Swish(0.2, 5004, 0.6); }});
    list.push_back({"sounds/splat", Splat});
    list.push_back({"sounds/defuse_start", [] { return Beeps(0.3, {{{0.0, 1200}, {0.15, 1200}}}, 0.5); }});
    list.push_back({"sounds/defuse_end", [] {
                        return Beeps(0.35, {{{0.0, 900}, {0.12, 1200}, {0.24, 1600}}}, 0.5);
                    }});
    list.push_back({"sounds/round_end", [] { return Sweep(0.9, 330, 660, 0.4); }});
    list.push_back({"sounds/powerpick", [] { return Sweep(0.3, 500, 1400, 0.45); }});
    list.push_back({"sounds/powerend", [] { return Sweep(0.35, 1200, 400, 0.45); }});
    for (int i = 0; i < 4; ++i)
        list.push_back({"sounds/s_wield" + std::to_string(i),
                        [i] { return Cloth(0.25 + 0.05 * i, 5010u + static_cast<uint32_t>(i)); }});
    // "sounds/s_" + code name and that + "_s", the weapons of a class spread over its range of voices.
    std::map<int, int> inClass;
    for (const Weapon& w : weapons) ++inClass[w.cls];
    std::map<int, int> seen;
    for (const Weapon& w : weapons) {
        const auto v = Spread(seen[w.cls]++, inClass[w.cls]);
        auto both = std::make_shared<std::array<Samples, 2>>();
        auto make = [w, v, both](int i) {
            if ((*both)[0].empty()) *both = FireSounds(w, v);
            return (*both)[static_cast<size_t>(i)];
        };
        list.push_back({"sounds/s_" + w.code, [make] { return make(0); }});
        list.push_back({"sounds/s_" + w.code + "_s", [make] { return make(1); }});
    }
    list.push_back({"music/s_mainmenu", MenuMusic});
    list.push_back({"music/s_endmatch", EndMusic});
    list.push_back({"music/s_stats", StatsMusic});
    return list;
}

constexpr const char* kUsage =
    "usage: make_sounds RESOURCES\n"
    "Writes the built-in stand-in sounds as WAV files under RESOURCES (sounds/, music/), with the fire\n"
    "sounds of the weapons of RESOURCES/Res/res.txt; RESOURCES is a resources folder (one with\n"
    "scenes/build.txt), for example: build/dev/make_sounds resources\n";

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto folder = tools::ResourcesFolder(argc, argv, "make_sounds", kUsage, exitCode);
    if (!folder) return exitCode;
    const fs::path resources = *folder;
    std::error_code ec;
    const auto weapons = ReadWeapons(resources / "Res" / "res.txt");
    if (weapons.empty()) {
        std::fprintf(stderr, "make_sounds: %s has no weapons in its item catalogue (Res/res.txt)\n",
                     resources.c_str());
        return 1;
    }
    for (const Sound& s : Sounds(weapons)) {
        const fs::path target = resources / (s.path + ".wav");
        fs::create_directories(target.parent_path(), ec);
        const std::vector<uint8_t> bytes = Wav(s.make());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", target.c_str());
            return 1;
        }
        std::printf("make_sounds: wrote %s\n", target.c_str());
    }
    return 0;
}
