#include "display_choice.h"

#include "sdl_driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace host::sdl {

std::string DisplayChoicePath(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/velmora/display";
    if (home && home[0] == '/') return std::string(home) + "/.config/velmora/display";
    return "";
}

DisplayChoice ParseDisplayChoice(const std::string& text) {
    DisplayChoice choice;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // A word, a space and one digit: every value we store.
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.size() != space + 2 || line[space + 1] < '0' || line[space + 1] > '9')
            continue;
        const std::string key = line.substr(0, space);
        const int value = line[space + 1] - '0';
        if (key == "scale" && value >= 1 && value <= MAX_SCALE) choice.scale = value;
        if (key == "fullscreen" && value <= 1) choice.fullscreen = value == 1;
    }
    return choice;
}

std::string FormatDisplayChoice(const DisplayChoice& choice) {
    return "scale " + std::to_string(choice.scale) + "\nfullscreen " + (choice.fullscreen ? "1" : "0") + "\n";
}

// Only a regular file is read, opened without waiting: a FIFO or a device
// put in its place would otherwise hold the program before its window.
DisplayChoice LoadDisplayChoice() {
    const std::string path = DisplayChoicePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return {};
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    char text[256];
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = read(fd, text, sizeof text);
    close(fd);
    // Anything longer is not a file of ours.
    return n >= 0 && n < static_cast<ssize_t>(sizeof text) ? ParseDisplayChoice(std::string(text, n)) : DisplayChoice();
}

void SaveDisplayChoice(const DisplayChoice& choice) {
    const std::string path = DisplayChoicePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return;
    // The folders as the XDG rules make them: readable by the user alone.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    const std::string temporary = path + ".new";
    // Whatever is left in the new file's place (one a crash left, a FIFO
    // that would hold the program) goes: the file is made anew.
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string text = FormatDisplayChoice(choice);
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) == 0 && written)
        std::rename(temporary.c_str(), path.c_str());
    else
        unlink(temporary.c_str());
}

}  // namespace host::sdl
