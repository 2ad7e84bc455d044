"""The five opponents, 64 x 64 each, weakest to strongest. Every portrait is
opaque to its edges (the settings dialog draws them without a colour key),
and each has its own silhouette and colour so the strength reads at a glance."""

INK = "#1a1424"


def frame(bg, bg_dark, body):
    # A two-tone backdrop: the lower-right half in shade, like every object.
    return (f'<rect width="64" height="64" fill="{bg}"/>'
            f'<path d="M64,10 L64,64 L10,64 Z" fill="{bg_dark}"/>' + body +
            f'<rect x="0.5" y="0.5" width="63" height="63" fill="none" stroke="{INK}" stroke-width="1"/>')


# 1, weakest: a sleepy chick, eyes shut, dozing.
CHICK = frame("#c8f2dc", "#a9e4c6",
    f'<ellipse cx="32" cy="61" rx="22" ry="4" fill="#8fd1b0"/>'
    f'<path d="M30,14 C26,6 34,5 32,12 C36,4 42,9 34,15" fill="#ffd84a" stroke="{INK}" stroke-width="1.5"/>'
    f'<circle cx="32" cy="38" r="22" fill="{INK}"/>'
    f'<circle cx="32" cy="38" r="20.5" fill="#f7bf2a"/>'
    f'<circle cx="30" cy="36" r="18" fill="#ffd84a"/>'
    f'<circle cx="24" cy="27" r="4" fill="#fff1a8"/>'
    f'<path d="M20,36 Q24,40 28,36" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
    f'<path d="M36,36 Q40,40 44,36" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
    f'<circle cx="19" cy="43" r="3" fill="#ff9ab0"/><circle cx="45" cy="43" r="3" fill="#ff9ab0"/>'
    f'<path d="M28,42 L36,42 L32,47 Z" fill="#ff8c1a" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>'
    f'<path d="M13,44 Q8,50 14,54" fill="#f7bf2a" stroke="{INK}" stroke-width="1.5"/>'
    f'<text x="50" y="20" font-family="DejaVu Sans" font-weight="bold" font-size="11" fill="#3c6fd6">z</text>'
    f'<text x="56" y="11" font-family="DejaVu Sans" font-weight="bold" font-size="8" fill="#3c6fd6">z</text>')

# 2: a shy rabbit, ears drooping, a nervous sweat drop.
RABBIT = frame("#cfe4ff", "#b2d0f7",
    f'<path d="M16,30 C2,22 2,8 10,6 C16,6 22,18 24,26 Z" fill="#f3eef5" stroke="{INK}" stroke-width="1.5"/>'
    f'<path d="M12,12 C14,16 18,20 20,25" fill="none" stroke="#f6a8c0" stroke-width="3" stroke-linecap="round"/>'
    f'<path d="M48,30 C62,22 62,8 54,6 C48,6 42,18 40,26 Z" fill="#f3eef5" stroke="{INK}" stroke-width="1.5"/>'
    f'<path d="M52,12 C50,16 46,20 44,25" fill="none" stroke="#f6a8c0" stroke-width="3" stroke-linecap="round"/>'
    f'<ellipse cx="32" cy="44" rx="21" ry="19" fill="{INK}"/>'
    f'<ellipse cx="32" cy="44" rx="19.5" ry="17.5" fill="#d8d0e0"/>'
    f'<ellipse cx="30.5" cy="42.5" rx="17.5" ry="15.5" fill="#f3eef5"/>'
    f'<path d="M19,37 Q22,34 26,34 M45,37 Q42,34 38,34" fill="none" stroke="{INK}" stroke-width="1.6" stroke-linecap="round"/>'
    f'<circle cx="24" cy="42" r="3" fill="{INK}"/><circle cx="40" cy="42" r="3" fill="{INK}"/>'
    f'<circle cx="23" cy="41" r="1" fill="#ffffff"/><circle cx="39" cy="41" r="1" fill="#ffffff"/>'
    f'<path d="M30,48 L34,48 L32,50 Z" fill="#f26b95"/>'
    f'<path d="M28,53 Q30,51 32,53 Q34,55 36,53" fill="none" stroke="{INK}" stroke-width="1.4" stroke-linecap="round"/>'
    f'<circle cx="18" cy="50" r="3" fill="#ffc0d0"/><circle cx="46" cy="50" r="3" fill="#ffc0d0"/>'
    f'<path d="M51,30 C48,35 49,38 51,38 C53,38 54,35 51,30 Z" fill="#5bb8ff" stroke="{INK}" stroke-width="1"/>')

