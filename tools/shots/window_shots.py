#!/usr/bin/env python3
"""Takes pictures of the game in a real landscape window: starts a private X server (Xvfb), runs the
game's window in it and grabs the whole window (xwd), black bars included, as PNG. Prints one
caption=file.png line per picture for the contact sheet. Needs Xvfb, xdotool and xwd (Debian: xvfb,
xdotool, x11-apps).

    python3 tools/shots/window_shots.py BIN OUT_DIR RICH_DATA GAUGE80_DATA [WxH]

RICH_DATA is the data folder of a player with coins; GAUGE80_DATA one whose next clear fills the skin
gauge. Both are copied, never changed. Exit status 1 when a picture could not be taken at its screen
(the others are still printed).

Every picture waits on the game, never on the wall clock, so a loaded machine gives the same pictures:

- The screens a player opens (title, skins, settings, pause) are reached by taps on their buttons,
  played from a recording that gives every frame the headless frame length: the window runs the same frames every time, so a pulsing button
  or the play behind the pause dialog is caught at the same moment. A marker key press at the frame
  to picture holds the game still there (as below), and the log must show the screen was reached.
- Play, slow motion and the result card come from a headless run of the bot first: its input is
  recorded and replayed in the window with every frame given the headless frame length, so the window
  plays exactly that run, frame for frame, however slowly it draws. The recording ends at the goal (the
  card then waits for a tap like it would for a player) and carries a marker key press at the frame to
  picture; the game is held still (SIGSTOP) as soon as the marker shows in its log and grabbed there.
  The window's log is checked against the headless one, so a run that went its own way is reported.
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contact_sheet import write_png  # noqa: E402

REF_W, REF_H = 750, 1334  # the layout's reference screen; a landscape window shows it between bars
TITLE = "Stretch Car"
FRAME = 1.0 / 60.0        # the headless frame length (the same double the game uses)
MARKER_KEY = "K"          # a key the game only logs, as it names it in its log and recordings
TIMEOUT = 240.0           # seconds of wall clock a step may take on a very loaded machine

# Where the HUD's buttons sit on the reference layout (centres, y from the top).
SKIN_BUTTON = (99, 325)
CORNER_BUTTON = (670, 292)  # settings on the title, pause in play
SKY = (375, 560)            # nothing there but the start control

# Events whose frames must agree between the headless run and its replay in the window.
CHECKED = ("state", "time_scale", "stroke", "coin", "fail", "skin_gauge", "car_state")


class ShotFailed(Exception):
    pass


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


def read_events(path):
    """The event log's lines as dictionaries (a line still being written is left out)."""
    events = []
    if not os.path.exists(path):
        return events
    with open(path) as f:
        for line in f:
            if not line.endswith("\n"):
                break
            try:
                events.append(json.loads(line))
            except ValueError:
                pass
    return events


def matches(event, name, **fields):
    return event.get("event") == name and all(event.get(k) == v for k, v in fields.items())


def first(events, name, after=0, **fields):
    """The first event NAME (with FIELDS) at or after frame AFTER, or None."""
    return next((e for e in events if e["frame"] >= after and matches(e, name, **fields)), None)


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
        for _ in range(200):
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
                               env=display.env, capture_output=True, text=True, timeout=TIMEOUT)
        self.id = found.stdout.split()[0]

    def events(self):
        return read_events(self.log)

    def wait_marker(self, count, what):
        """Waits until the log holds COUNT marker key lines (the game is then held still by grab)."""
        end = time.monotonic() + TIMEOUT
        while sum(1 for e in self.events() if matches(e, "key", key=MARKER_KEY)) < count:
            if self.proc.poll() is not None or time.monotonic() > end:
                raise ShotFailed(f"the recording never reached {what}")
            time.sleep(0.005)

    def grab(self, path):
        """Holds the game still, dumps the window and lets it go on; writes the picture as PNG."""
        self.proc.send_signal(signal.SIGSTOP)
        try:
            dump = subprocess.run(["xwd", "-silent", "-id", self.id], env=self.display.env, capture_output=True,
                                  check=True).stdout
            events = self.events()
        finally:
            self.proc.send_signal(signal.SIGCONT)
        write_png(path, *read_xwd(dump))
        return events

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def tap_lines(size, frame, x, y):
    """A tap's recording lines: a press at FRAME and its release two frames on, at a point of the
    reference layout (x from the left, y from the top). Recordings hold points of the game's screen,
    the portrait picture between the window's bars (pixels, y from the bottom)."""
    w, h = size
    game_w = round(h * REF_W / REF_H) if w >= h else w
    game_h = h if w >= h else round(w * REF_H / REF_W)
    px, py = x / REF_W * game_w, game_h - y / REF_H * game_h
    return [{"frame": frame, "type": "down", "x": px, "y": py}, {"frame": frame + 2, "type": "up", "x": px, "y": py}]


