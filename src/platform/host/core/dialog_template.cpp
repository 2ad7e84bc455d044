// Dialog templates as the resource compiler writes them, classic
// (DLGTEMPLATE) and extended (DLGTEMPLATEEX), read with bounds.
#include "platform/host/core/dialog_template.h"

#include <cstring>

namespace host::detail {
namespace {

// Turns the bytes of a compiled dialog template into a DialogLayout in one pass from front to
// back. ParseTemplate peeks at the header to pick the format, reads the header and the strings
// behind it, then hands the same reader to ReadItems for the controls. Everything shares that
// reader's position, so fields must be read in the order they are stored, even those whose value
// is dropped. Once a read does not fit, the reader stays failed and later reads give zeros, so
// ParseTemplate can leave its test to the end.
constexpr WORD EXTENDED_SIGNATURE = 0xFFFF;

// ---- the template records, as the resource compiler writes them ------------
#pragma pack(push, 2)
struct DlgTemplate {
    DWORD style;
    DWORD exStyle;
    WORD count;
    short x, y, cx, cy;
};
struct DlgItemTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    WORD id;
};
struct DlgTemplateEx {
    WORD version;
    WORD signature;
    DWORD helpId;
    DWORD exStyle;
    DWORD style;
    WORD count;
    short x, y, cx, cy;
};
struct DlgItemTemplateEx {
    DWORD helpId;
    DWORD exStyle;
    DWORD style;
    short x, y, cx, cy;
    DWORD id;
};
#pragma pack(pop)
// Record copies sizeof(T) bytes and moves on by as much, so padding would shift every later field.
// With 4-byte packing this header would grow from 18 to 20 bytes.
static_assert(sizeof(DlgTemplate) == 18, "classic dialog header is 18 bytes");
static_assert(sizeof(DlgItemTemplate) == 18, "classic item header is 18 bytes");
static_assert(sizeof(DlgTemplateEx) == 26, "extended dialog header is 26 bytes");
static_assert(sizeof(DlgItemTemplateEx) == 24, "extended item header is 24 bytes");

// Continuation bytes carry six bits each, high bits first: U+3042 takes the three-byte branch and
// becomes E3 81 82.
void PutUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Bounded reading of a template; any read past its end marks it broken.
class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }

    template <class T>
    T Record() {
        T value = {};
        // Take has already moved past the record, so the copy starts sizeof(T) back. memcpy is
        // used because a record may lie at an address its type is not aligned for; one that does
        // not fit comes back all zero.
        if (Take(sizeof(T))) std::memcpy(&value, m_data + m_at - sizeof(T), sizeof(T));
        return value;
    }
    WORD Word() { return Record<WORD>(); }
    BYTE Byte() { return Record<BYTE>(); }
    // Rounds up to a multiple of four counted from the start of the template, not from the
    // address: 18 becomes 20, 20 stays.
    void AlignDword() { Take(((m_at + 3) & ~size_t(3)) - m_at); }
    void Skip(size_t n) { Take(n); }

    // A zero-terminated UTF-16 string, as the process code page (UTF-8) sees it.
    std::string String() {
        std::string out;
        for (;;) {
            const WORD c = Word();
            // A failed Word also ends the loop, so a string without its terminator stops at the
            // end of the data.
            if (!m_ok || c == 0) return out;
            uint32_t code = c;
            if (c >= 0xD800 && c < 0xDC00) {
                const WORD low = Word();
                code = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
            PutUtf8(out, code);
        }
    }
    // A string, or 0xFFFF and an ordinal (given back as "#n"); 0 alone is empty.
    std::string StringOrOrdinal() {
        const WORD first = Word();
        if (first == 0) return std::string();
        if (first == 0xFFFF) {
            std::string ordinal(1, '#');
            ordinal += std::to_string(Word());
            return ordinal;
        }
        // The word just read is the first character, so it is given back for String to read again.
        // A failed read gives 0 and has returned above, so there is a whole word to step back
        // over.
        m_at -= sizeof(WORD);
        return String();
    }

private:
    bool Take(size_t n) {
        // m_at never exceeds m_size, so this subtraction cannot wrap, while m_at + n could for a
        // huge n. A failed Take leaves the position where it was.
        if (!m_ok || n > m_size - m_at) {
            m_ok = false;
            return false;
        }
        m_at += n;
        return true;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

RECT Units(short x, short y, short cx, short cy) { return {x, y, cx, cy}; }

// The predefined control classes that a template names by ordinal.
std::string ClassOfOrdinal(const std::string& name) {
    static const char* const NAMES[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (name.size() < 2 || name[0] != '#') return name;
    const int ordinal = std::atoi(name.c_str() + 1);
    // "#129" is 0x81 and gives "Edit"; ordinals outside the table keep their "#n" form.
    return ordinal >= 0x80 && ordinal <= 0x85 ? NAMES[ordinal - 0x80] : name;
}

void ReadItems(TemplateReader& r, bool extended, int count, DialogLayout& layout) {
    for (int i = 0; i < count && r.Ok(); ++i) {
        // The strings before an item can end on any word, but items start on a DWORD boundary.
        r.AlignDword();
        ItemSpec item;
        if (extended) {
            const auto h = r.Record<DlgItemTemplateEx>();
            item.style = h.style;
            item.exStyle = h.exStyle;
            item.units = Units(h.x, h.y, h.cx, h.cy);
            item.id = static_cast<int>(h.id);
        } else {
            const auto h = r.Record<DlgItemTemplate>();
            item.style = h.style;
            item.exStyle = h.exStyle;
            item.units = Units(h.x, h.y, h.cx, h.cy);
            item.id = static_cast<short>(h.id);  // a WORD id of 0xFFFF is -1
        }
        item.className = ClassOfOrdinal(r.StringOrOrdinal());
        item.text = r.StringOrOrdinal();
        r.Skip(r.Word());  // creation data for the control
        layout.items.push_back(item);
    }
}

}  // namespace

// Reads a classic (DLGTEMPLATE) or extended (DLGTEMPLATEEX) template.
bool ParseTemplate(const uint8_t* data, size_t size, DialogLayout& layout) {
    TemplateReader r(data, size);
    // The peek has a reader of its own, so r still stands at the start. In a classic template
    // these two words are the style, which would have to be 0xFFFF0001 to pass for the extended
    // signature.
    const auto probe = TemplateReader(data, size).Record<DlgTemplateEx>();
    const bool extended = size >= sizeof(DlgTemplateEx) && probe.version == 1 && probe.signature == EXTENDED_SIGNATURE;
    int count = 0;
    if (extended) {
        const auto h = r.Record<DlgTemplateEx>();
        layout.style = h.style;
        layout.exStyle = h.exStyle;
        layout.units = Units(h.x, h.y, h.cx, h.cy);
        count = h.count;
    } else {
        const auto h = r.Record<DlgTemplate>();
        layout.style = h.style;
        layout.exStyle = h.exStyle;
        layout.units = Units(h.x, h.y, h.cx, h.cy);
        count = h.count;
    }
    r.StringOrOrdinal();  // menu: dialogs here have none
    layout.className = r.StringOrOrdinal();
    layout.title = r.String();
    // The font fields are stored only under this style bit; reading them without it would eat into
    // the first item.
    if (layout.style & DS_SETFONT) {
        layout.pointSize = r.Word();
        if (extended) {
            r.Word();  // weight
            r.Byte();  // italic
            r.Byte();  // character set
        }
        layout.typeface = r.String();
    }
    ReadItems(r, extended, count, layout);
    // On false the layout may be partly filled, including an item that was cut short.
    return r.Ok();
}

}  // namespace host::detail
