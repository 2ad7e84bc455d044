"""The game's pictures as SVG, written by code so that every shape sits on the
exact pixel the game expects. All coordinates are display pixels; one light
source, top-left; two-tone shading with one highlight."""

BEBAS = "Bebas Neue"
SPARTAN = "League Spartan"
MPLUS = "M PLUS 1"
DEJAVU = "DejaVu Sans"

# Player side blue, computer side red.
BLUE = "#2f7bff"
BLUE_DARK = "#1b49b8"
BLUE_LIGHT = "#8fc0ff"
RED = "#ff3146"
RED_DARK = "#b5172b"
RED_LIGHT = "#ff9aa5"
NAVY = "#10152e"
GOLD = "#ffd23f"
GOLD_DARK = "#f29a1a"


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>')


def text(x, y, s, size, family, fill, weight="normal", anchor="middle", extra=""):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" {extra}>{s}</text>')


def outlined_text(x, y, s, size, family, fill, outline, width, weight="normal", shadow=None, shadow_dy=3):
    """Lettering with a thick outline behind the fill and an optional drop shadow."""
    out = ""
    if shadow:
        out += text(x, y + shadow_dy, s, size, family, shadow, weight,
                    extra=f'stroke="{shadow}" stroke-width="{width}" stroke-linejoin="round"')
    out += text(x, y, s, size, family, outline, weight,
                extra=f'stroke="{outline}" stroke-width="{width}" stroke-linejoin="round"')
    out += text(x, y, s, size, family, fill, weight)
    return out


# ---------------------------------------------------------------- the rink

# Surfaces of the five rounds and of the main screen's own rink. Each names
# the surface, its gloss, the air holes, the markings and the wall gutter.
RINK_THEMES = {
    "main":   dict(tone="#e3ecf4", surf="#e9f1f7", gloss="#f4f8fb", hole="#c9d6e2", red=RED, blue=BLUE,
                   red_tint="#f7dde3", blue_tint="#dbe6fb", gutter="#3a466e", spot="#ffffff"),
    "ice":    dict(tone="#cbe8fc", surf="#d7efff", gloss="#e9f7ff", hole="#a9cde6", red="#f2334b", blue="#2467e8",
                   red_tint="#f3d5e2", blue_tint="#c3dcfb", gutter="#1f3d6b", spot="#ffffff"),
    "sunset": dict(tone="#ffcf9c", surf="#ffd9ae", gloss="#ffe6c9", hole="#e9b383", red="#e3242f", blue="#2a55c9",
                   red_tint="#ffc2a4", blue_tint="#e9cfc9", gutter="#6b2c1f", spot="#fff3e2"),
    "forest": dict(tone="#c9e8b9", surf="#d4efc6", gloss="#e4f6da", hole="#a6cf94", red="#e0303a", blue="#1f64c8",
                   red_tint="#ecd3bd", blue_tint="#bfe0d2", gutter="#1f4a2a", spot="#f7fff2"),
    "royal":  dict(tone="#dccbf3", surf="#e4d6f7", gloss="#efe5fb", hole="#c0a9e0", red="#e02a5a", blue="#3450d8",
                   red_tint="#f1cde0", blue_tint="#d0cdf6", gutter="#3a2266", spot="#ffffff"),
    "neon":   dict(tone="#2d3a78", surf="#27305e", gloss="#2f3970", hole="#1a2148", red="#ff3d9a", blue="#2ee6ff",
                   red_tint="#3b2e66", blue_tint="#233f72", gutter="#0b0e22", spot="#fff58a",
                   glow_red="#6a2f7a", glow_blue="#1f5f8f"),
}
ROUND_THEMES = ["ice", "sunset", "forest", "royal", "neon"]

RINK_LEFT, RINK_TOP, RINK_W, RINK_H = 18, 5, 300, 400
CENTRE_X, CENTRE_Y = 170, 205


