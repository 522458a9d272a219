#!/usr/bin/env python3
"""Takes pictures of the game in a real landscape window: starts a private X server (Xvfb), runs the
game's window in it, steps through the screens with the mouse (xdotool) and grabs the whole window
(xwd), black bars included, as PNG. Prints one caption=file.png line per picture for the contact
sheet. Needs Xvfb, xdotool and xwd (Debian: xvfb, xdotool, x11-apps).

    python3 tools/shots/window_shots.py BIN OUT_DIR RICH_DATA GAUGE80_DATA [WxH]

RICH_DATA is the data folder of a player with coins; GAUGE80_DATA one whose next clear fills the skin
gauge. Both are copied, never changed. The window runs on real time, so each picture is taken a fixed
time after the event-log line that marks its screen.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contact_sheet import write_png  # noqa: E402

REF_W, REF_H = 750, 1334  # the layout's reference screen; a landscape window shows it between bars
TITLE = "Stretch Car"


def read_xwd(data):
    """An X window dump (ZPixmap, 24 or 32 bits a pixel, true colour) as RGB rows."""
    f = struct.unpack(">25I", data[:100])
    header_size, fmt, width, height, byte_order = f[0], f[2], f[4], f[5], f[7]
    bytes_per_line, red_mask, green_mask, blue_mask, ncolors = f[12], f[14], f[15], f[16], f[19]
    if fmt != 2 or not (red_mask and green_mask and blue_mask):
        raise ValueError("xwd: only true-colour ZPixmap dumps")
    step = 4 if bytes_per_line >= width * 4 else 3
    shift = {m: (m & -m).bit_length() - 1 for m in (red_mask, green_mask, blue_mask)}
    pixels = data[header_size + 12 * ncolors:]
    order = "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        out = bytearray(width * 3)
        for x in range(width):
            v = int.from_bytes(line[x * step:x * step + step], order)
            out[x * 3] = (v & red_mask) >> shift[red_mask]
            out[x * 3 + 1] = (v & green_mask) >> shift[green_mask]
            out[x * 3 + 2] = (v & blue_mask) >> shift[blue_mask]
        rows.append(out)
    return width, height, rows


class Display:
    """A private X server on the first free display number."""

    def __init__(self):
        for n in range(70, 100):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.name)
        for _ in range(100):
            if subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.05)
        raise RuntimeError("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Window:
    """One run of the game's window, with its own copy of a data folder and its own event log."""

    def __init__(self, display, binary, work, data, size, extra=()):
        self.display, self.size = display, size
        self.data = os.path.join(work, "data")
        shutil.rmtree(self.data, ignore_errors=True)
        shutil.copytree(data, self.data)
        self.log = os.path.join(work, "events.log")
        if os.path.exists(self.log):
            os.remove(self.log)
        self.proc = subprocess.Popen([binary, "--size", f"{size[0]}x{size[1]}", "--data-dir", self.data,
                                      "--events", self.log, "--offline", *extra],
                                     env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE],
                               env=display.env, capture_output=True, text=True, timeout=30)
        self.id = found.stdout.split()[0]

    def wait_for(self, pattern, count=1, timeout=60.0):
        """Waits until the event log has COUNT lines matching PATTERN; False on time-out."""
        rx = re.compile(pattern)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if os.path.exists(self.log):
                with open(self.log) as f:
                    if sum(1 for line in f if rx.search(line)) >= count:
                        return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.03)
        return False

    def click(self, x, y):
        """A tap at a point of the reference layout (x from the left, y from the top)."""
        w, h = self.size
        game_w = round(h * REF_W / REF_H) if w >= h else w
        game_h = h if w >= h else round(w * REF_H / REF_W)
        px = (w - game_w) / 2 + x / REF_W * game_w
        py = (h - game_h) / 2 + y / REF_H * game_h
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(round(px)), str(round(py)),
                        "mousedown", "1", "sleep", "0.06", "mouseup", "1"], env=self.display.env, check=True)

    def grab(self, path):
        dump = subprocess.run(["xwd", "-silent", "-id", self.id], env=self.display.env, capture_output=True,
                              check=True).stdout
        write_png(path, *read_xwd(dump))

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


# Where the HUD's buttons sit on the reference layout (centres, y from the top).
SKIN_BUTTON = (99, 325)
CORNER_BUTTON = (670, 292)  # settings on the title, pause in play
SKY = (375, 560)            # nothing there but the start control
SLOW = r'"scale":0(\.[0-9]+)?[,}]'


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    binary, out, rich, gauge80 = sys.argv[1:5]
    size = tuple(int(v) for v in (sys.argv[5] if len(sys.argv) > 5 else "1280x720").split("x"))
    work = tempfile.mkdtemp()
    display = Display()
    shots = []

    def take(name, caption, window, settle):
        time.sleep(settle)
        path = os.path.join(out, name + ".png")
        window.grab(path)
        shots.append(f"{caption}={path}")

    def run(data, steps, extra=()):
        window = Window(display, binary, work, data, size, extra)
        try:
            for step in steps:
                if not step(window):
                    print(f"window_shots: {step.__name__} did not reach its screen", file=sys.stderr)
                    break
        finally:
            window.close()

    try:
        def title(w):
            if not w.wait_for(r'"state":"Title"'):
                return False
            take("land_title", "LAND TITLE", w, 1.0)
            return True

        def skins(w):
            w.click(*SKIN_BUTTON)
            take("land_skins", "LAND SKINS", w, 1.2)
            return True

        def settings(w):
            if not w.wait_for(r'"state":"Title"'):
                return False
            time.sleep(0.6)
            w.click(*CORNER_BUTTON)
            take("land_settings", "LAND SETTINGS", w, 1.0)
            return True

        def pause(w):
            if not w.wait_for(r'"state":"Title"'):
                return False
            time.sleep(0.6)
            w.click(*SKY)
            if not w.wait_for(r'"state":"InGame"', timeout=10):
                return False
            time.sleep(1.5)
            w.click(*CORNER_BUTTON)
            if not w.wait_for(r'"event":"pause","paused":true', timeout=10):
                return False
            take("land_pause", "LAND PAUSE", w, 1.0)
            return True

        def slow(w):
            if not w.wait_for(SLOW):
                return False
            take("land_slow", "LAND PLAY SLOW", w, 0.35)
            return True

        def result(name, caption, settle):
            def step(w):
                if not w.wait_for(r'"event":"skin_gauge"'):
                    return False
                take(name, caption, w, settle)
                return True
            step.__name__ = name
            return step

        run(rich, [title, skins])
        run(rich, [settings])
        run(rich, [pause])
        run(rich, [slow, result("land_result", "LAND RESULT", 1.6)], ["--autoplay"])
        run(gauge80, [result("land_result100", "LAND RESULT 100%", 1.4)], ["--autoplay"])
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)
    print("\n".join(shots))


if __name__ == "__main__":
    main()
