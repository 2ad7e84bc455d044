// What the page's script gives the web driver, and the files it puts in the
// module's file system before the start.
#pragma once

#include <cstdint>

namespace host::web {

// The site's files as the program sees them: its folder, with the round files
// and the help page in it.
constexpr const char* PROGRAM_PATH = "\\site\\velmora";
constexpr const char* GLYPH_FILE = "/site/glyphs.bin";

// Events the page queues, read by the driver after each wait.
enum EventType : int32_t {
    EVENT_NONE = 0,
    EVENT_MOUSE_MOVE = 1,  // a, b: the picture pixel under the pointer (may lie outside the picture)
    EVENT_MOUSE_DOWN = 2,
    EVENT_MOUSE_UP = 3,
    EVENT_MOUSE_LEAVE = 4,  // the pointer left the picture
    EVENT_KEY_DOWN = 5,     // a: virtual key, b: 1 when repeated
    EVENT_KEY_UP = 6,
    EVENT_FOCUS_LOST = 7,  // the page lost the focus or was hidden
    EVENT_FOCUS_GAINED = 8,
};

struct Event {
    int32_t type, a, b;
};

// What ends a wait besides its time.
enum Wake : int32_t {
    WAKE_NEVER = 0,
    WAKE_ON_INPUT = 1,
    WAKE_ON_INPUT_BUT_MOVES = 2,  // a mouse move stays queued until something else ends the wait
};

// A rectangle of the picture that changed, in its pixels.
struct Band {
    int32_t left, top, width, height;
};

// Texts the dialogs asked for that the atlas does not hold.
int MissingTexts();

}  // namespace host::web

#define VELMORA_IMPORT(name) __attribute__((import_module("env"), import_name(#name)))

extern "C" {
// The page's clock in milliseconds.
VELMORA_IMPORT(velmora_now) double velmora_now();
// Suspends the program until an event `wake` names is queued or `ms`
// passed; a negative `ms` waits for such an event alone.
VELMORA_IMPORT(velmora_wait) void velmora_wait(int32_t ms, host::web::Wake wake);
// The next queued event into *out; 0 when none.
VELMORA_IMPORT(velmora_next_event) int32_t velmora_next_event(host::web::Event* out);
// One picture: `count` rectangles of the picture that changed, and the whole
// picture's RGBA pixels at `rgba`, row by row (velmora_picture_width wide),
// new inside the rectangles; the same place every time.
VELMORA_IMPORT(velmora_present) void velmora_present(const uint8_t* rgba, const host::web::Band* bands, int32_t count);
// One sound at a time: a WAVE image (null stops), looped when asked; 0 when
// it cannot be played.
VELMORA_IMPORT(velmora_play) int32_t velmora_play(const uint8_t* wave, int32_t size, int32_t loop);
VELMORA_IMPORT(velmora_has_sound) int32_t velmora_has_sound();
// Opens a page of the site (a name relative to it) in a new tab.
VELMORA_IMPORT(velmora_open) int32_t velmora_open(const char* name, int32_t length);
// Shows a message of the program (UTF-8) over the picture.
VELMORA_IMPORT(velmora_notice) void velmora_notice(const char* text, int32_t length);
}
