// Dialog templates read from the compiled resources.
#pragma once

#include "platform/host/winapi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

// Base units of a template without DS_SETFONT (the system font).
constexpr int SYSTEM_BASE_X = 8;
constexpr int SYSTEM_BASE_Y = 16;
// The resource type of dialog templates.
constexpr ULONG_PTR TEMPLATE_TYPE = 5;

struct ItemSpec {
    DWORD style = 0, exStyle = 0;
    RECT units = {};  // x, y, width, height in dialog units
    int id = 0;
    std::string className;
    std::string text;
};

struct DialogLayout {
    DWORD style = 0, exStyle = 0;
    RECT units = {};
    std::string className;
    std::string title;
    int pointSize = 0;
    std::string typeface;
    std::vector<ItemSpec> items;
};

// Reads a classic (DLGTEMPLATE) or extended (DLGTEMPLATEEX) template; false
// when it is broken.
bool ParseTemplate(const uint8_t* data, size_t size, DialogLayout& layout);

}  // namespace host::detail