# 3, middle: a fox, sure of itself, a sly grin.
FOX = frame("#ddd0f7", "#c7b6ee",
    f'<path d="M8,6 L26,22 L12,32 Z" fill="#f0731f" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
    f'<path d="M12,13 L21,21 L14,26 Z" fill="#3a2030"/>'
    f'<path d="M56,6 L38,22 L52,32 Z" fill="#f0731f" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
    f'<path d="M52,13 L43,21 L50,26 Z" fill="#3a2030"/>'
    f'<path d="M6,30 C6,18 20,16 32,16 C44,16 58,18 58,30 C58,44 44,60 32,60 C20,60 6,44 6,30 Z" '
    f'fill="#c84f0e" stroke="{INK}" stroke-width="1.5"/>'
    f'<path d="M8,29 C8,20 20,18 32,18 C44,18 54,20 54,28 C54,40 42,56 32,56 C22,56 8,40 8,29 Z" fill="#f0731f"/>'
    f'<path d="M8,34 C14,42 24,44 32,44 C40,44 50,42 56,34 C52,48 42,60 32,60 C22,60 12,48 8,34 Z" fill="#fff4ea" stroke="{INK}" stroke-width="1.2"/>'
    f'<path d="M17,31 Q22,27 28,31 Q22,33 17,31 Z" fill="{INK}"/>'
    f'<path d="M47,31 Q42,27 36,31 Q42,33 47,31 Z" fill="{INK}"/>'
    f'<circle cx="23" cy="30.5" r="1.3" fill="#ffe14d"/><circle cx="41" cy="30.5" r="1.3" fill="#ffe14d"/>'
    f'<path d="M16,25 L27,27 M48,25 L37,27" stroke="{INK}" stroke-width="1.6" stroke-linecap="round"/>'
    f'<ellipse cx="32" cy="45" rx="3.5" ry="2.5" fill="{INK}"/>'
    f'<path d="M24,50 Q32,56 42,48" fill="none" stroke="{INK}" stroke-width="1.8" stroke-linecap="round"/>'
    f'<path d="M40,50 L42,48 L42,52 Z" fill="#ffffff"/>'
    f'<circle cx="14" cy="22" r="2" fill="#ffab70"/>')

# 4: a bear in a headband, brows down, ready to fight.
BEAR = frame("#ffc184", "#f7a35c",
    f'<circle cx="14" cy="16" r="9" fill="{INK}"/><circle cx="14" cy="16" r="7.5" fill="#8a4d26"/>'
    f'<circle cx="14" cy="16" r="4" fill="#c98a5a"/>'
    f'<circle cx="50" cy="16" r="9" fill="{INK}"/><circle cx="50" cy="16" r="7.5" fill="#8a4d26"/>'
    f'<circle cx="50" cy="16" r="4" fill="#c98a5a"/>'
    f'<circle cx="32" cy="38" r="25" fill="{INK}"/>'
    f'<circle cx="32" cy="38" r="23.5" fill="#6e3a1c"/>'
    f'<circle cx="30.5" cy="36.5" r="21.5" fill="#8a4d26"/>'
    f'<path d="M8,24 L56,24 L57,31 L7,31 Z" fill="#e0283c" stroke="{INK}" stroke-width="1.2"/>'
    f'<path d="M10,25 L54,25 L54,27 L10,27 Z" fill="#ff6a78"/>'
    f'<path d="M56,26 L63,22 L62,32 Z M56,28 L63,36 L58,38 Z" fill="#e0283c" stroke="{INK}" stroke-width="1"/>'
    f'<path d="M16,33 L28,37 M48,33 L36,37" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    f'<circle cx="23" cy="39" r="2.6" fill="{INK}"/><circle cx="41" cy="39" r="2.6" fill="{INK}"/>'
    f'<ellipse cx="32" cy="50" rx="11" ry="8" fill="#d9a577" stroke="{INK}" stroke-width="1.2"/>'
    f'<ellipse cx="32" cy="46" rx="4.5" ry="3" fill="{INK}"/>'
    f'<path d="M26,54 Q32,51 38,54" fill="none" stroke="{INK}" stroke-width="1.8" stroke-linecap="round"/>'
    f'<path d="M44,44 L48,49" stroke="#5a2c12" stroke-width="1.5"/>')

