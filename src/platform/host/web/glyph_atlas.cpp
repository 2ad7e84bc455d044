/*
 * Turns recorded texts into one flat byte string and back, and looks them up by font and text.
 * Save writes a four-byte mark, a count and then the entries through Writer; Load takes the same
 * fields in the same order through Reader, so the two must change together. Load builds its list
 * aside and hands it over once the last byte has been accounted for. Add and Find share Same, so
 * replacing and looking up agree on what counts as one font.
 */
#include "glyph_atlas.h"

#include <cstring>

namespace host::detail {
namespace {

const char MAGIC[4] = {'V', 'G', 'L', '1'};

bool Same(const TextFont& a, const TextFont& b) { return a.kind == b.kind && a.pixels == b.pixels && a.bold == b.bold; }

class Writer {
public:
    // Low byte first, higher bits dropped: 0x1234 goes out as 34 12. The value must fit 16 bits;
    // -3 goes out as FD FF, which S16 turns back into -3.
    void U16(int v) {
        m_out.push_back(static_cast<uint8_t>(v));
        m_out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    std::vector<uint8_t>& Out() { return m_out; }

private:
    std::vector<uint8_t> m_out;
};

// Every read past the end leaves the reader failed.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_size; }
    int U16() {
        const uint8_t* p = Take(2);
        return p ? p[0] | (p[1] << 8) : 0;
    }
    int S16() { return static_cast<int16_t>(U16()); }
    const uint8_t* Take(size_t n) {
        // The comparison is with what is left, since m_at + n could overflow. m_at stays at or
        // below m_size, so the subtraction cannot wrap.
        if (!m_ok || m_size - m_at < n) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* p = m_data + m_at;
        m_at += n;
        return p;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace

bool GlyphAtlas::Load(const uint8_t* data, size_t size) {
    m_entries.clear();
    Reader in(data, size);
    const uint8_t* magic = in.Take(sizeof MAGIC);
    if (!magic || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) return false;
    const int count = in.U16();
    std::vector<AtlasText> entries(static_cast<size_t>(count));
    for (AtlasText& e : entries) {
        const int flags = in.U16();
        e.font.kind = (flags & 1) ? FaceKind::MINCHO : FaceKind::GOTHIC;
        e.font.bold = (flags & 2) != 0;
        e.font.pixels = in.U16();
        const int length = in.U16();
        if (const uint8_t* text = in.Take(static_cast<size_t>(length)))
            e.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
        e.size.width = in.U16();
        e.size.height = in.U16();
        e.left = in.S16();
        e.top = in.S16();
        e.width = in.U16();
        e.height = in.U16();
        if (const uint8_t* alpha = in.Take(static_cast<size_t>(e.width) * e.height))
            e.alpha.assign(alpha, alpha + static_cast<size_t>(e.width) * e.height);
        // One check per entry is enough: after a failed read U16 gives 0 and Take gives null, so
        // the remaining fields come out empty.
        if (!in.Ok()) return false;
    }
    // Bytes left over after the last entry refuse the whole atlas too.
    if (!in.AtEnd()) return false;
    m_entries = std::move(entries);
    return true;
}

std::vector<uint8_t> GlyphAtlas::Save() const {
    Writer out;
    out.Bytes(MAGIC, sizeof MAGIC);
    out.U16(static_cast<int>(m_entries.size()));
    for (const AtlasText& e : m_entries) {
        out.U16((e.font.kind == FaceKind::MINCHO ? 1 : 0) | (e.font.bold ? 2 : 0));
        out.U16(e.font.pixels);
        out.U16(static_cast<int>(e.text.size()));
        out.Bytes(e.text.data(), e.text.size());
        out.U16(e.size.width);
        out.U16(e.size.height);
        out.U16(e.left);
        out.U16(e.top);
        out.U16(e.width);
        out.U16(e.height);
        out.Bytes(e.alpha.data(), e.alpha.size());
    }
    // Out gives a reference, so without the move the buffer would be copied.
    return std::move(out.Out());
}

void GlyphAtlas::Add(AtlasText entry) {
    for (AtlasText& e : m_entries)
        if (Same(e.font, entry.font) && e.text == entry.text) {
            e = std::move(entry);
            return;
        }
    m_entries.push_back(std::move(entry));
}

// The pointer is into the vector: a later Add or Load can leave it dangling.
const AtlasText* GlyphAtlas::Find(const TextFont& font, const std::string& text) const {
    for (const AtlasText& e : m_entries)
        if (Same(e.font, font) && e.text == text) return &e;
    return nullptr;
}

}  // namespace host::detail
