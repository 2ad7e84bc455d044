// The window as the user sees it.
#pragma once

#include "platform/host/core/window.h"

#include <vector>

namespace host::detail {

// Its frame and caption when `withFrame`, its client pixels, then what its
// children drew, from the bottom of the Z order (the last control of a
// template) to the top (the first).
void ComposeWindow(const Window* w, bool withFrame, std::vector<uint32_t>* pixels, int* width, int* height);

}  // namespace host::detail
