// Logical palettes.
#pragma once

#include "platform/host/core/dc.h"

namespace host::detail {

// The system's default logical palette, a stock object never destroyed.
Palette& DefaultPalette();
// 0xRRGGBB of an entry of a palette (null: the default one); black outside it.
uint32_t ColorOf(const Palette* p, int index);

}  // namespace host::detail
