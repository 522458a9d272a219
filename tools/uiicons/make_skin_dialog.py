#!/usr/bin/env python3
"""Writes the skin dialog's scene and templates from one description, so that sizes, colours and
references stay consistent: assets/scenes/SkinDialog.json (model stage with its off-screen camera on
the "RenderTexture" layer, the dialog canvas), assets/UI/SkinDialog/SkinViewPage.json (one page of
the grid), SkinViewItem.json (one skin) and PageDot.json (one page dot). Canvas units: the 750 x 1334
reference screen, y up; anchors and pivots are fractions.

    python3 tools/uiicons/make_skin_dialog.py [assets-dir]
"""
import json
import os
import sys

NAVY = "#1d3557"
NAVY_SOFT = "#1d3557d9"
RED = "#e63946"
GOLD = "#ffd23f"
WHITE = "#ffffff"
PANEL = "#f7f9fc"
SHADE = "#0b132bb3"
MODEL_BG = "#cfe8f5"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        r["anchorMin"], r["anchorMax"] = list(stretch[0]), list(stretch[1])
    else:
        r["anchorMin"] = r["anchorMax"] = list(anchor)
    r["pivot"] = list(pivot if pivot else (0.5, 0.5))
    return r


FULL = ((0, 0), (1, 1))


def node(name, components, children=None, layer="UI", active=True, **extra):
    n = {"name": name, "layer": layer, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def image(color, raycast=False, sprite=None):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    return i


def text(value, size, color=WHITE, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "bold": True, "alignment": align,
            "raycastTarget": False}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def button(name, pos, size, label, label_size, anchor=(0.5, 0.5), color=PANEL, label_color=NAVY, path=""):
    return node(name, [
        rect(anchor, pos, size),
        image(color, True),
        {"type": "Button", "transition": "None"},
        {"type": "Animator", "controller": "UI/ButtonAnimator.json"},
        {"type": "AnimationButton", "_disabledMask": ref(path + name + "/DisabledMask")},
    ], [
        node("Label", [rect(size=(0, 0), stretch=FULL), text(label, label_size, label_color)]),
        node("DisabledMask", [rect(size=(0, 0), stretch=FULL), image("#0b132b80")], active=False),
    ])


def item():
    bars = [("Top", (0, 1), (0, 1), (1, 1), (0, 8)), ("Bottom", (0, 0), (0, 0), (1, 0), (0, 8)),
            ("Left", (0, 0.5), (0, 0), (0, 1), (8, 0)), ("Right", (1, 0.5), (1, 0), (1, 1), (8, 0))]
    frame = [node(n, [{"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": list(s),
                       "anchorMin": list(a0), "anchorMax": list(a1), "pivot": list(p)}, image(GOLD)])
             for n, p, a0, a1, s in bars]
    return node("SkinViewItem", [
        rect(size=(220, 220)),
        image("#dbe7f0", True),
        {"type": "Button", "transition": "None"},
        {"type": "Animator", "controller": "UI/ButtonAnimator.json"},
        {"type": "SkinViewItem",
         "_buttonBg": ref("", "Image"),
         "_costCounter": ref("Cost", "CounterText"),
         "_iconImage": ref("Icon", "Image"),
         "_selectFrame": ref("SelectFrame"),
         "_newIcon": ref("NewIcon"),
         "_hint": ref("Hint"),
         "_hintText": ref("Hint/Label", "Text"),
         "_disabledMask": ref("DisabledMask")},
    ], [
        # The car in use: a gold glow under its icon (drawn in full colour), a frame and a badge.
        node("SelectFrame", [rect(size=(0, 0), stretch=FULL), image("#ffd23f59")], frame + [
            node("Badge", [rect(anchor=(0.5, 0), pos=(0, 8), size=(150, 44), pivot=(0.5, 0)), image(GOLD)], [
                node("Label", [rect(size=(0, 0), stretch=FULL), text("IN USE", 26, NAVY)]),
            ]),
        ], active=False),
        # The icon takes its picture's own pixel size (the icons are drawn at 200 x 140).
        node("Icon", [rect(pos=(0, 24), size=(200, 140)), image(WHITE)]),
        node("Cost", [rect(anchor=(0.5, 0), pos=(0, 8), size=(200, 48), pivot=(0.5, 0)), image(NAVY_SOFT),
                      {"type": "CounterText", "_countText": ref("Cost/Amount", "Text")}], [
            node("Coin", [rect(anchor=(0, 0.5), pos=(28, 0), size=(36, 36)), image(WHITE, sprite="UI/Images/Coin.png")]),
            node("Amount", [rect(pos=(22, 0), size=(-60, 0), stretch=FULL), text("0", 30, WHITE, 4)]),
        ], active=False),
        # Locked skins without a price say how they are won (the text is set per skin).
        node("Hint", [rect(anchor=(0.5, 0), pos=(0, 6), size=(204, 62), pivot=(0.5, 0)), image(NAVY_SOFT)], [
            node("Label", [rect(size=(0, 0), stretch=FULL), text("Clear stages\nto win", 22, WHITE)]),
        ], active=False),
        node("DisabledMask", [rect(size=(0, 0), stretch=FULL), image("#0b132b66")], active=False),
        node("NewIcon", [rect(anchor=(1, 1), pos=(-10, -10), size=(44, 44)), image(RED, sprite="UI/Images/Disc.png")], [
            node("Mark", [rect(size=(44, 44)), text("!", 30)]),
        ], active=False),
    ])


def page():
    return node("SkinViewPage", [rect(size=(750, 760)), {"type": "SkinViewPage", "_itemTemplate": "UI/SkinDialog/SkinViewItem.json"}])


def dot():
    return node("PageDot", [rect(size=(30, 30)), image(WHITE, sprite="UI/Images/Disc.png")])


TEAL = "#2a9d8f"


def question(P):
    """Over the grid, before coins are spent: the car, "Buy Bluebird for 400?", BUY and NO (or, for a
    player short of coins, how many are missing and OK)."""
    Q = P + "Question/"
    card = node("Card", [rect(pos=(0, 40), size=(620, 560)), image(PANEL, True)], [
        node("Picture", [rect(pos=(0, 110), size=(300, 210)), image(WHITE)]),
        node("Words", [rect(pos=(0, -50), size=(580, 120)), text("Buy Bluebird for 400?", 44, NAVY)]),
        button("BuyButton", (-145, -190), (250, 110), "BUY", 46, color=TEAL, label_color=WHITE, path=Q + "Card/"),
        button("NoButton", (145, -190), (250, 110), "NO", 46, color=RED, label_color=WHITE, path=Q + "Card/"),
    ])
    return node("Question", [
        rect(size=(0, 0), stretch=FULL), image(SHADE, True),
        {"type": "PurchaseQuestion", "_picture": ref(Q + "Card/Picture", "Image"),
         "_question": ref(Q + "Card/Words", "Text"), "_yesButton": ref(Q + "Card/BuyButton", "AnimationButton"),
         "_noButton": ref(Q + "Card/NoButton", "AnimationButton")}], [card], active=False)


def scene():
    model_stage = node("ModelStage", [], [
        node("ModelParent", [], layer="RenderTexture"),
        node("ModelCamera", [{"type": "Camera", "orthographic": True, "orthographicSize": 0.95, "depth": -5,
                              "backgroundColor": MODEL_BG, "cullingMask": ["RenderTexture"]}],
             layer="RenderTexture", position=[0, 0.3, -10]),
    ], layer="RenderTexture", position=[2000, 2000, 0])
    P = "DialogCanvas/Dialog/Panel/"
    panel = node("Panel", [rect(pos=(0, -10), size=(740, 1220)), image(PANEL, True)], [
        node("Title", [rect(anchor=(0.5, 1), pos=(0, -60), size=(400, 70)), text("SKINS", 52, NAVY)]),
        node("CoinCounter", [rect(anchor=(0, 1), pos=(140, -60), size=(220, 76)), image(NAVY_SOFT),
                             {"type": "CounterText", "_countText": ref(P + "CoinCounter/Amount", "Text")}], [
            node("Icon", [rect(anchor=(0, 0.5), pos=(38, 0), size=(54, 54)), image(WHITE, sprite="UI/Images/Coin.png")]),
            node("Amount", [rect(pos=(26, 0), size=(-90, 0), stretch=FULL), text("0", 38, WHITE, 5)]),
        ]),
        button("CloseButton", (-60, -60), (90, 90), "X", 48, anchor=(1, 1), color=RED, label_color=WHITE, path=P),
        node("Model", [rect(anchor=(0.5, 1), pos=(0, -290), size=(460, 250)),
                       {"type": "RawImage", "raycastTarget": False}]),
        node("SkinView", [
            rect(pos=(0, -170), size=(750, 760)),
            image("#ffffff00", True),
            {"type": "RectMask2D"},
            {"type": "ScrollRect", "content": ref(P + "SkinView/Content", "RectTransform"), "horizontal": True,
             "vertical": False, "movementType": "Elastic", "inertia": True},
            {"type": "SkinView", "_itemTemplate": "UI/SkinDialog/SkinViewPage.json", "_isHorizontal": True,
             "_showItemCount": 3, "_showItemOffset": 0, "_basePosition": [375, -380], "_space": [750, 0],
             "_fixScrollDuration": 0.3, "_skinIconAtlas": "SkinIcons/",
             "_pageIcons": ref(P + "PageIcons", "PageIcons"),
             "_prevPageButton": ref(P + "PrevPage", "AnimationButton"),
             "_nextPageButton": ref(P + "NextPage", "AnimationButton"),
             "_purchaseQuestion": ref(P + "Question", "PurchaseQuestion")},
        ], [node("Content", [{"type": "RectTransform"}])]),
        # The page arrows sit below the grid on either side of the page dots, clear of every tile.
        button("PrevPage", (-250, 40), (110, 64), "<", 52, anchor=(0.5, 0), color=NAVY, label_color=WHITE, path=P),
        button("NextPage", (250, 40), (110, 64), ">", 52, anchor=(0.5, 0), color=NAVY, label_color=WHITE, path=P),
        # A dark pill behind the dots, so the current page's white dot stands out.
        node("DotsBack", [rect(anchor=(0.5, 0), pos=(0, 40), size=(300, 52)), image(NAVY_SOFT)]),
        node("PageIcons", [rect(anchor=(0.5, 0), pos=(0, 40), size=(280, 40)),
                           {"type": "ObjectPool", "_baseObject": "UI/SkinDialog/PageDot.json"},
                           {"type": "PageIcons", "_iconPool": ref(P + "PageIcons", "ObjectPool")}]),
        question(P),
    ])
    dialog = node("Dialog", [
        rect(size=(0, 0), stretch=FULL),
        {"type": "SafeArea"},
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "UI/DialogAnimator.json", "unscaledTime": True},
        {"type": "SkinDialog",
         "_dialogAnimationMachine": ref("DialogCanvas/Dialog", "Animator"),
         "_closeButton": ref(P + "CloseButton", "AnimationButton"),
         "_modelParent": ref("ModelStage/ModelParent"),
         "_skinView": ref(P + "SkinView", "SkinView"),
         "_coinCounter": ref(P + "CoinCounter", "CounterText"),
         "_modelCamera": ref("ModelStage/ModelCamera", "Camera"),
         "_modelImage": ref(P + "Model", "RawImage"),
         "_modelTextureSize": [460, 250]},
    ], [
        node("Shade", [rect(size=(0, 0), stretch=FULL), image(SHADE, True)]),
        panel,
    ])
    canvas = node("DialogCanvas", [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 20},
                                   {"type": "CanvasScaler", "referenceResolution": [750, 1334], "matchWidthOrHeight": 1},
                                   {"type": "CanvasFitter", "canvasScaler": ref("DialogCanvas", "CanvasScaler")}],
                  [dialog])
    return {"objects": [model_stage, canvas]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    write(os.path.join(assets, "scenes", "SkinDialog.json"), scene())
    write(os.path.join(assets, "UI", "SkinDialog", "SkinViewPage.json"), page())
    write(os.path.join(assets, "UI", "SkinDialog", "SkinViewItem.json"), item())
    write(os.path.join(assets, "UI", "SkinDialog", "PageDot.json"), dot())


if __name__ == "__main__":
    main()