def motif(theme, tone):
    """Each surface's own faint pattern under the markings."""
    x0, y0, w, h = RINK_LEFT, RINK_TOP, RINK_W, RINK_H
    crisp = 'shape-rendering="crispEdges"'
    if theme == "ice":          # frost crystals
        out = ""
        for fx, fy, r in ((70, 60, 14), (270, 100, 10), (60, 330, 11), (262, 300, 15), (120, 250, 8), (230, 170, 8)):
            arms = "".join(f'<path d="M{fx},{fy} l{dx * r},{dy * r}" />' for dx, dy in
                           ((1, 0), (-1, 0), (0.5, 0.87), (-0.5, 0.87), (0.5, -0.87), (-0.5, -0.87)))
            out += f'<g stroke="{tone}" stroke-width="2" stroke-linecap="round">{arms}</g>'
        return out
    if theme == "sunset":       # bands of an evening sky, thinner towards the centre
        return "".join(f'<rect x="{x0}" y="{y0 + y}" width="{w}" height="{hh}" fill="{tone}" {crisp}/>'
                       for y, hh in ((20, 18), (60, 12), (92, 8), (116, 4), (280, 4), (300, 8), (326, 12), (362, 18)))
    if theme == "forest":       # a mown pitch: alternate stripes
        return "".join(f'<rect x="{x0}" y="{y0 + y}" width="{w}" height="25" fill="{tone}" {crisp}/>'
                       for y in range(0, h, 50))
    if theme == "royal":        # a diamond trellis
        lines = "".join(f'<path d="M{x0 + k},{y0} l{h},{h} M{x0 + k},{y0} l{-h},{h}"/>' for k in range(-400, 700, 40))
        return f'<g stroke="{tone}" stroke-width="2">{lines}</g>'
    if theme == "neon":         # a glowing floor grid
        v = "".join(f'<rect x="{CENTRE_X + k}" y="{y0}" width="1" height="{h}"/>' for k in range(-144, 150, 24))
        hz = "".join(f'<rect x="{x0}" y="{CENTRE_Y + k}" width="{w}" height="1"/>' for k in range(-192, 200, 24))
        return f'<g fill="{tone}" {crisp}>{v}{hz}</g>'
    return ""


def markings(red, blue, spot, grow):
    """Centre line, centre circle, face-off circles, creases and goal lines;
    `grow` widens every line on both sides (for a glow behind them)."""
    cx, cy, y0 = CENTRE_X, CENTRE_Y, RINK_TOP
    g = grow
    crisp = 'shape-rendering="crispEdges"'
    # Centre line: the computer's colour above, the player's below.
    b = (f'<rect x="{RINK_LEFT + 2}" y="{cy - 2 - g}" width="{RINK_W - 2}" height="{2 + g}" fill="{red}" {crisp}/>'
         f'<rect x="{RINK_LEFT + 2}" y="{cy}" width="{RINK_W - 2}" height="{2 + g}" fill="{blue}" {crisp}/>')
    # Centre circle in two halves, and the start spot.
    b += (f'<path d="M{cx - 46},{cy - 1} A46,46 0 0 1 {cx + 46},{cy - 1}" fill="none" stroke="{red}" stroke-width="{3 + 2 * g}"/>'
          f'<path d="M{cx - 46},{cy + 1} A46,46 0 0 0 {cx + 46},{cy + 1}" fill="none" stroke="{blue}" stroke-width="{3 + 2 * g}"/>'
          f'<circle cx="{cx}" cy="{cy}" r="6" fill="{spot}" stroke="{red}" stroke-width="{2 + 2 * g}"/>')
    # Face-off circles at the two serve spots.
    for fy, col in ((125, red), (285, blue)):
        b += (f'<circle cx="{cx}" cy="{fy}" r="24" fill="none" stroke="{col}" stroke-width="{2 + 2 * g}"/>'
              f'<circle cx="{cx}" cy="{fy}" r="{4 + g}" fill="{col}"/>'
              f'<rect x="{cx - 40 - g}" y="{fy - 1 - g}" width="{10 + 2 * g}" height="{2 + 2 * g}" fill="{col}" {crisp}/>'
              f'<rect x="{cx + 30 - g}" y="{fy - 1 - g}" width="{10 + 2 * g}" height="{2 + 2 * g}" fill="{col}" {crisp}/>')
    # Crease outlines and the goal lines across the goal mouths (122 < x < 218).
    b += (f'<path d="M{cx - 56},{y0} A56,56 0 0 0 {cx + 56},{y0}" fill="none" stroke="{red}" stroke-width="{3 + 2 * g}"/>'
          f'<path d="M{cx - 56},{y0 + RINK_H} A56,56 0 0 1 {cx + 56},{y0 + RINK_H}" fill="none" stroke="{blue}" stroke-width="{3 + 2 * g}"/>'
          f'<rect x="{123 - g}" y="{y0}" width="{95 + 2 * g}" height="{3 + g}" fill="{red}" {crisp}/>'
          f'<rect x="{123 - g}" y="{y0 + RINK_H - 3 - g}" width="{95 + 2 * g}" height="{3 + g}" fill="{blue}" {crisp}/>')
    return b


