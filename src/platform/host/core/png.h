// PNG files of recorded pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

// Writes 0xRRGGBB pixels, row-major, as an RGB PNG file.
bool WritePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path);

}  // namespace host::detail
