// Presenting the back buffer in the window. The frame routine shows only the
// pixels that differ from what the window already shows; a request to show
// everything (the window's background erased) still copies the whole buffer.
#include "gfx/row_copy.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cstring>

namespace {

// A rectangle of the back buffer, right and bottom excluded.
struct Box {
    int32_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
    int64_t Area() const { return Empty() ? 0 : int64_t{right - left} * (bottom - top); }
};

Box Union(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const Box& b, int32_t x, int32_t y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }

// What the window shows, as back buffer pixels in display order, and the id of
// the back buffer section they came from. Any other id means the window's
// pixels are not known, so everything is presented as it always was.
uint8_t g_shown[BACK_BUFFER_HEIGHT][BACK_BUFFER_WIDTH];
uint32_t g_shownSection;

bool ShownIsKnown() {
    return g_shownSection != 0 && g_shownSection == g_backBuffer.sectionId &&
           g_backBuffer.Width() == BACK_BUFFER_WIDTH && g_backBuffer.Height() == BACK_BUFFER_HEIGHT;
}

Box Whole() { return {0, 0, g_backBuffer.Width(), g_backBuffer.Height()}; }

Box ClipToBackBuffer(const Box& b) {
    const Box whole = Whole();
    return {std::max(b.left, whole.left), std::max(b.top, whole.top), std::min(b.right, whole.right),
            std::min(b.bottom, whole.bottom)};
}

// Remembers a presented rectangle; one covering the whole buffer makes the
// window's pixels known again.
void NoteShown(const Box& b) {
    const bool sameSize = g_backBuffer.Width() == BACK_BUFFER_WIDTH && g_backBuffer.Height() == BACK_BUFFER_HEIGHT;
    if (!sameSize) return;
    for (int32_t y = b.top; y < b.bottom; ++y)
        std::memcpy(&g_shown[y][b.left], g_backBuffer.PixelAt(b.left, y), static_cast<size_t>(b.right - b.left));
    if (b.left == 0 && b.top == 0 && b.right == BACK_BUFFER_WIDTH && b.bottom == BACK_BUFFER_HEIGHT)
        g_shownSection = g_backBuffer.sectionId;
}

// Every copy of the back buffer to the window goes through here, from a
// memory context that holds the back buffer.
void PresentRect(HDC window, HDC source, const Box& b) {
    if (BlitAtScale(window, b.left, b.top, b.right - b.left, b.bottom - b.top, source, b.left, b.top, g_displayScale,
                    g_displayOrigin))
        NoteShown(b);
    else
        g_shownSection = 0;  // the window's pixels are no longer known
}

// The palette bracket of one presentation, opened at the first rectangle, so
// that a frame that changed nothing makes no call. The back buffer stays
// selected in its own memory context from one presentation to the next.
class Presentation {
public:
    explicit Presentation(HDC window) : m_window(window) {}
    ~Presentation() {
        if (m_open) g_palette.Restore(m_window);
    }
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    void Rect(const Box& box) {
        const Box b = ClipToBackBuffer(box);
        if (b.Empty()) return;
        if (!m_open) Open();
        if (m_source)
            PresentRect(m_window, m_source, b);
        else
            g_shownSection = 0;
    }

private:
    void Open() {
        m_open = true;
        g_palette.Select(m_window);
        m_source = g_backBuffer.HeldDC(m_window);
    }