def rink(theme):
    """The playing surface in display coordinates over (18, 5)-(317, 404)."""
    t = RINK_THEMES[theme]
    x0, y0 = RINK_LEFT, RINK_TOP
    cx, cy = CENTRE_X, CENTRE_Y
    b = f'<rect x="{x0}" y="{y0}" width="{RINK_W}" height="{RINK_H}" fill="{t["surf"]}"/>'
    b += motif(theme, t["tone"])
    # Two broad gloss bands, the table's reflection of the light.
    b += (f'<polygon points="{x0},{y0 + 150} {x0 + 150},{y0} {x0 + 200},{y0} {x0},{y0 + 200}" fill="{t["gloss"]}"/>'
          f'<polygon points="{x0},{y0 + 225} {x0 + 225},{y0} {x0 + 240},{y0} {x0},{y0 + 240}" fill="{t["gloss"]}"/>')
    # Goal creases, tinted, first so that the holes show through them.
    b += (f'<path d="M{cx - 56},{y0} A56,56 0 0 0 {cx + 56},{y0} Z" fill="{t["red_tint"]}"/>'
          f'<path d="M{cx - 56},{y0 + RINK_H} A56,56 0 0 1 {cx + 56},{y0 + RINK_H} Z" fill="{t["blue_tint"]}"/>')
    # Air holes: a regular grid of 2 x 2 dots, aligned on the centre spot.
    holes = []
    for gy in range(cy - 12 * 16, y0 + RINK_H - 4, 12):
        if gy < y0 + 4:
            continue
        for gx in range(cx - 12 * 12, x0 + RINK_W - 4, 12):
            if gx < x0 + 6:
                continue
            holes.append(f"M{gx - 1},{gy - 1}h2v2h-2z")
    b += f'<path d="{"".join(holes)}" fill="{t["hole"]}" shape-rendering="crispEdges"/>'
    # Neon lines glow: the markings once more, wider, in a dimmer colour first.
    if "glow_red" in t:
        b += markings(t["glow_red"], t["glow_blue"], t["glow_red"], 2)
    b += markings(t["red"], t["blue"], t["spot"], 0)
    # The wall's shadow gutter: the left wall stops the puck at x 20.
    b += f'<rect x="{x0}" y="{y0}" width="2" height="{RINK_H}" fill="{t["gutter"]}" shape-rendering="crispEdges"/>'
    return b


def rink_picture(theme):
    """A round's picture: 300 x 400, the rink alone."""
    return svg(RINK_W, RINK_H, f'<g transform="translate({-RINK_LEFT},{-RINK_TOP})">{rink(theme)}</g>')


# ---------------------------------------------------------------- buttons

BUTTONS = {  # name: (x, y) on the main screen, lit face colours
    "HELP": (456, 285), "SOUND": (456, 321), "NEW GAME": (456, 357), "EXIT": (456, 393),
}
START_AT = (105, 411)