def write_script(path, size, taps, markers):
    """A recording of taps [(frame, (x, y))], every frame up to the last marker given the headless
    length, and a marker key press at each frame of MARKERS."""
    lines = [{"frame": n, "type": "frame", "dt": FRAME} for n in range(1, max(markers) + 1)]
    for frame, (x, y) in taps:
        lines += tap_lines(size, frame, x, y)
    lines += [{"frame": n, "type": "key", "key": MARKER_KEY} for n in markers]
    lines.sort(key=lambda e: e["frame"])
    with open(path, "w") as f:
        for line in lines:
            f.write(json.dumps(line) + "\n")


class Replay:
    """A headless run of the bot from a data folder, recorded, and what the window needs to play it
    again exactly."""

    def __init__(self, binary, work, data, size, name, frames):
        self.dir = os.path.join(work, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        shutil.copytree(data, os.path.join(self.dir, "data"))
        self.recording = os.path.join(self.dir, "bot.jsonl")
        self.log = os.path.join(self.dir, "events.log")
        subprocess.run([binary, "--headless", "--autoplay", "--offline", "--size", f"{size[0]}x{size[1]}",
                        "--frames", str(frames), "--data-dir", os.path.join(self.dir, "data"),
                        "--record", self.recording, "--events", self.log],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        self.events = read_events(self.log)
        with open(self.recording) as f:
            self.input = [json.loads(line) for line in f if line.strip()]

    def write(self, path, until, markers):
        """A recording of the bot's input up to frame UNTIL, every frame up to the last marker given the
        headless length, and a marker key press at each frame of MARKERS."""
        last = max(markers)
        lines = [dict(e) for e in self.input if e["frame"] <= until and e.get("type") != "frame"]
        lines += [{"frame": n, "type": "frame", "dt": FRAME} for n in range(1, last + 1)]
        lines += [{"frame": n, "type": "key", "key": MARKER_KEY} for n in markers]
        lines.sort(key=lambda e: e["frame"])  # stable: each frame keeps its input in the recorded order
        with open(path, "w") as f:
            for line in lines:
                f.write(json.dumps(line) + "\n")

    def check(self, window_events, frame):
        """Raises when the window's run differs from the headless one up to FRAME."""
        def picked(events):
            return [(e["frame"], e["event"], e.get("state", e.get("scale", e.get("length"))))
                    for e in events if e["event"] in CHECKED and e["frame"] <= frame]
        ours, theirs = picked(window_events), picked(self.events)
        if ours != theirs:
            diff = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            seen = ours[diff] if diff < len(ours) else "nothing"
            wanted = theirs[diff] if diff < len(theirs) else "nothing"
            raise ShotFailed(f"the window went its own way: {seen} where the headless run had {wanted}")


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    binary, out, rich, gauge80 = sys.argv[1:5]
    size = tuple(int(v) for v in (sys.argv[5] if len(sys.argv) > 5 else "1280x720").split("x"))
    work = tempfile.mkdtemp()
    shots, failures = [], []
    display = Display()

    def picture(window, name, caption):
        path = os.path.join(out, name + ".png")
        events = window.grab(path)
        shots.append(f"{caption}={path}")
        return events

    def run(name, data, steps, extra=()):
        window = Window(display, binary, work, data, size, extra)
        try:
            steps(window)
        except ShotFailed as e:
            failures.append(f"window_shots: {name}: {e}")
        finally:
            window.close()

    # Screens a player opens with a tap, at the frames the headless pictures use.
    def scripted(name, data, taps, wanted):
        """TAPS: [(frame, point)]; WANTED: [(file name, caption, frame, check)], CHECK(events) true when
        the log shows the screen was reached by then."""
        recording = os.path.join(work, name + ".jsonl")
        write_script(recording, size, taps, [frame for _, _, frame, _ in wanted])

        def steps(w):
            for count, (file_name, caption, frame, check) in enumerate(wanted, 1):
                w.wait_marker(count, f"frame {frame} ({caption})")
                events = picture(w, file_name, caption)
                if not check([e for e in events if e["frame"] <= frame]):
                    raise ShotFailed(f"{caption}: the screen was not reached by frame {frame}")
        run(name, data, steps, ["--input", recording])

    def logged(name, **fields):
        return lambda events: any(matches(e, name, **fields) for e in events)

    # Play and the result card, replayed from the bot's headless run.
    def replayed(name, data, shots_wanted):
        """SHOTS_WANTED(events) gives [(file name, caption, frame)] and the frame of the goal."""
        try:
            replay = Replay(binary, work, data, size, name, 6000)
            wanted, goal = shots_wanted(replay.events)
        except (ShotFailed, subprocess.CalledProcessError) as e:
            failures.append(f"window_shots: {name}: {e}")
            return
        recording = os.path.join(replay.dir, "window.jsonl")
        marks = [frame for _, _, frame in wanted]
        replay.write(recording, goal, marks)

        def steps(w):
            for count, (file_name, caption, frame) in enumerate(wanted, 1):
                w.wait_marker(count, f"frame {frame} ({caption})")
                events = picture(w, file_name, caption)
                replay.check(events, frame)
        run(name, data, steps, ["--input", recording])

    def slow_and_result(events):
        playing = first(events, "state", state="InGame")
        slow = next((e for e in events if playing and e["frame"] >= playing["frame"] and e["event"] == "time_scale"
                     and e["scale"] < 1), None)
        gauge = first(events, "skin_gauge")
        goal = first(events, "state", state="Goal")
        if not (slow and gauge and goal):
            raise ShotFailed("the bot's run had no slow motion, goal and gauge")
        return [("land_slow", "LAND PLAY SLOW", slow["frame"] + 20),
                ("land_result", "LAND RESULT", gauge["frame"] + 100)], goal["frame"]

    def full_gauge(events):
        gauge = first(events, "skin_gauge", before=80)
        goal = first(events, "state", state="Goal")
        if not (gauge and goal):
            raise ShotFailed("the bot's run did not fill the gauge")
        return [("land_result100", "LAND RESULT 100%", gauge["frame"] + 100)], goal["frame"]

    try:
        scripted("title", rich, [(60, SKIN_BUTTON)],
                 [("land_title", "LAND TITLE", 58, logged("state", state="Title")),
                  ("land_skins", "LAND SKINS", 130, logged("scene_loaded", scene="SkinDialog"))])
        scripted("settings", rich, [(60, CORNER_BUTTON)],
                 [("land_settings", "LAND SETTINGS", 130,
                   lambda events: any(matches(e, "sound", se="ButtonTap") and e["frame"] >= 60 for e in events))])
        scripted("pause", rich, [(60, SKY), (150, CORNER_BUTTON)],
                 [("land_pause", "LAND PAUSE", 220, logged("pause", paused=True))])
        replayed("result", rich, slow_and_result)
        replayed("result100", gauge80, full_gauge)
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)
    print("\n".join(shots))
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
