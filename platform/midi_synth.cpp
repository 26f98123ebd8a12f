#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/midi_synth_state.h"
#include "platform/mixer.h"
#include "platform/platform.h"

struct MidiTrack {
    fluid_player_t* player = nullptr;
    bool loop_wanted = false;
    bool loop_set = false;
    int events_passed = 0;   // events given to the synthesiser in the render under way
    int events_dropped = 0;  // events held back in it
};

namespace {

// The synthesiser loops a track without rendering anything in between, so a
// track that lasts no time at all (or failed to load) would loop forever. A
// track therefore starts playing once and is switched to looping only after
// the synthesiser has loaded it with some length, and one shorter than this
// plays once even so.
constexpr int64_t kShortestLoopUs = 100000;

void silence_fluidsynth_log() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

bool start_synth() {
    SynthState& s = synth_state();
    if (s.synth) return true;
    if (s.failed) return false;
    const std::string soundfont = find_general_midi_soundfont();
    if (soundfont.empty()) {
        LogMessage(LogCategory::audio,
                   "MIDI music is silent: no General MIDI SoundFont found (Debian: timgm6mb-soundfont)");
        s.failed = true;
        return false;
    }
    silence_fluidsynth_log();
    s.settings = new_fluid_settings();
    if (s.settings) {
        fluid_settings_setnum(s.settings, "synth.sample-rate", kMixRate);
        fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
        fluid_settings_setint(s.settings, "synth.polyphony", 256);  // the voices a render may sound at most
        // The synthesiser's default gain (0.2) leaves General MIDI music well
        // below the level of the Ogg tracks.
        fluid_settings_setnum(s.settings, "synth.gain", 0.5);
        // The player advances with the samples rendered, not with a system timer.
        fluid_settings_setstr(s.settings, "player.timing-source", "sample");
        s.synth = new_fluid_synth(s.settings);
    }
    if (!s.synth || fluid_synth_sfload(s.synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        LogMessage(LogCategory::audio, "MIDI music is silent: the synthesiser could not load %s", soundfont.c_str());
        release_midi_synth();
        s.failed = true;
        return false;
    }
    return true;
}

uint32_t be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// A variable-length number (at most four bytes) at pos, which moves past it.
bool read_number(const uint8_t* bytes, size_t end, size_t& pos, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end) return false;
        const uint8_t b = bytes[pos++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// The length the synthesiser insists on for some meta events, else -1.
int required_meta_length(uint8_t type) {
    switch (type) {
        case 0x51:
            return 3;  // tempo
        case 0x54:
            return 5;  // SMPTE offset
        case 0x58:
            return 4;  // time signature
        case 0x59:
            return 2;  // key signature
        default:
            return -1;
    }
}

// Walks the events of one track up to its end-of-track event (which it must
// have), adding up its ticks and noting the fastest tempo.
bool walk_track(const uint8_t* bytes, size_t pos, size_t end, uint64_t& ticks, int64_t& fastest_tempo,
                uint64_t& events) {
    uint8_t status = 0;
    while (pos < end) {
        if (++events > kMaxMidiFileEvents) return false;
        uint32_t delta = 0, length = 0;
        if (!read_number(bytes, end, pos, delta) || pos >= end) return false;
        ticks += delta;
        if (bytes[pos] & 0x80)
            status = bytes[pos++];
        else if (status == 0)
            return false;  // running status with nothing to run on
        if (status == 0xFF) {
            if (pos >= end) return false;
            const uint8_t type = bytes[pos++];
            if (!read_number(bytes, end, pos, length) || length > end - pos) return false;
            const int required = required_meta_length(type);
            if (required >= 0 && length != static_cast<uint32_t>(required)) return false;
            if (type == 0x2F) return true;  // end of track
            if (type == 0x51) {             // microseconds per quarter note
                const int64_t tempo = (bytes[pos] << 16) | (bytes[pos + 1] << 8) | bytes[pos + 2];
                fastest_tempo = std::min(fastest_tempo, tempo);
            }
            pos += length;
            status = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            if (!read_number(bytes, end, pos, length) || length > end - pos) return false;
            pos += length;
            status = 0;
        } else if (status >= 0xF0) {
            return false;
        } else {
            const size_t data = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change, pressure: 1
            if (data > end - pos) return false;
            pos += data;
        }
    }
    return false;  // no end-of-track event
}

// Hands the player's events to the synthesiser, at most kMaxMidiEventsPerRender
// of them in one render (note-offs up to four times that, so that notes
// end); the rest of a burst is dropped.
int pass_event(void* data, fluid_midi_event_t* event) {
    auto* track = static_cast<MidiTrack*>(data);
    const int type = fluid_midi_event_get_type(event);
    const bool note_off = type == 0x80 || (type == 0x90 && fluid_midi_event_get_velocity(event) == 0);
    const int limit = note_off ? 4 * kMaxMidiEventsPerRender : kMaxMidiEventsPerRender;
    if (track->events_passed >= limit) {
        ++track->events_dropped;
        return FLUID_OK;
    }
    ++track->events_passed;
    return fluid_synth_handle_midi_event(synth_state().synth, event);
}

}  // namespace

// Never destroyed: the audio device's thread may still render as the program exits.
SynthState& synth_state() {
    static SynthState* const state = new SynthState;
    return *state;
}

int64_t midi_least_duration_us(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return -1;
    const uint32_t header = be32(bytes + 4);
    if (header != 6) return -1;
    const int format = (bytes[8] << 8) | bytes[9];
    const int tracks = (bytes[10] << 8) | bytes[11];
    const int division = (bytes[12] << 8) | bytes[13];
    if (format > 2 || tracks < 1 || division == 0 || (division & 0x8000)) return -1;
    size_t pos = 8 + header;
    int found = 0;
    uint64_t longest = 0;
    int64_t fastest_tempo = 500000;  // the default: 120 beats a minute
    uint64_t events = 0;
    while (found < tracks) {
        if (size - pos < 8) return -1;
        const uint32_t length = be32(bytes + pos + 4);
        if (length > size - pos - 8) return -1;
        if (std::memcmp(bytes + pos, "MTrk", 4) != 0) return -1;
        uint64_t ticks = 0;
        if (!walk_track(bytes, pos + 8, pos + 8 + length, ticks, fastest_tempo, events)) {
            return events > kMaxMidiFileEvents ? kMidiTooManyEvents : -1;
        }
        longest = std::max(longest, ticks);
        ++found;
        pos += 8 + static_cast<size_t>(length);
    }
    const unsigned __int128 us = static_cast<unsigned __int128>(longest) * static_cast<uint64_t>(fastest_tempo) /
                                 static_cast<unsigned>(division);
    return us > static_cast<unsigned __int128>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(us);
}

bool midi_file_well_formed(const uint8_t* bytes, size_t size) { return midi_least_duration_us(bytes, size) >= 0; }

std::string find_general_midi_soundfont() {
    static const char* const candidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",          "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2",        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf3/MuseScore_General.sf3",
    };
    for (const char* path : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

MidiTrack* midi_open(const uint8_t* bytes, size_t size, bool looping) {
    const int64_t duration = midi_least_duration_us(bytes, size);
    if (duration < 0 || !start_synth()) return nullptr;
    fluid_synth_t* synth = synth_state().synth;
    fluid_synth_system_reset(synth);
    fluid_player_t* player = new_fluid_player(synth);
    if (!player) return nullptr;
    auto* track = new MidiTrack{player, looping && duration >= kShortestLoopUs, false};
    if (fluid_player_set_playback_callback(player, pass_event, track) != FLUID_OK ||
        fluid_player_add_mem(player, bytes, size) != FLUID_OK || fluid_player_set_loop(player, 1) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        delete track;
        return nullptr;
    }
    return track;
}

int midi_render(MidiTrack* track, int16_t* out, int frames) {
    SynthState& s = synth_state();
    if (!track || !s.synth || !out || frames <= 0) return 0;
    if (fluid_player_get_status(track->player) == FLUID_PLAYER_DONE) return 0;
    std::vector<float>& left = s.left;
    std::vector<float>& right = s.right;
    left.assign(static_cast<size_t>(frames), 0.0f);
    right.assign(static_cast<size_t>(frames), 0.0f);
    track->events_passed = 0;
    if (fluid_synth_write_float(s.synth, frames, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK) {
        return 0;
    }
    auto to_sample = [](float f) {
        if (!(f == f)) return int16_t{0};
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    };
    for (int i = 0; i < frames; ++i) {
        out[i * 2] = to_sample(left[i]);
        out[i * 2 + 1] = to_sample(right[i]);
    }
    if (track->loop_wanted && !track->loop_set && fluid_player_get_total_ticks(track->player) > 0) {
        fluid_player_set_loop(track->player, -1);
        track->loop_set = true;
    }
    return frames;
}

int midi_events_passed(const MidiTrack* track) { return track ? track->events_passed : 0; }

int midi_events_dropped(const MidiTrack* track) { return track ? track->events_dropped : 0; }

void midi_close(MidiTrack* track) {
    if (!track) return;
    if (track->player) {
        fluid_player_stop(track->player);
        delete_fluid_player(track->player);
    }
    if (synth_state().synth) fluid_synth_system_reset(synth_state().synth);
    delete track;
}

void release_midi_synth() {
    SynthState& s = synth_state();
    if (s.synth) delete_fluid_synth(s.synth);
    if (s.settings) delete_fluid_settings(s.settings);
    s = SynthState{};
}
