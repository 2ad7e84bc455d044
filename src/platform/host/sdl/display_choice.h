// The player's display choices of the native program, kept between runs in
// a small text file under the XDG configuration folder:
//   scale 2
//   fullscreen 0
#pragma once

#include <string>

namespace host::sdl {

struct DisplayChoice {
    int scale = 0;  // 0: none stored, the largest that fits
    bool fullscreen = false;
};

// The file's path from $XDG_CONFIG_HOME, else $HOME/.config (a relative
// folder counts as unset, as the XDG rules say); empty when neither gives one.
std::string DisplayChoicePath(const char* xdgConfigHome, const char* home);
// The choices a file's text holds; a line missing or not understood leaves
// that choice at its default.
DisplayChoice ParseDisplayChoice(const std::string& text);
std::string FormatDisplayChoice(const DisplayChoice& choice);

// Read from and written to DisplayChoicePath of the environment. Writing
// replaces the file whole (a new file renamed over it), so a crash leaves the
// old choices or the new ones.
DisplayChoice LoadDisplayChoice();
void SaveDisplayChoice(const DisplayChoice& choice);

}  // namespace host::sdl
