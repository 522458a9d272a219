#!/usr/bin/env python3
"""Builds a preset dictionary for share codes (src/stage/StageCode.h), and checks the one codes of
version 1 are deflated against (src/stage/StageCodeDictionary.inc).

The dictionary is a sample of what stage files hold: one of each piece of make_stages.py in each theme,
as the game writes JSON (keys sorted, no spaces), the most common pieces last (deflate reaches the end
of a dictionary with the shortest distances). A code carries only what differs from it, so a stage of a
few dozen pieces fits a link.

Codes already shared depend on the dictionary's bytes and on the token list: version 1's are frozen.
make_stages.py has moved on since they were made, so building again gives other bytes: that is a
dictionary for a new code version (a new first letter, a new .inc, the old one kept to decode), never
a new StageCodeDictionary.inc.

  python3 tools/stagegen/make_code_dictionary.py --check
      version 1 still decodes what it decoded when codes were first shared: the .inc holds the bytes
      it was released with (their SHA-256), the game's token list (kTokens in src/stage/StageCode.cpp)
      is this tool's, and codes made then (fuzz/seeds/stage_code/Stage*.code) decode to the very stage
      text they carried. Exit 1, saying what changed, otherwise.
  python3 tools/stagegen/make_code_dictionary.py --out FILE
      writes a dictionary built from make_stages.py today to FILE (as an .inc) for a new version.

Run from anywhere; paths are the repository's.
"""
import base64
import hashlib
import json
import os
import re
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Field runs replaced by the bytes 1, 2, ... before deflating: the same list, in the same order, as
# kTokens in src/stage/StageCode.cpp.
TOKENS = ['{"components":[{', '"type":"ShapeRenderer"}', '"sortingOrder":', '"position":[', '"name":"',
          '"layer":"Gimmicks"', '"type":"BoxCollider2D"}', '"isTrigger":true', '"color":"#', '"shape":"Circle"',
          '"radius":', '"children":[', '"size":[', '"type":"GroundArt"}', '"shape":"RoundedBox"', '"friction":',
          '"component":"', '"ref":"', '"cornerRadius":', '"layer":"Default"', '"points":[[', '],[',
          '"edgeColor":"#', '"topColor":"#', '"bottomColor":"#', '"edgeWidth":', '"seed":', '"tufts":',
          '"template":"', '"shape":"Polygon"', '"type":"']

LIMIT = 32768  # deflate's window: no dictionary byte further back than this is ever used
FROZEN = os.path.join(ROOT, "src", "stage", "StageCodeDictionary.inc")
GAME_TOKENS = os.path.join(ROOT, "src", "stage", "StageCode.cpp")
OLD_CODES = os.path.join(ROOT, "fuzz", "seeds", "stage_code")

# Version 1 as released: the dictionary's length and SHA-256, and for codes made then the SHA-256 of
# the stage text each unpacks to (after the tokens are expanded).
FROZEN_LENGTH = 17772
FROZEN_SHA256 = "1bb9770139644467699efc80b25b7282891532097e20aa66d30dcbb0e5180799"
OLD_CODE_TEXTS = {
    "Stage01.code": "93afcb18ad5e7b6b4f9169835e02b4ae7d8be5c84ae026101fbf2245e1b00e1b",
    "Stage08.code": "64deca239ac553625240c34326e5b728806011f758ca49053afe469e20a7cc07",
    "Stage11.code": "a3233fedc03ecf5bd13da883a4e432f68f4d2ea4c27f2fe92128b10e3befd05f",
}


