#!/usr/bin/env python3
"""Writes the HUD's templates and animation machines under assets/UI/ from one description, so that
sizes, colours and references stay consistent: Hud.json (coin counter, stage label, progress bar,
start control, skin button, upgrade panel, result panels), ButtonAnimator.json (press states of
every animated button), UpgradeButtonAnimator.json (the same plus the upgrade flash layer) and
PulseAnimator.json (the "tap to start" pulse). Canvas units: the 750 x 1334 reference screen,
y up; anchors and pivots are fractions.

    python3 tools/uiicons/make_hud.py [assets-dir]
"""
import json
import os
import sys

NAVY = "#1d3557"
NAVY_SOFT = "#1d3557d9"
RED = "#e63946"
TEAL = "#2a9d8f"
GOLD = "#ffd23f"
GREY = "#8d99ae"
WHITE = "#ffffff"
PANEL = "#f7f9fc"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        r["anchorMin"], r["anchorMax"] = list(stretch[0]), list(stretch[1])
    else:
        r["anchorMin"] = r["anchorMax"] = list(anchor)
    r["pivot"] = list(pivot if pivot else (0.5, 0.5))
    return r


FULL = dict(stretch=((0, 0), (1, 1)), size=(0, 0))


def obj(name, rt, components=(), children=(), active=True, layer="UI"):
    o = {"name": name, "layer": layer, "components": [rt] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(color=WHITE, sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


# Text alignments by number: the toolkit's text reads them as integers (UpperLeft 0 … LowerRight 8).
ALIGN = {"MiddleLeft": 3, "MiddleCenter": 4, "MiddleRight": 5}


def text(s, size, color=WHITE, bold=True, align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "bold": bold, "alignment": ALIGN[align],
            "raycastTarget": False}


def label(name, s, size, color=WHITE, pos=(0, 0), box=(300, 80), anchor=(0.5, 0.5), align="MiddleCenter", bold=True):
    return obj(name, rect(anchor, pos, box), [text(s, size, color, bold, align)])


def ref(path, component=None):
    """A reference relative to the object that holds it ("." is the object itself); made absolute
    (from the template's root, as the loader reads references) by resolve()."""
    r = {"ref": "@" + path}
    if component:
        r["component"] = component
    return r


def button_components(kind, color, fields=None, animator="UI/ButtonAnimator.json", unscaled=False):
    c = {"type": kind}
    c.update(fields or {})
    anim = {"type": "Animator", "controller": animator}
    if unscaled:
        # Pressed during slow motion or while the game is paused: the press plays on real time.
        anim["unscaledTime"] = True
    return [image(color, raycast=True), {"type": "Button", "transition": "None"}, anim, c]


def mask(size):
    return obj("DisabledMask", rect(**FULL), [image("#0b132b80")], active=False)


def text_button(name, caption, color, pos, size, kind="AnimationButton", fields=None, anchor=(0.5, 0.5), active=True,
                unscaled=False, font=46, pivot=None):
    f = {"_disabledMask": ref("DisabledMask")}
    f.update(fields or {})
    return obj(name, rect(anchor, pos, size, pivot=pivot), button_components(kind, color, f, unscaled=unscaled),
               [label("Caption", caption, font, WHITE, box=size), mask(size)], active=active)


# ------------------------------------------------------------------ pieces of the HUD

def top_bar():
    stage = obj("StagePanel", rect((0, 1), (24, -28), (200, 132), pivot=(0, 1)), [image(NAVY_SOFT)], [
        label("StageCaption", "STAGE", 28, "#a8dadc", pos=(0, 36), box=(200, 40)),
        label("StageText", "1", 64, WHITE, pos=(0, -14), box=(200, 80)),
        # Shown from the second pass through the stages on ("ROUND 2"), beside the panel's caption.
        dict(label("RoundText", "ROUND 2", 28, GOLD, pos=(200, 36), box=(180, 40)), active=False),
    ])
    progress = obj("Progress", rect((0.5, 1), (0, -188), (560, 30), pivot=(0.5, 1)), [image(NAVY_SOFT)], [
        obj("Fill", rect(stretch=((0, 0), (1, 1)), size=(-10, -10)),
            [image(GOLD, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        obj("Goal", rect((1, 0.5), (18, 0), (40, 40)), [image(RED, "UI/Images/Disc.png")]),
    ])
    coins = obj("CoinCounter", rect((1, 1), (-24, -28), (320, 84), pivot=(1, 1)),
                [image(NAVY_SOFT), {"type": "CounterText", "_countText": ref("Amount", "Text")}], [
        obj("Icon", rect((0, 0.5), (42, 0), (60, 60)), [image(WHITE, "UI/Images/Coin.png")]),
        obj("Amount", rect(stretch=((0, 0), (1, 1)), pos=(30, 0), size=(-100, 0)), [text("0", 42, WHITE, True, "MiddleRight")]),
    ])
    return obj("TopBar", rect(**FULL), [], [stage, progress, coins])


def start_control():
    prompt = obj("Prompt", rect((0.5, 0), (0, 470), (520, 104)),
                 [image(NAVY_SOFT), {"type": "Animator", "controller": "UI/PulseAnimator.json"}],
                 [label("Caption", "TAP TO START", 50, WHITE, box=(520, 104))])
    # The game's name, between the title's corner buttons (skin on the left, settings and make on the
    # right) and above the car: vector art with the words set on its ribbon. It goes with the start
    # control when play begins.
    logo = obj("Logo", rect((0.5, 1), (0, -560), (560, 280)), [{"type": "TitleLogo", "raycastTarget": False}], [
        obj("Shadow", rect((0.5, 0.5), (4, -48), (560, 90)), [
            text("STRETCH CAR", 66, NAVY)]),
        obj("Name", rect((0.5, 0.5), (0, -44), (560, 90)), [text("STRETCH CAR", 66, WHITE)]),
    ])
    # Covers the screen behind the other controls: a tap anywhere else starts the stage.
    return obj("StartButton", rect(**FULL),
               [image("#00000000", raycast=True), {"type": "Button", "transition": "None"},
                {"type": "AnimationButton"}], [logo, prompt])


def skin_button():
    return obj("SkinButton", rect((0, 1), (24, -250), (150, 150), pivot=(0, 1)),
               button_components("SkinButton", PANEL, {"_newIcon": ref("NewIcon"), "_disabledMask": ref("DisabledMask")}),
               [obj("Car", rect((0.5, 0.5), (0, 16), (120, 120)), [image(NAVY, "UI/Images/Car.png")]),
                label("Caption", "SKINS", 28, NAVY, pos=(0, -50), box=(150, 40)),
                obj("NewIcon", rect((1, 1), (-6, -6), (46, 46)), [image(RED, "UI/Images/Disc.png")],
                    [label("Mark", "!", 32, WHITE, box=(46, 46))], active=False),
                mask((150, 150))])


# The price band: blue when the upgrade can be bought, dark slate when not (set by the button).
BUY_BLUE = "#0072b2"


def upgrade_button(name, title, icon, icon_color, what):
    # Both cards and their margins fit the narrowest canvas (about 640 units wide on a 19.5:9 phone).
    size = (284, 330)
    fields = {"_levelText": ref("Level", "Text"), "_maxLevelDisplay": ref("Max"),
              "_costText": ref("Cost/Amount", "Text"), "_costDisplay": ref("Cost"),
              "_costBand": ref("Cost", "Image"), "_disabledMask": ref("DisabledMask")}
    x = -152 if name == "PowerButton" else 152
    return obj(name, rect((0.5, 0), (x, 40), size, pivot=(0.5, 0)),
               button_components("UpgradeButton", PANEL, fields, "UI/UpgradeButtonAnimator.json"),
               [label("Title", title, 38, NAVY, pos=(0, 132), box=(284, 56)),
                obj("Icon", rect((0.5, 0.5), (-100, 62), (60, 60)), [image(icon_color, icon)]),
                obj("What", rect((0.5, 0.5), (36, 62), (200, 90)), [text(what, 21, "#457b9d", True, "MiddleLeft")]),
                label("Level", "Lv 1", 34, NAVY, pos=(0, -20), box=(284, 44)),
                obj("Cost", rect((0.5, 0), (0, 16), (256, 76), pivot=(0.5, 0)), [image(BUY_BLUE)], [
                    obj("Icon", rect((0, 0.5), (44, 0), (52, 52)), [image(WHITE, "UI/Images/Coin.png")]),
                    obj("Amount", rect(stretch=((0, 0), (1, 1)), pos=(24, 0), size=(-80, 0)), [text("0", 44)]),
                ]),
                obj("Max", rect((0.5, 0), (0, 16), (256, 76), pivot=(0.5, 0)), [image(GREY)],
                    [label("Caption", "MAX", 44, WHITE, box=(256, 76))], active=False),
                obj("Flash", rect(**FULL), [image("#ffffff00")]),
                mask(size)])


def upgrade_panel():
    return obj("Upgrade", rect(**FULL),
               [{"type": "CanvasGroup"},
                {"type": "UpgradeManager", "_powerButton": ref("PowerButton", "UpgradeButton"),
                 "_incomeButton": ref("IncomeButton", "UpgradeButton")}],
               [upgrade_button("PowerButton", "POWER", "UI/Images/Bolt.png", "#f4a261", "Stronger push\nup green ramps"),
                upgrade_button("IncomeButton", "INCOME", "UI/Images/Coin.png", WHITE, "More coins\nfor each clear")])


def skin_gauge():
    # Stretched over the card: the positions below are from the card's centre.
    return obj("SkinGauge", rect(**FULL), [{
        "type": "SkinProgress", "_changeButton": ref("ChangeButton", "AnimationButton"),
        "_keepButton": ref("KeepButton", "AnimationButton"), "_skinGaugeBgImage": ref("Picture/Bg", "Image"),
        "_skinGaugeFillImage": ref("Picture/Fill", "Image"), "_percentCounter": ref("Percent", "PercentText"),
        "_backLight": ref("BackLight", "Image"), "_newCarText": ref("NewCar", "Text"),
        "_nextCaption": ref("Caption")}], [
        label("Caption", "NEXT CAR", 32, "#457b9d", pos=(0, 142), box=(400, 44)),
        obj("BackLight", rect((0.5, 0.5), (0, -5), (290, 290)), [image("#ffd23fb3", "UI/Images/Disc.png")], active=False),
        obj("Picture", rect((0.5, 0.5), (0, -5), (240, 240)), [], [
            obj("Bg", rect(**FULL), [image("#1d355740")]),
            obj("Fill", rect(**FULL), [image(WHITE, imageType="Filled", fillMethod="Vertical", fillOrigin=0, fillAmount=0)]),
        ]),
        obj("NewCar", rect((0.5, 0.5), (0, 142), (570, 60)), [text("NEW CAR!", 44, RED)], active=False),
        obj("PercentPill", rect((0.5, 0.5), (0, -160), (180, 50)), [image(NAVY)]),
        obj("Percent", rect((0.5, 0.5), (0, -160), (180, 50)),
            [text("0%", 36, WHITE), {"type": "PercentText", "_countText": ref(".", "Text")}]),
        # KEEP takes NEXT's place exactly (a second tap there moves on, as NEXT would); USE IT! sits
        # above it, clear of NEXT's place, so only a tap meant for it takes the new car.
        text_button("ChangeButton", "USE IT!", RED, (0, -236), (400, 76), active=False, font=40),
        text_button("KeepButton", "KEEP", GREY, (0, -330), (400, 110), active=False),
    ], active=False)


# The result card hangs from the top, under the progress bar (which ends 218 units down), and is narrow
# enough for the narrowest canvas; its button sits in the card's foot.
CARD_TOP = -236


def result_success():
    card = obj("Card", rect((0.5, 1), (0, CARD_TOP), (600, 800), pivot=(0.5, 1)), [image(PANEL)], [
        obj("Header", rect((0.5, 1), (0, 0), (600, 150), pivot=(0.5, 1)), [image(TEAL)],
            [label("Title", "STAGE CLEAR!", 54, WHITE, box=(600, 150))]),
        obj("Income", rect((0.5, 0.5), (0, 200), (420, 100)), [], [
            obj("Icon", rect((0, 0.5), (50, 0), (84, 84)), [image(WHITE, "UI/Images/Coin.png")]),
            obj("Amount", rect(stretch=((0, 0), (1, 1)), pos=(50, 0), size=(-100, 0)), [text("+0", 80, NAVY)]),
        ]),
        skin_gauge(),
    ])
    return obj("ResultSuccess", rect(**FULL),
               [image("#0b132bb3", raycast=True), {"type": "CanvasGroup"},
                {"type": "GameResultSuccess", "_okButton": ref("OkButton", "AnimationButton"),
                 "_incomeText": ref("Card/Income/Amount", "Text"), "_titleText": ref("Card/Header/Title", "Text"),
                 "_skinProgress": ref("Card/SkinGauge", "SkinProgress"),
                 "_nextScreenInterval": 1.0}],
               [card, text_button("OkButton", "NEXT", TEAL, (0, CARD_TOP - 730), (400, 110), anchor=(0.5, 1))])


def result_failure():
    card = obj("Card", rect((0.5, 0.5), (0, 60), (620, 420)), [image(PANEL)],
               [label("Title", "TRY AGAIN", 64, RED, pos=(0, 90), box=(620, 120))])
    return obj("ResultFailure", rect(**FULL),
               [image("#0b132bb3", raycast=True), {"type": "GameResult", "_okButton": ref("OkButton", "AnimationButton")}],
               [card, text_button("OkButton", "RETRY", RED, (0, -60), (400, 130))])


def play_buttons():
    """Round buttons at the top right under the progress bar: pause and retry during play, settings on
    the title screen (in the pause button's place)."""
    size = (112, 112)
    return [
        text_button("PauseButton", "II", NAVY_SOFT, (-24, -236), size, anchor=(1, 1), pivot=(1, 1), active=False,
                    unscaled=True, font=50),
        text_button("RetryButton", "\u21bb", NAVY_SOFT, (-152, -236), size, anchor=(1, 1), pivot=(1, 1), active=False,
                    unscaled=True, font=64),
        text_button("SettingsButton", "\u2699", NAVY_SOFT, (-24, -236), size, anchor=(1, 1), pivot=(1, 1), font=64),
        # The stage editor, from the title screen only (under the settings button).
        text_button("MakeButton", "MAKE", NAVY_SOFT, (-24, -364), size, anchor=(1, 1), pivot=(1, 1), font=30),
    ]


def dialog_components(kind, fields):
    c = {"type": kind, "_dialogAnimationMachine": ref(".", "Animator")}
    c.update(fields)
    # Dialogs open over a paused game: their animation runs on real time.
    return [{"type": "CanvasGroup"}, {"type": "Animator", "controller": "UI/DialogAnimator.json", "unscaledTime": True}, c]


def pause_dialog():
    buttons = [text_button("ResumeButton", "RESUME", TEAL, (0, 150), (440, 110), unscaled=True),
               text_button("RetryButton", "RETRY", RED, (0, 20), (440, 110), unscaled=True),
               text_button("HomeButton", "HOME", NAVY, (0, -110), (440, 110), unscaled=True),
               text_button("SettingsButton", "SETTINGS", GREY, (0, -240), (440, 110), unscaled=True)]
    card = obj("Card", rect((0.5, 0.5), (0, 0), (560, 760)), [image(PANEL, raycast=True)],
               [label("Title", "PAUSED", 64, NAVY, pos=(0, 290), box=(560, 110))] + buttons)
    outside = obj("Outside", rect(**FULL), [image("#0b132bb3", raycast=True), {"type": "Button", "transition": "None"}])
    return obj("PauseDialog", rect(**FULL), dialog_components("PauseDialog", {
        "_outsideCloseButton": ref("Outside", "Button"),
        "_buttons": [ref("Card/ResumeButton", "AnimationButton"), ref("Card/RetryButton", "AnimationButton"),
                     ref("Card/HomeButton", "AnimationButton"), ref("Card/SettingsButton", "AnimationButton")]}),
               [outside, card], active=False)


def slider(name, y):
    """A volume bar 270 wide: a filled track and a knob that moves along it."""
    w = 240
    return obj(name, rect((0.5, 0.5), (140, y), (w, 56)),
               [image("#00000000", raycast=True),
                {"type": "Slider", "_fill": ref("Fill", "Image"), "_knob": ref("Knob", "RectTransform")}], [
        obj("Track", rect((0.5, 0.5), (0, 0), (w, 16)), [image("#1d355733")]),
        obj("Fill", rect((0.5, 0.5), (0, 0), (w, 16)),
            [image(TEAL, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=1)]),
        obj("Knob", rect((0, 0.5), (w, 0), (52, 52)), [image(NAVY, "UI/Images/Disc.png")]),
    ])


def switch(name, pos):
    """An on/off switch: a track with a round knob that sits at the right end when on."""
    size = (120, 60)
    return obj(name, rect((0.5, 0.5), pos, size),
               button_components("ToggleSwitch", "#00000000",
                                 {"_knob": ref("Knob", "RectTransform"), "_track": ref("Track", "Image"),
                                  "_knobTravel": 30}, unscaled=True),
               [obj("Track", rect(**FULL), [image(TEAL)]),
                obj("Knob", rect((0.5, 0.5), (30, 0), (50, 50)), [image(WHITE, "UI/Images/Disc.png")])])


def settings_dialog():
    rows = []
    for caption, y, key in (("MUSIC", 175, "Bgm"), ("SOUND", 65, "Se")):
        rows += [label(caption + "Caption", caption, 38, NAVY, pos=(-195, y), box=(150, 60), align="MiddleLeft"),
                 switch(key + "Switch", (-50, y)), slider(key + "Slider", y)]
    rows += [label("VibrationCaption", "VIBRATION", 38, NAVY, pos=(-120, -45), box=(300, 60), align="MiddleLeft"),
             switch("VibrationSwitch", (110, -45)),
             # On: always the full rendering resolution; off: the game lowers it on a slow device.
             label("FullResolutionCaption", "FULL RESOLUTION", 34, NAVY, pos=(-60, -150), box=(420, 60), align="MiddleLeft"),
             switch("FullResolutionSwitch", (215, -150))]
    card = obj("Card", rect((0.5, 0.5), (0, 0), (600, 700)), [image(PANEL, raycast=True)],
               [label("Title", "SETTINGS", 60, NAVY, pos=(0, 280), box=(600, 100))] + rows +
               [text_button("CloseButton", "OK", TEAL, (0, -270), (320, 110), unscaled=True)])
    backdrop = obj("Backdrop", rect(**FULL), [image("#0b132bb3", raycast=True)])
    return obj("SettingsDialog", rect(**FULL), dialog_components("SettingsDialog", {
        "_bgmSlider": ref("Card/BgmSlider", "Slider"), "_bgmSwitch": ref("Card/BgmSwitch", "ToggleSwitch"),
        "_seSlider": ref("Card/SeSlider", "Slider"), "_seSwitch": ref("Card/SeSwitch", "ToggleSwitch"),
        "_vibrationSwitch": ref("Card/VibrationSwitch", "ToggleSwitch"),
        "_fullResolutionSwitch": ref("Card/FullResolutionSwitch", "ToggleSwitch"),
        "_closeButton": ref("Card/CloseButton", "AnimationButton")}), [backdrop, card], active=False)


def slow_motion_cue():
    # Under every control: a blue vignette while time runs slow, and the countdown of its last seconds.
    countdown = obj("Countdown", rect((0.5, 0.5), (0, 260), (190, 190)), [image(NAVY_SOFT, "UI/Images/Disc.png")],
                    [label("Number", "3", 120, GOLD, box=(190, 190))], active=False)
    return obj("SlowMotion", rect(**FULL),
               [{"type": "SlowMotionCue", "vignette": ref("Vignette", "Image"), "countdown": ref("Countdown/Number", "Text"),
                 "countdownPanel": ref("Countdown")}],
               [obj("Vignette", rect(**FULL), [image("#0e2a6600", "UI/Images/Vignette.png")], active=False), countdown])


def message_banner():
    # Over play, under the dialogs: why the car failed and what to try, for about a second.
    card = obj("Card", rect((0.5, 0.5), (0, 150), (560, 190)), [image(NAVY_SOFT), {"type": "CanvasGroup"}], [
        label("Title", "Stuck", 76, GOLD, pos=(0, 34), box=(560, 100)),
        label("Hint", "Draw higher", 40, WHITE, pos=(0, -52), box=(560, 60)),
    ], active=False)
    return obj("Message", rect(**FULL),
               [{"type": "MessageBanner", "panel": ref("Card"), "title": ref("Card/Title", "Text"),
                 "hint": ref("Card/Hint", "Text")}], [card])


def hud():
    # SafeArea keeps every control inside the screen's safe area (notches, rounded corners).
    return obj("Hud", rect(**FULL), [{"type": "SafeArea"}, {
        "type": "UiManager",
        "_resultSuccess": ref("ResultSuccess", "GameResultSuccess"), "_resultFailure": ref("ResultFailure", "GameResult"),
        "_coinCounter": ref("TopBar/CoinCounter", "CounterText"), "_skinButton": ref("SkinButton", "SkinButton"),
        "_skinProgress": ref("ResultSuccess/Card/SkinGauge", "SkinProgress"), "_upgrade": ref("Upgrade", "UpgradeManager"),
        "_startButton": ref("StartButton", "AnimationButton"), "_pauseButton": ref("PauseButton", "AnimationButton"),
        "_retryButton": ref("RetryButton", "AnimationButton"), "_settingsButton": ref("SettingsButton", "AnimationButton"),
        "_makeButton": ref("MakeButton", "AnimationButton"),
        "_pauseDialog": ref("PauseDialog", "PauseDialog"), "_settingsDialog": ref("SettingsDialog", "SettingsDialog")}],
        # The top bar sits above the result panels, undimmed: the coins count up there when a clear pays.
        [slow_motion_cue(), message_banner(), start_control(), skin_button(), upgrade_panel()] + play_buttons() +
        [result_success(), result_failure(), top_bar(), pause_dialog(), settings_dialog()])


# ------------------------------------------------------------------ animation machines

def scale(path, keys):
    return {"path": path, "property": "scale", "keys": [[t, [v, v, 1]] for t, v in keys]}


def press_layer():
    return {"name": "Press", "defaultState": "Normal", "states": [
        {"name": "Normal", "length": 0.1, "curves": [scale("", [(0, 1)])]},
        {"name": "Down", "length": 0.08, "curves": [scale("", [(0, 1), (0.08, 0.92)])]},
        {"name": "Up", "length": 0.2, "curves": [scale("", [(0, 0.92), (0.1, 1.06), (0.2, 1)])],
         "transitions": [{"to": "Normal", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
    ]}


def flash_layer():
    alpha = lambda keys: {"path": "Flash", "property": "alpha", "keys": [[t, v] for t, v in keys]}
    return {"name": "Flash", "defaultState": "Normal", "states": [
        {"name": "Normal", "length": 0.1, "curves": [alpha([(0, 0)])]},
        {"name": "Pressed", "length": 0.3, "curves": [alpha([(0, 0.7), (0.3, 0)])],
         "transitions": [{"to": "Normal", "hasExitTime": True, "exitTime": 1, "duration": 0}]},
    ]}


def pulse():
    # Sampled 15 times a second: smooth to the eye for a pulse this slow, and a window's loop rests
    # through the frames in between.
    return {"layers": [{"name": "Pulse", "states": [
        {"name": "Pulse", "length": 1.2, "loop": True, "sampleRate": 15,
         "curves": [scale("", [(0, 1), (0.6, 1.06), (1.2, 1)])]}]}]}


def preview_scene():
    return {"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "layer": "UI", "components": [
            {"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "referenceResolution": [750, 1334], "matchWidthOrHeight": 0}],
         "children": [{"template": "UI/Hud.json"}]},
        {"name": "Container", "components": [{"type": "SkinManager"}]},
        {"name": "Preview", "components": [{"type": "HudPreview", "ui": {"ref": "Canvas/Hud", "component": "UiManager"},
                                            "stageText": {"ref": "Canvas/Hud/TopBar/StagePanel/StageText", "component": "Text"},
                                            "progressImage": {"ref": "Canvas/Hud/TopBar/Progress/Fill", "component": "Image"},
                                            "openResultAfter": 3.0}]},
    ]}


def resolve(node, path=""):
    """Turns the relative references below `node` into paths from the template's root."""
    def fix(value):
        if isinstance(value, dict):
            if isinstance(value.get("ref"), str) and value["ref"].startswith("@"):
                rel = value["ref"][1:]
                if rel == ".":
                    value["ref"] = path if path else "."
                else:
                    value["ref"] = (path + "/" + rel) if path else rel
            for v in value.values():
                fix(v)
        elif isinstance(value, list):
            for v in value:
                fix(v)

    for c in node.get("components", []):
        fix(c)
    for child in node.get("children", []):
        resolve(child, (path + "/" + child["name"]) if path else child["name"])
    return node


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    write(os.path.join(root, "UI", "Hud.json"), resolve(hud()))
    write(os.path.join(root, "UI", "ButtonAnimator.json"), {"layers": [press_layer()]})
    write(os.path.join(root, "UI", "UpgradeButtonAnimator.json"), {"layers": [press_layer(), flash_layer()]})
    write(os.path.join(root, "UI", "PulseAnimator.json"), pulse())
    write(os.path.join(root, "scenes", "HudPreview.json"), preview_scene())


if __name__ == "__main__":
    main()