    HDC m_window;
    HDC m_source = nullptr;
    bool m_open = false;
};

Box Square(POINT at) { return {at.x, at.y, at.x + DIRTY_SQUARE, at.y + DIRTY_SQUARE}; }

// The columns [from, to) of row y inside [left, right) that differ from what
// the window shows; false when none does.
bool RowChange(int32_t y, int32_t left, int32_t right, int32_t& from, int32_t& to) {
    const uint8_t* now = g_backBuffer.PixelAt(0, y);
    const uint8_t* shown = g_shown[y];
    if (SameBytes(now + left, shown + left, static_cast<size_t>(right - left))) return false;
    from = left;
    while (now[from] == shown[from]) ++from;
    to = right;
    while (now[to - 1] == shown[to - 1]) --to;
    return true;
}

// The smallest rectangle inside b that holds every changed pixel of b.
Box ChangeIn(const Box& box) {
    const Box b = ClipToBackBuffer(box);
    Box change = {0, 0, 0, 0};
    for (int32_t y = b.top; y < b.bottom; ++y) {
        int32_t from, to;
        if (RowChange(y, b.left, b.right, from, to)) change = Union(change, {from, y, to, y + 1});
    }
    return change;
}

// Where the run of row y that starts at x, outside the squares o and n, ends:
// at the nearer left edge of a square on that row, or at right.
int32_t RunEnd(const Box& o, const Box& n, int32_t x, int32_t y, int32_t right) {
    for (const Box* s : {&o, &n})
        if (y >= s->top && y < s->bottom && s->left > x) right = std::min(right, s->left);
    return right;
}

// True when no pixel of b outside the squares o and n has changed.
bool UnchangedOutside(const Box& b, const Box& o, const Box& n) {
    for (int32_t y = b.top; y < b.bottom; ++y) {
        const uint8_t* now = g_backBuffer.PixelAt(0, y);
        for (int32_t x = b.left; x < b.right;) {
            if (Contains(o, x, y)) {
                x = o.right;
            } else if (Contains(n, x, y)) {
                x = n.right;
            } else {
                const int32_t end = RunEnd(o, n, x, y, b.right);
                if (!SameBytes(now + x, g_shown[y] + x, static_cast<size_t>(end - x))) return false;
                x = end;
            }
        }
    }
    return true;
}

// One game sprite's old and new squares, presented where they changed: in
// one copy when the squares overlap and nothing outside them would go with it.
void PresentMoved(Presentation& p, POINT before, const SpriteSlot* sprite) {
    const Box o = ClipToBackBuffer(Square(before));
    if (!sprite) {
        p.Rect(ChangeIn(o));
        return;
    }
    const Box n = ClipToBackBuffer(Square({sprite->x, sprite->y}));
    if (!o.Empty() && !n.Empty() && Overlap(o, n)) {
        const Box both = Union(ChangeIn(o), ChangeIn(n));
        if (!both.Empty() && UnchangedOutside(both, o, n)) {
            p.Rect(both);
            return;
        }
    }
    p.Rect(ChangeIn(o));
    p.Rect(ChangeIn(n));
}

// A presented rectangle costs a call and a copy per pixel: rows that changed
// join the rectangle above them while that adds at most this many unchanged
// pixels to the copy.
constexpr int64_t JOIN_SLACK = 4096;

// Every changed row of the back buffer, in bands of rows.
void PresentChangedRows(Presentation& p) {
    Box band = {0, 0, 0, 0};
    for (int32_t y = 0; y < BACK_BUFFER_HEIGHT; ++y) {
        int32_t from, to;
        if (!RowChange(y, 0, BACK_BUFFER_WIDTH, from, to)) continue;
        const Box row = {from, y, to, y + 1};
        if (!band.Empty()) {
            const Box grown = Union(band, row);
            if (grown.Area() - band.Area() - row.Area() <= JOIN_SLACK) {
                band = grown;
                continue;
            }
            p.Rect(band);
        }
        band = row;
    }
    p.Rect(band);
}

// After every pixel of the buffer was compared or copied: unless a copy
// failed, the window now shows all of it.
void NoteAllShown() {
    if (ShownIsKnown()) g_composedSinceShown = false;
}

}  // namespace

int Present(HDC hdc) {
    if (!g_backBuffer.HasPicture()) return 0;
    if (g_drawMode == DRAW_DIRTY) {
        PresentDirty(hdc);
    } else {
        {
            Presentation p(hdc);
            p.Rect(Whole());
        }
        NoteAllShown();
    }
    return 1;
}

void PresentDirty(HDC hdc) {
    Presentation p(hdc);
    p.Rect(Square(g_prevPlayerMalletPos));
    p.Rect(Square(g_prevComMalletPos));
    p.Rect(Square(g_prevPuckPos));
    for (const SpriteSlot* sprite : {g_playerMalletSprite, g_comMalletSprite, g_puckSprite})
        if (sprite) p.Rect(Square({sprite->x, sprite->y}));
}

int PresentChanges(HDC hdc) {
    if (!g_backBuffer.HasPicture()) return 0;
    if (!ShownIsKnown()) return Present(hdc);
    // Nothing composed since the window was made to show the whole buffer:
    // no pixel can differ, so there is nothing to compare.
    if (!g_composedSinceShown) return 1;
    if (g_drawMode == DRAW_DIRTY) {
        Presentation p(hdc);
        PresentMoved(p, g_prevPlayerMalletPos, g_playerMalletSprite);
        PresentMoved(p, g_prevComMalletPos, g_comMalletSprite);
        PresentMoved(p, g_prevPuckPos, g_puckSprite);
    } else {
        {
            Presentation p(hdc);
            PresentChangedRows(p);
        }
        NoteAllShown();
    }
    return 1;
}
