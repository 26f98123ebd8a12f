// The platform operations: the only way game code reaches the window, drawing,
// fonts, sound, input, the clock and data files. Everything outside platform/
// and tools/ includes this header and nothing of SDL or any system library.
//
// What the operations return:
// - Loaders and creators give a handle (below, one type for each kind):
//   LoadImageFile, CreateRenderTarget, CreateFontToHandle and LoadSoundFile a
//   number from 1 up, none (-1) on failure; OpenDataFile a number from 1 up,
//   none (0) on failure. A failed handle is kept
//   like any other: drawing, playing, measuring or freeing it does nothing and
//   returns -1.
// - Readers give a count: ReadDataFile and ReadPlainFile the bytes read,
//   ReadDataLine the bytes stored, ReadDataChar the byte; -1 when nothing could
//   be read (a bad handle or file, or the end of the data).
// - Questions give their answer: IsKeyDown, IsSoundPlaying, IsSoundFilePlaying, IsMusicPlaying and
//   DataFileAtEnd 1 or 0, PumpMessages nonzero once the window is closed,
//   GetTickMs, RandomUpTo, PollPadState, GetMouseButtons, TakeMouseWheel and MakeColour their value.
// - Every other operation returns 0 when it did its work and -1 when it could
//   not (a bad handle or argument, nothing to draw into, a file that does not
//   load or play).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// ---- typed arguments -------------------------------------------------------
// Each stands for the number the operation takes: the values are fixed.

// How PlaySound, PlaySoundFile and PlayMusicFile play: wait returns when the
// sound has ended, once plays it in the background, loop repeats it until it
// is stopped.
enum class PlayMode : int { wait = 0, once = 1, loop = 3 };

// How following draws mix with what is already drawn (SetBlendMode).
enum class BlendMode : int { none = 0, alpha = 1, additive = 2, subtractive = 3 };

// Whether a drawn picture honours its colour key and alpha channel (keyed)
// or covers its whole rectangle (opaque).
enum class Transparency : int { opaque = 0, keyed = 1 };

// DrawImageRotated: the picture as it is, or mirrored left to right.
enum class Mirror : int { none = 0, left_right = 1 };

// DrawBox: the outline of the rectangle, or the rectangle filled.
enum class BoxFill : int { outline = 0, filled = 1 };

// CreateFontToHandle: plain or anti-aliased glyphs (bit 1 of the number).
enum class FontType : int { plain = 0, anti_aliased = 2 };

// The blend mode a stored number (0..3) names; none for any other number.
inline std::optional<BlendMode> blend_mode_from(int32_t number) {
    if (number < 0 || number > 3) return std::nullopt;
    return static_cast<BlendMode>(number);
}

// The play mode a stored number names: 0 waits, 3 loops, every other number
// plays once.
inline PlayMode play_mode_from(int32_t number) {
    if (number == 0) return PlayMode::wait;
    if (number == 3) return PlayMode::loop;
    return PlayMode::once;
}

// ---- handles ----------------------------------------------------------------
// What the loaders and creators hand out, one type for each kind, so that a
// sound cannot be drawn, nor a plain number passed where a handle belongs. A
// handle keeps the platform's number (1 up); handle_number gives it where a
// number is needed.

// A picture of LoadImageFile or CreateRenderTarget. none: a load that failed;
// unset: a record's picture before anything was loaded into it; back_buffer:
// the drawing target of SetDrawTarget that is the frame itself.
enum class ImageHandle : int32_t { back_buffer = -2, none = -1, unset = 0 };

// A sound of LoadSoundFile; none: a load that failed.
enum class SoundHandle : int32_t { none = -1 };

// A font of CreateFontToHandle. none: a font that could not be made; unset: a
// record's font before one was made.
enum class FontHandle : int32_t { none = -1, unset = 0 };

// A data file of OpenDataFile; none: a file that did not open.
enum class DataFileHandle : int32_t { none = 0 };

constexpr int32_t handle_number(ImageHandle handle) { return static_cast<int32_t>(handle); }
constexpr int32_t handle_number(SoundHandle handle) { return static_cast<int32_t>(handle); }
constexpr int32_t handle_number(FontHandle handle) { return static_cast<int32_t>(handle); }
constexpr int32_t handle_number(DataFileHandle handle) { return static_cast<int32_t>(handle); }

