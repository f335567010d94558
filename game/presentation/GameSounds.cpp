#include "game/presentation/GameSounds.h"

#include <cstddef>
#include <iterator>

#include "engine/platform/Synth.h"

namespace Gulpo {

using Engine::Audio;
using Engine::Synth::Noise;
using Engine::Synth::Shape;
using Engine::Synth::Tone;
using Engine::Synth::Wave;

namespace {

// Every effect starts from this empty wave, so all share the Audio sample rate. The length given
// here has to cover the latest start + length among the layers added to it.
Wave Sound(float seconds) {
    return Wave(seconds, Audio::kSampleRate);
}

// The arm's swing: a soft low thud under a short breath of air, well under the bite it
// delivers, since the player hears it on every tap.
Wave Stroke() {
    return Sound(0.12f)
        .Add(Noise{.length = 0.1f,
                   .fromHz = 1800.0f,
                   .toHz = 300.0f,
                   .gain = 0.13f,
                   .attack = 0.01f,
                   .decay = 25.0f,
                   .seed = 11})
        .Add(Tone{.length = 0.12f, .fromHz = 160.0f, .toHz = 80.0f, .gain = 0.11f, .decay = 30.0f});
}

// A round gulp: a bubble that swells upwards, then a lower one.
Wave HealthyBite() {
    // The second bubble enters at 0.08 s while the first lasts until 0.09 s, so there is no gap
    // between them; it ends at 0.08 + 0.12 = 0.2 s, the full length.
    return Sound(0.2f)
        .Add(Tone{.length = 0.09f,
                  .fromHz = 260.0f,
                  .toHz = 520.0f,
                  .gain = 0.35f,
                  .attack = 0.01f,
                  .decay = 18.0f})
        .Add(Tone{.start = 0.08f,
                  .length = 0.12f,
                  .fromHz = 330.0f,
                  .toHz = 440.0f,
                  .gain = 0.25f,
                  .attack = 0.01f,
                  .decay = 20.0f});
}

// A dull crunch with a sour low note.
Wave JunkBite() {
    // The crunch stops at 0.14 s, which leaves the square-wave note alone for the last 0.08 s.
    return Sound(0.22f)
        .Add(Noise{.length = 0.14f,
                   .fromHz = 2500.0f,
                   .toHz = 600.0f,
                   .gain = 0.35f,
                   .attack = 0.002f,
                   .decay = 22.0f,
                   .seed = 23})
        .Add(Tone{.length = 0.22f,
                  .fromHz = 180.0f,
                  .toHz = 120.0f,
                  .gain = 0.18f,
                  .shape = Shape::Square,
                  .attack = 0.01f,
                  .decay = 10.0f});
}

// A wobbling slide down with a splash of low noise: what junk costs, told without shouting.
Wave Vomit() {
    return Sound(0.6f)
        .Add(Tone{.length = 0.6f,
                  .fromHz = 320.0f,
                  .toHz = 90.0f,
                  .gain = 0.17f,
                  .shape = Shape::Triangle,
                  .attack = 0.03f,
                  .decay = 2.5f,
                  .wobbleHz = 9.0f,
                  .wobbleSemitones = 1.5f})
        .Add(Noise{.start = 0.05f,
                   .length = 0.45f,
                   .fromHz = 900.0f,
                   .toHz = 250.0f,
                   .gain = 0.2f,
                   .attack = 0.05f,
                   .decay = 4.0f,
                   .seed = 37});
}

// Two bright notes, a fourth apart.
Wave Coin() {
    // The notes overlap by 5 ms, from 0.045 s to 0.05 s, so the step up has no silence in it.
    return Sound(0.18f)
        .Add(Tone{.length = 0.05f,
                  .fromHz = 1318.5f,
                  .toHz = 1318.5f,
                  .gain = 0.18f,
                  .attack = 0.002f,
                  .decay = 10.0f})
        .Add(Tone{.start = 0.045f,
                  .length = 0.135f,
                  .fromHz = 1760.0f,
                  .toHz = 1760.0f,
                  .gain = 0.18f,
                  .attack = 0.002f,
                  .decay = 22.0f});
}

// A very short, high tick at a steady pitch. Its decay is the steepest of all the tones here,
// which keeps ticks in a quick run apart.
Wave CoinTick() {
    return Sound(0.035f).Add(Tone{.length = 0.035f,
                                  .fromHz = 2093.0f,
                                  .toHz = 2093.0f,
                                  .gain = 0.12f,
                                  .attack = 0.001f,
                                  .decay = 90.0f});
}

// A quick rising major chord, note after note.
Wave Praise() {
    Wave wave = Sound(0.34f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    for (int i = 0; i < 3; ++i) {
        // Each note starts 0.06 s after the one before and is shorter by as much: starts 0, 0.06
        // and 0.12 with lengths 0.34, 0.28 and 0.22. All three therefore end together at 0.34 s
        // and ring as a chord, which is why each has a low gain.
        wave.Add(Tone{.start = 0.06f * i,
                      .length = 0.34f - 0.06f * i,
                      .fromHz = notes[i],
                      .toHz = notes[i],
                      .gain = 0.1f,
                      .shape = Shape::Triangle,
                      .attack = 0.004f,
                      .decay = 9.0f});
    }
    return wave;
}

// The arrow climbing the scale: a steady hum that loops while the arrow moves, pitched by how
// high it has got. Whole cycles of each part fill the loop, so it joins without a click.
Wave WeigherRise() {
    return Sound(GameSounds::WeigherRiseSeconds)
        .Add(Tone{.length = GameSounds::WeigherRiseSeconds,
                  .fromHz = GameSounds::WeigherRiseHz,
                  .toHz = GameSounds::WeigherRiseHz,
                  .gain = 0.22f,
                  .attack = 0.0f,
                  .fadeOut = false})
        .Add(Tone{.length = GameSounds::WeigherRiseSeconds,
                  .fromHz = 2.0f * GameSounds::WeigherRiseHz,
                  .toHz = 2.0f * GameSounds::WeigherRiseHz,
                  .gain = 0.07f,
                  .attack = 0.0f,
                  .fadeOut = false});
}

// The arrow settling on its mark: a bell-like note (played higher for a higher multiplier).
Wave WeigherLand() {
    // The second layer is the octave above the first. It is quieter, fades faster and stops at 0.3
    // s, so the strike is bright and the tail is the plain low note.
    return Sound(0.45f)
        .Add(Tone{.length = 0.45f,
                  .fromHz = 523.25f,
                  .toHz = 523.25f,
                  .gain = 0.22f,
                  .attack = 0.003f,
                  .decay = 7.0f})
        .Add(Tone{.length = 0.3f,
                  .fromHz = 1046.5f,
                  .toHz = 1046.5f,
                  .gain = 0.08f,
                  .attack = 0.003f,
                  .decay = 12.0f});
}

// Four notes up to the octave, the last one held over the chord's root: the loudest sound of a
// level, since it is the one a level is played for.
Wave Fanfare() {
    Wave wave = Sound(0.95f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float start = 0.11f * i;
        const float length = last ? 0.95f - start : 0.14f;
        wave.Add(Tone{.start = start,
                      .length = length,
                      .fromHz = notes[i],
                      .toHz = notes[i],
                      .gain = 0.34f,
                      .shape = Shape::Triangle,
                      .attack = 0.006f,
                      .decay = last ? 3.0f : 12.0f});
        wave.Add(Tone{.start = start,
                      .length = length,
                      .fromHz = notes[i] * 2.0f,
                      .toHz = notes[i] * 2.0f,
                      .gain = 0.08f,
                      .attack = 0.006f,
                      .decay = last ? 5.0f : 16.0f});
    }
    return wave.Add(Tone{.start = 0.33f,
                         .length = 0.62f,
                         .fromHz = 261.63f,
                         .toHz = 261.63f,
                         .gain = 0.14f,
                         .attack = 0.01f,
                         .decay = 3.0f});
}

// Two notes falling a minor third, with a droop at the end: a shrug, not a punishment, but
// clearly over the crunch of the bite that lost.
Wave Lose() {
    return Sound(0.7f)
        .Add(Tone{.length = 0.25f,
                  .fromHz = 392.0f,
                  .toHz = 392.0f,
                  .gain = 0.4f,
                  .shape = Shape::Triangle,
                  .attack = 0.006f,
                  .decay = 5.0f})
        .Add(Tone{.start = 0.22f,
                  .length = 0.48f,
                  .fromHz = 329.6f,
                  .toHz = 277.2f,
                  .gain = 0.4f,
                  .shape = Shape::Triangle,
                  .attack = 0.006f,
                  .decay = 3.5f});
}

// Junk eaten: a low buzz that drops a tritone, the plain "no" of a quiz show, with nothing of
// the praise's bright major notes.
Wave Wrong() {
    return Sound(0.3f)
        .Add(Tone{.length = 0.12f,
                  .fromHz = 233.1f,
                  .toHz = 233.1f,
                  .gain = 0.1f,
                  .shape = Shape::Square,
                  .attack = 0.004f,
                  .decay = 6.0f})
        .Add(Tone{.start = 0.13f,
                  .length = 0.17f,
                  .fromHz = 164.8f,
                  .toHz = 155.6f,
                  .gain = 0.1f,
                  .shape = Shape::Square,
                  .attack = 0.004f,
                  .decay = 8.0f});
}

// The music of play: four bars of C, A minor, F and G at 120 beats a minute, a soft bass on the
// strong beats, a plucked arpeggio in eighths and a slow tune on top. Every note ends inside the
// loop, so it joins without a click.
Wave Music() {
    constexpr float kBeat = 0.5f;
    constexpr float kBar = 4.0f * kBeat;
    Wave wave = Sound(GameSounds::MusicSeconds);
    struct Chord {
        float bass;
        float tones[3];
    };
    const Chord chords[] = {
        {130.81f, {261.63f, 329.63f, 392.0f}},
        {110.0f, {220.0f, 261.63f, 329.63f}},
        {87.31f, {174.61f, 220.0f, 261.63f}},
        {98.0f, {196.0f, 246.94f, 293.66f}},
    };
    // The arpeggio's order through the chord: up and back down, twice a bar.
    const int arpeggio[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = chords[bar];
        const float at = bar * kBar;
        for (float beat : {0.0f, 2.0f}) {
            wave.Add(Tone{.start = at + beat * kBeat,
                          .length = 0.7f,
                          .fromHz = chord.bass,
                          .toHz = chord.bass,
                          .gain = 0.2f,
                          .attack = 0.01f,
                          .decay = 3.0f});
        }
        for (int step = 0; step < 8; ++step) {
            const float hz = 2.0f * chord.tones[arpeggio[step]];
            wave.Add(Tone{.start = at + step * kBeat / 2.0f,
                          .length = 0.24f,
                          .fromHz = hz,
                          .toHz = hz,
                          .gain = 0.05f,
                          .shape = Shape::Triangle,
                          .attack = 0.004f,
                          .decay = 12.0f});
        }
    }
    // The tune, a note and its start in beats: it rests on the loop's last beats.
    struct Note {
        float beat;
        float hz;
        float beats;
    };
    const Note tune[] = {
        {0.0f, 659.25f, 1.5f},  {1.5f, 587.33f, 0.5f},  {2.0f, 523.25f, 2.0f},
        {4.0f, 523.25f, 1.0f},  {5.0f, 587.33f, 1.0f},  {6.0f, 659.25f, 2.0f},
        {8.0f, 698.46f, 1.5f},  {9.5f, 659.25f, 0.5f},  {10.0f, 587.33f, 2.0f},
        {12.0f, 587.33f, 1.0f}, {13.0f, 493.88f, 1.0f}, {14.0f, 392.0f, 1.5f},
    };
    for (const Note& note : tune) {
        wave.Add(Tone{.start = note.beat * kBeat,
                      .length = note.beats * kBeat,
                      .fromHz = note.hz,
                      .toHz = note.hz,
                      .gain = 0.07f,
                      .attack = 0.03f,
                      .decay = 1.5f});
    }
    return wave;
}

// A short click: a falling tone, with a burst of high noise in the first 15 ms to give it an edge.
Wave Button() {
    return Sound(0.06f)
        .Add(Tone{.length = 0.06f,
                  .fromHz = 900.0f,
                  .toHz = 700.0f,
                  .gain = 0.2f,
                  .attack = 0.001f,
                  .decay = 60.0f})
        .Add(Noise{.length = 0.015f,
                   .fromHz = 4000.0f,
                   .toHz = 4000.0f,
                   .gain = 0.08f,
                   .attack = 0.001f,
                   .decay = 150.0f,
                   .seed = 5});
}

// The cover sweeping over the screen: air that swells and fades.
Wave Splash() {
    // The attack takes 0.25 s, half the length, so the noise swells up to the middle before it
    // fades.
    return Sound(0.5f).Add(Noise{.length = 0.5f,
                                 .fromHz = 300.0f,
                                 .toHz = 1400.0f,
                                 .gain = 0.3f,
                                 .attack = 0.25f,
                                 .decay = 6.0f,
                                 .seed = 71});
}

struct Recipe {
    Engine::SoundHandle GameSounds::*sound;
    const char* name;
    Wave (*make)();
    int voices;
};

// Each recipe names the field it fills, so the rows may come in any order. The bites and the
// coin sound in quick streaks, so they get a voice more.
constexpr Recipe kRecipes[] = {
    {&GameSounds::stroke, "stroke", Stroke, 3},
    {&GameSounds::healthyBite, "healthyBite", HealthyBite, 3},
    {&GameSounds::junkBite, "junkBite", JunkBite, 2},
    {&GameSounds::vomit, "vomit", Vomit, 1},
    {&GameSounds::coin, "coin", Coin, 3},
    {&GameSounds::coinTick, "coinTick", CoinTick, 3},
    {&GameSounds::praise, "praise", Praise, 1},
    {&GameSounds::weigherRise, "weigherRise", WeigherRise, 1},
    {&GameSounds::weigherLand, "weigherLand", WeigherLand, 1},
    {&GameSounds::fanfare, "fanfare", Fanfare, 1},
    {&GameSounds::lose, "lose", Lose, 1},
    {&GameSounds::wrong, "wrong", Wrong, 2},
    {&GameSounds::music, "music", Music, 1},
    {&GameSounds::button, "button", Button, 2},
    {&GameSounds::splash, "splash", Splash, 1},
};

// No field twice, and as many recipes as fields: every field has exactly one.
constexpr bool EachSoundHasOneRecipe() {
    for (std::size_t i = 0; i < std::size(kRecipes); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kRecipes[i].sound == kRecipes[j].sound) {
                return false;
            }
        }
    }
    return std::size(kRecipes) * sizeof(Engine::SoundHandle) == sizeof(GameSounds);
}
static_assert(EachSoundHasOneRecipe(), "one recipe per sound of GameSounds");

}  // namespace

// Renders all the recipes anew on each call, in table order, without registering anything with
// Audio.
std::vector<GameSounds::Made> GameSounds::Synthesize() {
    std::vector<Made> made;
    for (const Recipe& recipe : kRecipes) {
        made.push_back({recipe.name, recipe.make().Pcm(), recipe.voices});
    }
    return made;
}

const GameSounds& GameSounds::Get() {
    static const GameSounds sounds = [] {
        GameSounds created;
        for (const Recipe& recipe : kRecipes) {
            created.*recipe.sound = Audio::CreateSound(
                recipe.name, [make = recipe.make] { return make().Pcm(); }, recipe.voices);
        }
        return created;
    }();
    return sounds;
}

}  // namespace Gulpo