def sample(number):
    import make_stages as ms
    s = ms.Stage(number, "dictionary sample")
    s.ground(12).coins([(3, 0.6), (5, 0.6)])
    s.slope(10.0, 3.0, power=True)
    s.ground(16).coins([(3, 0.6)])
    s.belt(7.0, -4.0).coins([(3.0, 2.8)], value=10)
    s.gate(2.7)
    s.ground(16)
    s.gate(0.8, clearance=3.0, radius=0.9, count=2)
    s.air_saw(2.5, 0.1, radius=0.8, post=True)
    s.lava(5.0).coins([(2.5, 3.4)], value=10)
    s.ground(16)
    ms.before(s, ms.up_and_over(4.2, 10.5), lead=4.5)
    s.saw(radius=2.0, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.ground(16).coins([(4, 0.6)])
    ms.before(s, ms.arc(12.0, 2.6), lead=4.5)
    s.gap(5.5)
    s.respawn(2.0)
    s.wall(1.2, 3.0)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    return json.dumps(s.build(), sort_keys=True, separators=(",", ":"))


def theme_sample(number):
    """The pieces that differ between themes: the backdrop and the ground's colours."""
    import make_stages as ms
    s = ms.Stage(number, "dictionary sample")
    s.ground(12).wall(1.2, 3.0).lava(3.0)
    return json.dumps(s.build(), sort_keys=True, separators=(",", ":"))


def dictionary():
    # The city and canyon looks first (further back), the meadow's whole sample last.
    text = (theme_sample(12) + theme_sample(8) + sample(1)).encode()
    return compact(text)[-LIMIT:]


def compact(text):
    """The text with each token replaced by its byte, scanning left to right, the first token that
    matches at a place winning (as the game does)."""
    out = bytearray()
    i = 0
    tokens = [t.encode() for t in TOKENS]
    while i < len(text):
        for k, tok in enumerate(tokens):
            if text.startswith(tok, i):
                out.append(k + 1)
                i += len(tok)
                break
        else:
            out.append(text[i])
            i += 1
    return bytes(out)


def as_include(data, version="1"):
    lines = ["// Generated by tools/stagegen/make_code_dictionary.py: the preset dictionary of share codes",
             f"// version {version}. Shared codes depend on every byte: never regenerate it for version {version}.", ""]
    for i in range(0, len(data), 96):
        chunk = "".join("\\%03o" % b if b < 0x20 or b >= 0x7f else "\\\\" if b == 0x5c else '\\"' if b == 0x22
                        else chr(b) for b in data[i:i + 96])
        lines.append('"' + chunk + '"')
    return "\n".join(lines) + "\n"


def read_include(path):
    """The bytes of a C string literal split over lines, as as_include writes it."""
    with open(path) as f:
        text = f.read()
    out = bytearray()
    for literal in re.findall(r'^"(.*)"$', text, re.M):
        i = 0
        while i < len(literal):
            c = literal[i]
            if c == "\\" and literal[i + 1] in "01234567":
                out.append(int(literal[i + 1:i + 4], 8))
                i += 4
            elif c == "\\":
                out.append(ord(literal[i + 1]))
                i += 2
            else:
                out.append(ord(c))
                i += 1
    return bytes(out)


def game_tokens(path):
    """kTokens of the game's source, in order."""
    with open(path) as f:
        text = f.read()
    body = re.search(r"kTokens = \{(.*?)\};", text, re.S)
    return re.findall(r'R"\((.*?)\)"', body.group(1)) if body else []


def unpack(code, dictionary):
    """The stage text a code of version 1 carries (the game's StageCode::Decode, without its limits)."""
    if not code.startswith("1"):
        raise ValueError(f"version {code[:1]!r}, not 1")
    packed = base64.urlsafe_b64decode(code[1:] + "=" * (-len(code[1:]) % 4))
    z = zlib.decompressobj(zdict=dictionary)
    compact_text = z.decompress(packed) + z.flush()
    if not z.eof:
        raise ValueError("the deflate stream is cut short")
    tokens = [t.encode() for t in TOKENS]
    return b"".join(tokens[b - 1] if 1 <= b <= len(tokens) else bytes([b]) for b in compact_text)


def check():
    faults = []
    data = read_include(FROZEN)
    digest = hashlib.sha256(data).hexdigest()
    if len(data) != FROZEN_LENGTH or digest != FROZEN_SHA256:
        faults.append(f"{FROZEN} holds {len(data)} bytes of SHA-256 {digest}, not the {FROZEN_LENGTH} bytes "
                      f"of {FROZEN_SHA256} version 1 was released with")
    ours = game_tokens(GAME_TOKENS)
    if ours != TOKENS:
        faults.append(f"kTokens in {GAME_TOKENS} is not this tool's TOKENS (version 1's): {ours}")
    for name, want in sorted(OLD_CODE_TEXTS.items()):
        with open(os.path.join(OLD_CODES, name)) as f:
            code = f.read().strip()
        try:
            text = unpack(code, data)
            json.loads(text)
        except (ValueError, zlib.error) as e:
            faults.append(f"{name} no longer decodes: {e}")
            continue
        if hashlib.sha256(text).hexdigest() != want:
            faults.append(f"{name} decodes to other stage text than when it was made")
    for fault in faults:
        print("make_code_dictionary --check:", fault, file=sys.stderr)
    if not faults:
        print(f"version 1: the dictionary ({len(data)} bytes), the tokens and {len(OLD_CODE_TEXTS)} old codes "
              "are as released")
    return 0 if not faults else 1


if __name__ == "__main__":
    if "--check" in sys.argv:
        sys.exit(check())
    if "--out" in sys.argv and sys.argv.index("--out") + 1 < len(sys.argv):
        out = sys.argv[sys.argv.index("--out") + 1]
        if os.path.exists(out) and os.path.samefile(out, FROZEN):
            sys.exit(f"{out} is version 1's dictionary: frozen, never rebuilt")
        sys.path.insert(0, HERE)
        data = dictionary()
        with open(out, "w") as f:
            f.write(as_include(data, version="N"))
        print(f"{out}: {len(data)} bytes")
        sys.exit(0)
    sys.exit(__doc__)