// ---- configuration and lifetime -------------------------------------------
int SetScreenMode(int width, int height, int colour_depth, int refresh);
int SetWindowIconResource(int resource_id);
int SetWindowCaption(const char* text);
int SetLogOutput(int flag);
int ChangeWindowMode(int windowed);  // 0 on success
int InitPlatform();                  // -1 on failure
int ShutdownPlatform();
int SetImageColourDepth(int bits);
int SetOffscreenAlpha(int flag);
int SetTransparentColour(int r, int g, int b);
int SetUseArchive(int flag);
int SetArchiveExtension(const char* extension);

// ---- messages, clock, randomness -------------------------------------------
int PumpMessages();        // nonzero once the window is closed
int32_t GetTickMs();       // 31-bit millisecond counter
void SleepMs(int32_t ms);  // the operating system's sleep
int RandomUpTo(int max);   // uniform 0..max inclusive

// ---- input -----------------------------------------------------------------
int PollKeyboard(uint8_t* key_state_256);  // 1 = down, by scan code; 0 on success
int IsKeyDown(int scan_code);
// 0x1 down 0x2 left 0x4 right 0x8 up; buttons 0x10 first (A), 0x20 second (B),
// 0x40 third (X), 0x80 fourth (Y), 0x100 left shoulder, 0x200 right shoulder.
int PollPadState(int pad);
int GetMousePosition(int* x, int* y);
int GetMouseButtons();  // 1 left, 2 right, 4 middle
// The mouse wheel's notches turned since the last call (up positive, down
// negative); notches that nothing takes by the end of their frame are dropped.
int TakeMouseWheel();

// The keyboard as the keys are, before the player's key bindings turn them
// into the game's keys (PollKeyboard and IsKeyDown give the game's keys).
int PollPhysicalKeyboard(uint8_t* key_state_256);

// ---- the player's settings --------------------------------------------------
// The port's own settings, which the player changes in the menu (F1): kept by
// the platform, in the settings file of the windowed game. The game's sound
// switches stay in its setting.dat.
enum class PlayerSetting : int {
    master_volume,   // 0..100
    music_volume,    // 0..100
    effects_volume,  // 0..100
    auto_delay_ms,   // the reader's auto-advance: the wait after a page, 0..60000
    auto_char_ms,    // the reader's auto-advance: the wait per character, 0..1000
    fullscreen,      // 0 or 1
    window_scale,    // 1..GetLargestWindowScale()
    smooth_filter,   // 0 sharp, 1 smooth
};
// The value in force; -1 for an unknown setting.
int GetPlayerSetting(PlayerSetting setting);
// Puts a value in force at once (a volume is heard at once, the window
// changes at once), kept in range; returns the value in force, -1 for an
// unknown setting.
int SetPlayerSetting(PlayerSetting setting, int value);
// The largest window scale that fits the screen (the headless runner: 8).
int GetLargestWindowScale();
// The game's keys the player may bind (0..GetGameKeyCount()-1, in the menu's
// order): the scan code the game reads, -1 past the last.
int GetGameKeyCount();
int GetGameKey(int index);
// What a game key does, in a few words ("" for another key).
const char* GetGameKeyRole(int game_key);
// The key the player presses for a game key (its scan code); -1 for a key
// that is not one of the game's.
int GetKeyBinding(int game_key);
// Binds a game key to the key `scan_code`; a game key bound to that key
// before takes the key this one had, so every key stands for one game key at
// most. -1 when game_key is not one of the game's keys or scan_code is a key
// that keeps its own meaning (Escape, F1, F11, F12).
int SetKeyBinding(int game_key, int scan_code);
// Every game key back to itself.
int ResetKeyBindings();
// A key's name for the player ("Z", "Left Ctrl", "Space").
const char* GetKeyName(int scan_code);
// Keeps the settings in force: the windowed game writes its settings file
// (atomically); the headless runner keeps nothing. 0, or -1 when the file
// could not be written.
int KeepPlayerSettings();

