#!/usr/bin/env python3
"""The help page names the game menu's choices as the menu itself does: every
text of the menu's template in each language appears, as a whole word, in
that language's half of the page.

    help_names_test.py res/ data/Velmora.html
"""
import html
import re
import sys

res, page_path = sys.argv[1], sys.argv[2]


def menu_texts(rc_path):
    """The texts of the settings template's controls and group boxes."""
    with open(rc_path, encoding="utf-8") as f:
        rc = f.read()
    block = re.search(r"^IDD_SETTINGS\b.*?^BEGIN$(.*?)^END$", rc, re.S | re.M)
    texts = re.findall(r'^\s*CONTROL\s+"([^"]*)"', block.group(1), re.M)
    # The portraits' placeholder and the unlabelled speed steps show no text.
    return [t for t in texts if t and t != "Button1"]


def section(page, lang):
    body = re.search(r'<section[^>]*\bid="%s"[^>]*>(.*?)</section>' % lang, page, re.S).group(1)
    return html.unescape(re.sub(r"<[^>]+>", " ", body))


def named(text, where):
    if text.isascii():  # "Weak" must not count inside "Weakest"
        return re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(text), where) is not None
    return text in where


with open(page_path, encoding="utf-8") as f:
    page = f.read()
missing = []
for lang, rc in (("en", "dialogs_en.rc"), ("ja", "dialogs.rc")):
    texts = menu_texts(f"{res}/{rc}")
    assert len(texts) > 10, f"no menu texts read from {rc}"
    where = section(page, lang)
    missing += [f"{lang}: {t!r}" for t in texts if not named(t, where)]
if missing:
    print("FAIL: the help page does not name these menu texts:", ", ".join(missing))
    sys.exit(1)
print("ok: the help page names every menu text in both languages")
