// The dialogs' texts as the native build draws them, for a build without a
// font renderer: each text of each font once, its measured size and its
// coverage (alpha) picture. The native build records it from the templates;
// the web build draws from it and so shows the native pixels.
#pragma once

#include "platform/host/core/font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

struct AtlasText {
    TextFont font;
    std::string text;
    TextSize size;               // what MeasureText gives
    int left = 0, top = 0;       // where the picture starts relative to the text's origin
    int width = 0, height = 0;   // the picture
    std::vector<uint8_t> alpha;  // width x height coverage, row by row
};

class GlyphAtlas {
public:
    // False when the bytes are no atlas or are cut short; the atlas is then empty.
    bool Load(const uint8_t* data, size_t size);
    std::vector<uint8_t> Save() const;

    // Replaces the entry of the same font and text, if any.
    void Add(AtlasText entry);
    // Null when the text was not recorded in that font.
    const AtlasText* Find(const TextFont& font, const std::string& text) const;
    const std::vector<AtlasText>& Entries() const { return m_entries; }

private:
    std::vector<AtlasText> m_entries;
};

}  // namespace host::detail