// ---- drawing ---------------------------------------------------------------
using Colour = uint32_t;  // 0x00RRGGBB
Colour MakeColour(int r, int g, int b);
int SetDrawTarget(ImageHandle target);  // only ImageHandle::back_buffer
int ClearScreen();
int PresentFrame();
int SetDrawBrightness(int r, int g, int b);
int SetBlendMode(BlendMode mode, int parameter);  // parameter: the opacity 0..255 of alpha
// The brightness and blend mode in force, for code that draws over a frame
// and must leave them as it found them.
int GetDrawBrightness(int* r, int* g, int* b);
int GetBlendMode(BlendMode* mode, int* parameter);

[[nodiscard]] ImageHandle LoadImageFile(const char* path, int flags);  // none on failure
int FreeImage(ImageHandle handle, int flags);
[[nodiscard]] ImageHandle CreateRenderTarget(int width, int height, int flags);  // none on failure
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, ImageHandle handle, int flag);
int GetImageSize(ImageHandle handle, int* width, int* height);

int DrawImage(int x, int y, ImageHandle handle, Transparency transparency);
int DrawImageMirrored(int x, int y, ImageHandle handle, Transparency transparency);
int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle handle, Transparency transparency);
int DrawImageRotated(int cx, int cy, double scale, double angle, ImageHandle handle, Transparency transparency,
                     Mirror mirror);
int DrawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness);
int DrawBox(int x1, int y1, int x2, int y2, Colour colour, BoxFill fill);

// ---- text ------------------------------------------------------------------
int DrawText(int x, int y, const char* text, Colour colour, Colour edge_colour);
int DrawFormattedText(int x, int y, Colour colour, const char* format, ...);
// none when the font cannot be made
[[nodiscard]] FontHandle CreateFontToHandle(const char* name, int size, int thickness, FontType type);
int DeleteFontHandle(FontHandle handle);
int DrawTextWithFont(int x, int y, const char* text, Colour colour, FontHandle font, Colour edge_colour);

// ---- text encodings --------------------------------------------------------
// Scripts and name files are Shift-JIS (code page 932), or UTF-8 when they
// begin with UTF-8's byte-order mark (EF BB BF).
enum class TextEncoding : int { shift_jis = 0, utf8 = 1 };

// The character that starts at text[0] (available: the bytes there, 1 or
// more): returns the bytes it takes, 1 to 4, and its code point in *code;
// U+FFFD when the bytes there form no character (then the bytes the
// encoding's reader passes over: 1, or 2 for a Shift-JIS pair that code page
// 932 leaves unassigned). 0 when available is 0 or less.
int DecodeCharacter(TextEncoding encoding, const uint8_t* text, int available, char32_t* code);

// The character's bytes in code page 932 (1 or 2, into bytes[0..1]); 0 when
// the code page has no character that reads back as this one.
int EncodeCp932Character(char32_t code, uint8_t* bytes);

// The cells a character takes in the text window: a character of code page
// 932 as many as its bytes there, any other 2 when it is East Asian wide or
// full-width, else 1.
int CharacterCells(char32_t code);

// DrawText and DrawTextWithFont for text in UTF-8 (what is no character is
// drawn as U+FFFD).
int DrawUtf8Text(int x, int y, const char* text, Colour colour, Colour edge_colour);
int DrawUtf8TextWithFont(int x, int y, const char* text, Colour colour, FontHandle font, Colour edge_colour);

// ---- movie, sound and music ------------------------------------------------
int PlayMovie(const char* path, int scale, int cancel_mode);
[[nodiscard]] SoundHandle LoadSoundFile(const char* path, int buffers, int unused);  // none on failure
int PlaySound(SoundHandle handle, PlayMode mode, int from_start);                    // always from the start
int StopSound(SoundHandle handle);
int IsSoundPlaying(SoundHandle handle);
int SetSoundVolume(int volume, SoundHandle handle);
int PlaySoundFile(const char* path, PlayMode mode);
// 1 while the sound PlaySoundFile started last plays on; a looping one counts
// as ended (it never ends by itself).
int IsSoundFilePlaying();
// Which of the player's volumes a loaded sound follows (the music slot and the
// movie follow the music volume, PlaySoundFile's sounds the effects volume).
enum class SoundGroup : int { effects = 0, music = 1 };
int SetSoundGroup(SoundHandle handle, SoundGroup group);
int PlayMusicFile(const char* path, PlayMode mode);
int SetMusicVolume(int volume);  // -1 when no track is in the slot
int StopMusic();
int IsMusicPlaying();