def button(x, y, w, h, label, face, face_hi, ink, outline=None, size=24):
    """A rounded button; the unlit and lit forms share the same outline exactly."""
    crisp = 'shape-rendering="crispEdges"'
    r = 5
    b = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="#070a18" {crisp}/>'
         f'<rect x="{x + 1}" y="{y + 1}" width="{w - 2}" height="{h - 2}" rx="{r - 1}" fill="{face}" {crisp}/>'
         f'<rect x="{x + 3}" y="{y + 2}" width="{w - 6}" height="{(h - 4) // 2}" rx="3" fill="{face_hi}" {crisp}/>')
    # The baseline on a whole pixel keeps the lettering sharp.
    ty = round(y + h / 2 + size * 0.36)
    spacing = 'letter-spacing="1.5"'
    if outline:
        b += text(x + w / 2, ty, label, size, BEBAS, outline,
                  extra=f'stroke="{outline}" stroke-width="3.5" stroke-linejoin="round" {spacing}')
    b += text(x + w / 2, ty, label, size, BEBAS, ink, extra=spacing)
    return b


def unlit_button(x, y, label, w=128, h=32):
    return button(x, y, w, h, label, "#29335e", "#323d6d", "#8d98c4")


def lit_button(x, y, label, w=128, h=32):
    if label == "EXIT":
        return button(x, y, w, h, label, "#e0283c", "#ff5a66", "#ffffff", outline="#5c0612")
    return button(x, y, w, h, label, "#2f7bff", "#5c9bff", "#ffffff", outline="#0b2466")


# ---------------------------------------------------------------- main screen