# 5, strongest: a horned oni, fangs bared, eyes aflame.
ONI = frame("#3a0f3e", "#260827",
    f'<path d="M2,64 C4,50 10,54 8,40 C14,48 16,44 16,34 C22,44 20,52 22,64 Z" fill="#ff7a1a"/>'
    f'<path d="M62,64 C60,50 54,54 56,40 C50,48 48,44 48,34 C42,44 44,52 42,64 Z" fill="#ff7a1a"/>'
    f'<path d="M6,64 C7,56 11,56 11,48 C14,54 16,56 17,64 Z M58,64 C57,56 53,56 53,48 C50,54 48,56 47,64 Z" fill="#ffd23f"/>'
    f'<path d="M14,22 C8,14 8,6 12,2 C14,10 20,14 24,18 Z" fill="#f4ead0" stroke="{INK}" stroke-width="1.5"/>'
    f'<path d="M50,22 C56,14 56,6 52,2 C50,10 44,14 40,18 Z" fill="#f4ead0" stroke="{INK}" stroke-width="1.5"/>'
    f'<path d="M10,30 C10,16 20,12 32,12 C44,12 54,16 54,30 L54,42 C54,54 44,62 32,62 C20,62 10,54 10,42 Z" '
    f'fill="#a3101c" stroke="{INK}" stroke-width="1.5"/>'
    f'<path d="M12,30 C12,18 21,14 32,14 C43,14 50,18 50,30 L50,40 C50,52 42,58 32,58 C22,58 12,52 12,42 Z" fill="#e0283c"/>'
    f'<path d="M20,12 L24,20 L28,11 L32,19 L36,11 L40,20 L44,12 L46,18 L18,18 Z" fill="{INK}"/>'
    f'<path d="M14,26 L29,33 L27,36 L14,30 Z M50,26 L35,33 L37,36 L50,30 Z" fill="{INK}"/>'
    f'<path d="M17,34 L28,37 L26,41 L18,40 Z" fill="#ffe14d" stroke="{INK}" stroke-width="1"/>'
    f'<path d="M47,34 L36,37 L38,41 L46,40 Z" fill="#ffe14d" stroke="{INK}" stroke-width="1"/>'
    f'<rect x="22" y="37" width="3" height="3" fill="{INK}"/><rect x="39" y="37" width="3" height="3" fill="{INK}"/>'
    f'<path d="M28,44 L32,47 L36,44" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
    f'<path d="M19,49 Q32,44 45,49 L43,56 Q32,60 21,56 Z" fill="{INK}"/>'
    f'<path d="M21,50 L25,50 L23,57 Z M39,50 L43,50 L41,57 Z" fill="#ffffff"/>'
    f'<path d="M27,54 L37,54" stroke="#7a0c14" stroke-width="1.5"/>')

# By the names of the opponent table (src/game/opponents.h), which places each one.
PORTRAITS = {"chick": CHICK, "rabbit": RABBIT, "fox": FOX, "bear": BEAR, "oni": ONI}