// ---- data files (archive aware) ---------------------------------------------
[[nodiscard]] DataFileHandle OpenDataFile(const char* path, int flags);  // none on failure
int CloseDataFile(DataFileHandle handle);
[[nodiscard]] int ReadDataFile(void* buffer, int size, DataFileHandle handle);  // bytes read, -1 on a bad handle
[[nodiscard]] int ReadDataChar(DataFileHandle handle);                          // one byte, -1 at end
[[nodiscard]] int ReadDataLine(char* buffer, int size, DataFileHandle handle);  // bytes stored, -1 at end
int DataFileAtEnd(DataFileHandle handle);                                       // 1 at end

// 1 when a game path stays inside the data folder, else 0: it is not absolute,
// does not start with a drive letter ("C:") and has no ".." component (split
// at every backslash and slash). Every data-file open refuses any other path.
int DataPathStaysInside(const char* path);

// True when a data file can be opened at the path; unlike OpenDataFile, a
// file that is not there is no failure and is not logged.
int DataFileExists(const char* path);

// ---- diagnostics log -------------------------------------------------------
// Off unless the program was started with --log; the game never shows these.
// Each line names its category and is counted in the summary at the end.
enum class LogCategory : uint8_t { system, video, audio, data, script, stage, save, count };
bool LogEnabled();
void LogMessage(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Content makers' problem banner (--watch): while capture is on the log is
// on too (LogEnabled), and its data, script and stage lines since the last
// ForgetLoggedProblems are kept (the first few of them), without the frame
// and the category, for the game to show.
int SetLogCapture(int on);
int LoggedProblemCount();
const char* LoggedProblem(int index);  // "" outside 0..count-1
int ForgetLoggedProblems();

// ---- content makers' reloads -----------------------------------------------
// With watching on (--watch), the data files looked for from the last
// BeginSceneDataUse on are watched on disk (inotify, else by looking at each).
int SetDataWatch(int on);
// A scene or stage begins: the files it looks for from now on are the ones
// watched, and the problems logged from now on the ones captured.
int BeginSceneDataUse();
// 1 once when the scene or stage should be loaded again: a watched file
// changed on disk, or the headless runner's input asked for it at this frame.
int DataReloadRequested();

// ---- plain files (the save folder) -----------------------------------------
// Reads up to size bytes; returns the count read, or -1 when the file does not open.
[[nodiscard]] int ReadPlainFile(const char* path, void* buffer, int size);
// Replaces the file as a whole (a crash never leaves it half written), creating
// its folder when missing. 0 on success, -1 when the write failed.
[[nodiscard]] int WritePlainFile(const char* path, const void* data, int size);

// ---- the windowed game's start and end ----------------------------------------
// What the command line asks the game itself to do (the rest of it is the
// platform's: the data folder, the window, the sound, the log).
struct LaunchRequest {
    int scene = -1;      // 0 or more: start this story scene at once
    int stage = -1;      // 0 or more: start this stage at once
    bool watch = false;  // reload the scene or stage when a file it uses changes; F5; the problem banner
    std::string at;      // with scene: a line number or a label of its script to start at
};
// Reads the command line and the port settings, checks the data folder, the
// save location and the display, and enters the data folder. Returns -1 when
// the game should start (request filled in); otherwise the program's exit
// code (0 after --help or --version, 1 when something needed is missing, with
// a message on stderr and in a message box when a display exists, 2 for bad
// use).
int PrepareLaunch(int argc, char** argv, LaunchRequest* request);
// After the game: reports a window that could not open, keeps the window
// settings the player changed, and writes the log's summary. Returns exit_code.
int FinishLaunch(int exit_code);
