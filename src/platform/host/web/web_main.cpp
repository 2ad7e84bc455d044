// Entry of the web build: the page's script fills the file system with the
// site's files, then runs the game's own WinMain through velmora_main, whose
// waits suspend the whole program until the page wakes it.
#include "platform/host/host.h"
#include "web_driver.h"
#include "web_host.h"

#include <wasi/api.h>

#include <string>
#include <vector>

namespace {

// The arguments the page gave (a replay to play, a trace to write), which
// the program takes after its path, as the native program does.
std::vector<std::string> Arguments() {
    __wasi_size_t count = 0, size = 0;
    if (__wasi_args_sizes_get(&count, &size) != __WASI_ERRNO_SUCCESS || count < 2) return {};
    std::vector<uint8_t*> arguments(count);
    std::vector<uint8_t> text(size);
    if (__wasi_args_get(arguments.data(), text.data()) != __WASI_ERRNO_SUCCESS) return {};
    std::vector<std::string> out;
    for (size_t i = 1; i < count; ++i) out.emplace_back(reinterpret_cast<const char*>(arguments[i]));
    return out;
}

}  // namespace

extern "C" {

// The user's UI language (a LANGID) comes from the browser's languages. The
// page tells the player when the program could not start (status 2).
__attribute__((export_name("velmora_main"))) int velmora_main(int language) {
    host::StartUp start;
    start.programPath = host::web::PROGRAM_PATH;
    start.arguments = Arguments();
    start.uiLanguage = static_cast<LANGID>(language);
    start.resourceFile = "/site/velmora.res";
    static host::web::Driver driver;
    return host::RunProgram(start, driver, 2);
}

// The picture's size, which the page gives its canvas before the start.
__attribute__((export_name("velmora_picture_width"))) int velmora_picture_width() {
    return host::ProgramOnHost().pictureWidth;
}
__attribute__((export_name("velmora_picture_height"))) int velmora_picture_height() {
    return host::ProgramOnHost().pictureHeight;
}

// Where the browser cannot suspend WebAssembly, the page runs the module
// binaryen's Asyncify made of this one: at each wait it unwinds the program's
// call stack (each frame's locals and where it was) into this room and winds
// it back once the wait ends. Its header is where the unwind writes next and
// the room's end. The deepest stacks are a modal dialog's waits: the splash's
// took 332 bytes, the menu's over a match 308, the main loop's 156; the room
// holds twelve times the deepest. A stack that does not fit stops the program
// for good (the page checks the header after each unwind) and the page says so.
__attribute__((export_name("velmora_unwind_room"))) void* velmora_unwind_room() {
    constexpr size_t ROOM = 4096;
    alignas(16) static struct {
        uint8_t* next;
        uint8_t* end;
        alignas(16) uint8_t data[ROOM];
    } room;
    room.next = room.data;
    room.end = room.data + ROOM;
    return &room;
}

__attribute__((export_name("velmora_missing_texts"))) int velmora_missing_texts() { return host::web::MissingTexts(); }

// The whole picture as the windows make it now, 0xRRGGBB: what the canvas
// must show whenever the program waits (the browser tests compare them; its
// room is made at their first call, never by the game).
__attribute__((export_name("velmora_picture"))) const uint32_t* velmora_picture() {
    static std::vector<uint32_t> picture;
    const int width = velmora_picture_width(), height = velmora_picture_height();
    picture.resize(static_cast<size_t>(width) * height);
    host::ComposePicture(picture.data(), width, height, width);
    return picture.data();
}
}
