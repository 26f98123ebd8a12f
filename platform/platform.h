// The platform operations: the only way game code reaches the window, drawing,
// fonts, sound, input, the clock and data files. Everything outside platform/
// and tools/ includes this header and nothing of SDL or any system library.
#pragma once

#include <cstdint>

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
int PollPadState(int pad);  // 0x1 down 0x2 left 0x4 right 0x8 up 0x10 0x20 buttons
int GetMousePosition(int* x, int* y);
int GetMouseButtons();  // 1 left, 2 right, 4 middle

// ---- drawing ---------------------------------------------------------------
using Colour = uint32_t;  // 0x00RRGGBB
Colour MakeColour(int r, int g, int b);
int SetDrawTarget(int target);  // -2: the back buffer
int ClearScreen();
int PresentFrame();
int SetDrawBrightness(int r, int g, int b);
int SetBlendMode(int mode, int parameter);  // 0 none, 1 alpha, 2 additive, 3 subtractive

int LoadImageFile(const char* path, int flags);  // -1 on failure
int FreeImage(int handle, int flags);
int CreateRenderTarget(int width, int height, int flags);
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle, int flag);
int GetImageSize(int handle, int* width, int* height);

int DrawImage(int x, int y, int handle, int transparent);
int DrawImageMirrored(int x, int y, int handle, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
int DrawImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent, int mirror);
int DrawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness);
int DrawBox(int x1, int y1, int x2, int y2, Colour colour, int fill);

// ---- text ------------------------------------------------------------------
int DrawText(int x, int y, const char* text, Colour colour, Colour edge_colour);
int DrawFormattedText(int x, int y, Colour colour, const char* format, ...);
int CreateFontToHandle(const char* name, int size, int thickness, int type);
int DeleteFontHandle(int handle);
int DrawTextWithFont(int x, int y, const char* text, Colour colour, int font, Colour edge_colour);

// ---- movie, sound and music ------------------------------------------------
int PlayMovie(const char* path, int scale, int cancel_mode);
int LoadSoundFile(const char* path, int buffers, int unused);  // -1 on failure
int PlaySound(int handle, int mode, int from_start);           // 0 wait, 1 once, 3 loop
int StopSound(int handle);
int IsSoundPlaying(int handle);
int SetSoundVolume(int volume, int handle);
int PlaySoundFile(const char* path, int mode);
int PlayMusicFile(const char* path, int mode);
int SetMusicVolume(int volume);
int StopMusic();
int IsMusicPlaying();

// ---- data files (archive aware) ---------------------------------------------
int32_t OpenDataFile(const char* path, int flags);  // 0 on failure
int CloseDataFile(int32_t handle);
int ReadDataFile(void* buffer, int size, int32_t handle);  // bytes read, -1 on a bad handle
int ReadDataChar(int32_t handle);                          // one byte, -1 at end
int ReadDataLine(char* buffer, int size, int32_t handle);  // -1 at end
int DataFileAtEnd(int32_t handle);                         // 1 at end

// ---- diagnostics log -------------------------------------------------------
// Off unless the program was started with --log; the game never shows these.
// Each line names its category and is counted in the summary at the end.
enum class LogCategory : uint8_t { system, video, audio, data, script, stage, save, count };
bool LogEnabled();
void LogMessage(LogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- plain files (the save folder) -----------------------------------------
// Reads up to size bytes; returns the count read, or -1 when the file does not open.
int ReadPlainFile(const char* path, void* buffer, int size);
// Replaces the file as a whole (a crash never leaves it half written), creating
// its folder when missing. 0 on success, -1 when the write failed.
int WritePlainFile(const char* path, const void* data, int size);

// ---- the windowed game's start and end ----------------------------------------
// What the command line asks the game itself to do (the rest of it is the
// platform's: the data folder, the window, the sound, the log).
struct LaunchRequest {
    int scene = -1;  // 0 or more: start this story scene at once
    int stage = -1;  // 0 or more: start this stage at once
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