def mallet_badge(cx, cy, r, body, body_dark, light):
    """A side's emblem on the panel: its mallet seen from above, drawn large."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r + 2}" fill="#0a0d1e"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{body_dark}"/>'
            f'<circle cx="{cx - 2}" cy="{cy - 2}" r="{r - 3}" fill="{body}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.57:.1f}" fill="{light}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.39:.1f}" fill="{body_dark}"/>'
            f'<circle cx="{cx - 1}" cy="{cy - 1}" r="{r * 0.3:.1f}" fill="{body}"/>'
            f'<circle cx="{cx - 3}" cy="{cy - 3}" r="{r * 0.14:.1f}" fill="#ffffff"/>')


PANEL_X = 326


def main_screen():
    crisp = 'shape-rendering="crispEdges"'
    b = f'<rect width="600" height="440" fill="#0d1228"/>'
    # Rail around the rink: its inner edge is the wall (x 20 and 320, y 5 and 405).
    b += (f'<rect x="1" y="-14" width="330" height="451" rx="14" fill="#0a0d1e"/>'
          f'<rect x="2" y="-13" width="327" height="448" rx="13" fill="#34458e"/>'
          f'<rect x="4" y="-11" width="323" height="444" rx="11" fill="#2a3877"/>'
          f'<rect x="5" y="-11" width="6" height="440" fill="#4a5fb4" {crisp}/>'
          f'<rect x="14" y="407" width="306" height="2" fill="#4a5fb4" {crisp}/>'
          f'<rect x="17" y="4" width="304" height="402" fill="#1c2652" {crisp}/>')
    b += rink("main")
    b += f'<rect x="318" y="5" width="2" height="400" fill="{RINK_THEMES["main"]["gutter"]}" {crisp}/>'
    # Goal slots cut into the top and bottom rails.
    b += (f'<rect x="121" y="0" width="98" height="5" fill="#05060c" {crisp}/>'
          f'<rect x="121" y="0" width="98" height="1" fill="{RED_DARK}" {crisp}/>'
          f'<rect x="121" y="405" width="98" height="5" fill="#05060c" {crisp}/>'
          f'<rect x="121" y="409" width="98" height="1" fill="{BLUE_DARK}" {crisp}/>')
    # START, under the rink; the lit PAUSE sprite covers it exactly.
    b += button(START_AT[0], START_AT[1], 128, 24, "START", "#1f9a4e", "#35c06a", "#ffffff",
                outline="#0b4a22", size=20)
    # Side panel.
    b += (f'<rect x="{PANEL_X}" y="0" width="{600 - PANEL_X}" height="440" fill="#1b2347" {crisp}/>'
          f'<rect x="{PANEL_X}" y="0" width="2" height="440" fill="#34407a" {crisp}/>'
          f'<rect x="598" y="0" width="2" height="440" fill="#0a0d1e" {crisp}/>')
    # Portrait window (332, 5) 64 x 64 with a bezel.
    b += (f'<rect x="328" y="1" width="72" height="72" fill="#0a0d1e" {crisp}/>'
          f'<rect x="329" y="2" width="70" height="70" fill="#5a6aa8" {crisp}/>'
          f'<rect x="331" y="4" width="66" height="66" fill="#0a0d1e" {crisp}/>'
          f'<rect x="332" y="5" width="64" height="64" fill="#151b38" {crisp}/>')
    # Name plate beside the portrait.
    b += outlined_text(499, 38, "VELMORA", 38, BEBAS, GOLD, "#0a0d1e", 4, shadow="#b5172b", shadow_dy=2)
    b += text(499, 62, "ヴェルモラ", 15, MPLUS, "#c9d2f2", weight="bold", extra='letter-spacing="3"')
    # Lamp row labels.
    b += text(386, 90, "COM", 14, DEJAVU, RED, weight="bold", anchor="start")
    b += text(386, 402, "YOU", 14, DEJAVU, BLUE_LIGHT, weight="bold", anchor="start")
    # Grooves that divide the panel.
    for gy in (100, 262):
        b += (f'<rect x="334" y="{gy}" width="256" height="1" fill="#0a0d1e" {crisp}/>'
              f'<rect x="334" y="{gy + 1}" width="256" height="1" fill="#34407a" {crisp}/>')
    # The computer's badge, and the screen behind the ROUND banner.
    b += mallet_badge(368, 134, 22, "#f58fb8", "#c4517f", RED)
    b += text(402, 131, "COMPUTER", 15, DEJAVU, RED_LIGHT, weight="bold", anchor="start", extra='letter-spacing="2"')
    b += text(402, 150, "コンピューター", 11, MPLUS, "#8d98c4", weight="bold", anchor="start")
    b += (f'<rect x="330" y="176" width="264" height="58" rx="6" fill="#0a0d1e"/>'
          f'<rect x="332" y="178" width="260" height="54" rx="5" fill="#121833"/>')
    # The player's badge left of the buttons.
    b += mallet_badge(392, 326, 28, "#b9bfcc", "#8b93a6", BLUE)
    b += text(392, 374, "PLAYER", 12, DEJAVU, BLUE_LIGHT, weight="bold", extra='letter-spacing="2"')
    b += text(392, 288, "プレイヤー", 11, MPLUS, "#8d98c4", weight="bold")
    for name, (x, y) in BUTTONS.items():
        b += unlit_button(x, y, name)
    return svg(600, 440, b)


# ---------------------------------------------------------------- sprites

def disc_puck(x, y):
    """Puck: dark disc, light rim, 32 x 32 with the key colour in its corners."""
    cx, cy = x + 16, y + 16
    return (f'<circle cx="{cx}" cy="{cy}" r="16" fill="#0c0d12"/>'
            f'<circle cx="{cx}" cy="{cy}" r="15" fill="#d9dde6"/>'
            f'<circle cx="{cx}" cy="{cy}" r="12.5" fill="#1c1f29"/>'
            f'<path d="M{cx - 11},{cy + 2} A11,11 0 0 1 {cx + 2},{cy - 11}" fill="none" stroke="#444a5c" stroke-width="2.5"/>'
            f'<circle cx="{cx + 1}" cy="{cy + 1}" r="5" fill="#2a2e3b"/>'
            f'<path d="M{cx - 13},{cy - 3} A13.5,13.5 0 0 1 {cx - 3},{cy - 13}" fill="none" stroke="#ffffff" stroke-width="1.6"/>')


def disc_mallet(x, y, body, body_dark, body_hi, light, light_hi):
    """Mallet seen from above, 31 x 31: a shaded body, a ring of light, a knob."""
    cx, cy = x + 15.5, y + 15.5
    return (f'<circle cx="{cx}" cy="{cy}" r="15.5" fill="#0c0d12"/>'
            f'<circle cx="{cx}" cy="{cy}" r="14.5" fill="{body_dark}"/>'
            f'<circle cx="{cx - 1}" cy="{cy - 1}" r="13" fill="{body}"/>'
            f'<path d="M{cx - 12},{cy - 1} A12,12 0 0 1 {cx - 1},{cy - 12}" fill="none" stroke="{body_hi}" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="9.5" fill="{light}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="9.5" fill="none" stroke="{light_hi}" stroke-width="1" stroke-dasharray="9 21"/>'
            f'<circle cx="{cx}" cy="{cy}" r="6.5" fill="{body_dark}"/>'
            f'<circle cx="{cx - 0.5}" cy="{cy - 0.5}" r="5" fill="{body}"/>'
            f'<circle cx="{cx - 2}" cy="{cy - 2}" r="2" fill="{body_hi}"/>')


def lamp(x, y, lit):
    cx, cy = x + 8, y + 8
    if lit:
        return (f'<circle cx="{cx}" cy="{cy}" r="7.5" fill="#2a0508"/>'
                f'<circle cx="{cx}" cy="{cy}" r="6.5" fill="#d5141f"/>'
                f'<circle cx="{cx - 0.5}" cy="{cy - 0.5}" r="5" fill="#ff3b3b"/>'
                f'<circle cx="{cx - 2}" cy="{cy - 2}" r="2" fill="#ffd0cc"/>')
    return (f'<circle cx="{cx}" cy="{cy}" r="7.5" fill="#07080c"/>'
            f'<circle cx="{cx}" cy="{cy}" r="6.5" fill="#3a3e4a"/>'
            f'<circle cx="{cx - 0.5}" cy="{cy - 0.5}" r="5" fill="#4b505e"/>'
            f'<circle cx="{cx - 2}" cy="{cy - 2}" r="1.5" fill="#7d8393"/>')


def banner(x, y, w, h, label, fill, fill_dark, outline, shadow, size=58, dx=0, dy=0):
    """Big outlined lettering on the key colour; the upper half of each letter is lighter.

    dx, dy move the lettering off the frame's centre, for a banner shown over a box that is not
    centred on the frame."""
    clip = f"c{x}_{y}"
    ty = y + h / 2 + size * 0.35 + dy
    b = (f'<clipPath id="{clip}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>'
         f'<g clip-path="url(#{clip})">')
    cx = x + w / 2 + dx
    b += text(cx, ty + 3, label, size, BEBAS, shadow,
              extra=f'stroke="{shadow}" stroke-width="8" stroke-linejoin="round" letter-spacing="2"')
    b += text(cx, ty, label, size, BEBAS, outline,
              extra=f'stroke="{outline}" stroke-width="7" stroke-linejoin="round" letter-spacing="2"')
    b += text(cx, ty, label, size, BEBAS, fill_dark, extra='letter-spacing="2"')
    upper = f"u{x}_{y}"
    b += (f'<clipPath id="{upper}"><rect x="{x}" y="{y}" width="{w}" height="{ty - size * 0.36 - y}"/></clipPath>'
          f'<g clip-path="url(#{upper})">'
          + text(cx, ty, label, size, BEBAS, fill, extra='letter-spacing="2"') + '</g>')
    return b + '</g>'


SHEET_W, SHEET_H = 528, 384


def sprite_sheet():
    """Every frame drawn where the game's frame table puts it, and each opponent's portrait
    in the frame the opponent table gives it."""
    import portraits
    import tables
    frames = tables.frames()

    def at(name):
        return frames[tables.frame_id(name)]

    b = ""
    b += disc_puck(*at("FRAME_PUCK")[:2])
    b += disc_mallet(*at("FRAME_PLAYER_MALLET")[:2], "#b7bcc8", "#7c8396", "#eef1f7", BLUE, BLUE_LIGHT)
    b += disc_mallet(*at("FRAME_COM_MALLET")[:2], "#f58fb8", "#c4517f", "#ffd6e6", RED, RED_LIGHT)
    b += lamp(*at("FRAME_LAMP_LIT")[:2], True) + lamp(*at("FRAME_LAMP_DARK")[:2], False)
    for name, fid in tables.opponents():
        if name not in portraits.PORTRAITS:
            raise ValueError(f"no portrait of the opponent {name!r} in portraits.py")
        px, py = frames[fid][:2]
        b += f'<g transform="translate({px},{py})">{portraits.PORTRAITS[name]}</g>'
    b += button(*at("FRAME_PAUSE_LABEL"), "PAUSE", "#ffa11a", "#ffc350", "#ffffff", outline="#7a3300", size=20)
    for name, label in (("FRAME_SOUND_LIT", "SOUND"), ("FRAME_EXIT_LIT", "EXIT"), ("FRAME_HELP_LIT", "HELP"),
                        ("FRAME_NEW_GAME_LIT", "NEW GAME")):
        x, y, w, h = at(name)
        b += lit_button(x, y, label, w, h)
    gold = (GOLD, GOLD_DARK, NAVY, "#000000")
    # The ROUND banners show at (320, 173) over the side panel's box at (330, 176), 264 x 58: the
    # lettering sits on the box's centre, a little smaller so the shadow clears its lower border.
    first = tables.frame_id("FRAME_ROUND_BANNER")
    for i in range(tables.frame_id("FRAME_ROUND_BANNERS")):
        b += banner(*frames[first + i], f"ROUND {i + 1}", *gold, size=52, dx=10, dy=-1)
    # The GAME OVER banner follows the round banners; no sprite of the game shows it.
    b += banner(*frames[first + tables.frame_id("FRAME_ROUND_BANNERS")], "GAME OVER", "#ff7a5a", "#e0283c", NAVY, "#000000")
    b += banner(*at("FRAME_YOU_LOSE"), "YOU LOSE", "#b9d4ff", "#6d8fd6", NAVY, "#000000")
    b += banner(*at("FRAME_YOU_WIN"), "YOU WIN!!", "#fff27a", GOLD_DARK, "#b5172b", "#3a0610")
    return svg(SHEET_W, SHEET_H, b)


# ---------------------------------------------------------------- splash pictures

def title_picture():
    b = '<rect width="376" height="300" fill="#0d1530"/>'
    # A rink seen from above, in the background.
    b += ('<rect x="38" y="-30" width="300" height="360" rx="40" fill="#142048" stroke="#24347a" stroke-width="6"/>'
          '<circle cx="188" cy="150" r="70" fill="none" stroke="#2b3f8f" stroke-width="5"/>'
          '<rect x="41" y="148" width="294" height="5" fill="#2b3f8f"/>'
          '<circle cx="188" cy="150" r="10" fill="#2b3f8f"/>')
    # Streaks behind the name.
    for i, (y, w, col) in enumerate([(70, 260, "#ff3146"), (82, 200, "#2f7bff"), (212, 240, "#2f7bff"), (224, 170, "#ff3146")]):
        x = 188 - w / 2 + (i % 2) * 30 - 15
        b += f'<rect x="{x}" y="{y}" width="{w}" height="5" rx="2.5" fill="{col}" opacity="0.85"/>'
    # A puck sliding between two mallets.
    player = disc_mallet(0, 0, "#b7bcc8", "#7c8396", "#eef1f7", BLUE, BLUE_LIGHT)
    computer = disc_mallet(0, 0, "#f58fb8", "#c4517f", "#ffd6e6", RED, RED_LIGHT)
    b += (f'<g transform="translate(30,222) scale(1.6)">{player}</g>'
          f'<g transform="translate(298,30) scale(1.6)">{computer}</g>'
          f'<g transform="translate(292,232) scale(1.4)">{disc_puck(0, 0)}</g>'
          '<path d="M236,262 h48 M246,252 h34 M250,272 h30" stroke="#8fc0ff" stroke-width="3" stroke-linecap="round"/>')
    b += outlined_text(188, 170, "ヴェルモラ", 62, MPLUS, GOLD, "#0a0d1e", 12, weight="900",
                       shadow=RED, shadow_dy=5)
    b += text(188, 170, "ヴェルモラ", 62, MPLUS, "#fff4b8", weight="900",
              extra='clip-path="url(#titleUpper)"')
    b += outlined_text(188, 210, "Velmora", 42, SPARTAN, "#ffffff", BLUE_DARK, 7, weight="bold")
    b += text(188, 288, "© TUNDREL", 11, DEJAVU, "#6c7bb6", weight="bold", extra='letter-spacing="3"')
    defs = '<clipPath id="titleUpper"><rect x="0" y="0" width="376" height="132"/></clipPath>'
    return svg(376, 300, b, defs)


def logo_picture():
    b = '<rect width="376" height="300" fill="#f4f1ea"/>'
    # The emblem: a low sun over a snow ridge, the tundra at dawn.
    b += ('<circle cx="188" cy="112" r="46" fill="#1d2a4a"/>'
          '<circle cx="188" cy="112" r="40" fill="#ff8a3d"/>'
          '<circle cx="188" cy="112" r="40" fill="#ffb347" clip-path="url(#sunTop)"/>'
          '<path d="M142,124 L170,96 L186,110 L206,86 L234,124 Z" fill="#1d2a4a"/>'
          '<path d="M170,96 L178,104 L172,108 L166,100 Z M206,86 L216,100 L208,98 L200,94 Z" fill="#f4f1ea"/>'
          '<rect x="142" y="124" width="92" height="34" fill="#f4f1ea"/>'
          '<rect x="150" y="130" width="76" height="4" rx="2" fill="#1d2a4a"/>'
          '<rect x="162" y="139" width="52" height="4" rx="2" fill="#1d2a4a"/>')
    b += text(188, 212, "Tundrel", 66, SPARTAN, "#1d2a4a", weight="bold", extra='letter-spacing="1"')
    b += '<rect x="100" y="228" width="176" height="4" rx="2" fill="#ff8a3d"/>'
    b += text(188, 256, "GAMES", 15, SPARTAN, "#1d2a4a", weight="bold", extra='letter-spacing="9"')
    defs = '<clipPath id="sunTop"><rect x="140" y="60" width="96" height="44"/></clipPath>'
    return svg(376, 300, b, defs)


def icon(size):
    """The program icon: a puck and the player's mallet on a rink tile."""
    b = ('<rect x="8" y="8" width="240" height="240" rx="48" fill="#0a0d1e"/>'
         '<rect x="16" y="16" width="224" height="224" rx="40" fill="#2a3877"/>'
         '<rect x="30" y="30" width="196" height="196" rx="28" fill="#e9f1f7"/>'
         f'<rect x="30" y="124" width="196" height="8" fill="{RED}"/>'
         f'<circle cx="128" cy="128" r="50" fill="none" stroke="{BLUE}" stroke-width="8"/>'
         f'<g transform="translate(60,48) scale(2.6)">{disc_puck(0, 0)}</g>'
         f'<g transform="translate(108,110) scale(3.0)">{disc_mallet(0, 0, "#b7bcc8", "#7c8396", "#eef1f7", BLUE, BLUE_LIGHT)}</g>')
    if size <= 32:
        # At small sizes only the strongest shapes survive.
        b = ('<rect x="0" y="0" width="256" height="256" rx="48" fill="#2a3877"/>'
             '<rect x="32" y="32" width="192" height="192" rx="24" fill="#e9f1f7"/>'
             f'<rect x="32" y="112" width="192" height="32" fill="{RED}"/>'
             '<circle cx="96" cy="80" r="44" fill="#1c1f29"/>'
             f'<circle cx="160" cy="176" r="52" fill="{BLUE}"/>'
             '<circle cx="160" cy="176" r="22" fill="#eef1f7"/>')
    return svg(256, 256, b).replace('width="256" height="256" viewBox', f'width="{size}" height="{size}" viewBox', 1)
