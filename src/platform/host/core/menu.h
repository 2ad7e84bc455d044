// The window (system) menu of a captioned window.
#pragma once

#include "platform/host/winapi.h"

#include <string>
#include <vector>

namespace host::detail {

struct Menu {
    struct Item {
        UINT flags;
        UINT_PTR id;
        std::string text;
        bool checked;
    };
    std::vector<Item> items;
};

}  // namespace host::detail
