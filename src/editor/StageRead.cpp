// Reading a stage file as a stage document: the generator's objects become pieces again, anything else
// is kept as a foreign piece.
#include "editor/StageDocument.h"
#include "editor/StageFormat.h"

#include <algorithm>
#include <cmath>

namespace Project::Editor {

using Json = nlohmann::json;
using Engine::Vector2;
using Detail::kDepth;
using Detail::Look;

namespace {

// The first component of that type, or null when there is none or the object has another shape.
// The pointer leads into `o`, so it is valid only as long as `o` is.
const Json* Component(const Json& o, const char* type) {
    if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) return nullptr;
    for (const auto& c : o["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

const Json* Child(const Json& o, const char* name) {
    if (!o.is_object() || !o.contains("children") || !o["children"].is_array()) return nullptr;
    for (const auto& c : o["children"])
        if (c.is_object() && c.value("name", "") == name) return &c;
    return nullptr;
}

// Writes x and y only once both are known to be numbers, so a caller's defaults survive a missing
// or malformed entry. Wind relies on this below.
bool Vec(const Json& j, const char* key, double& x, double& y) {
    if (!j.is_object() || !j.contains(key)) return false;
    const Json& v = j[key];
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
    x = v[0].get<double>(), y = v[1].get<double>();
    return true;
}

// A missing position counts as the origin and succeeds; a malformed one fails and leaves 0, 0.
bool Position(const Json& o, double& x, double& y) {
    x = y = 0;
    if (!o.contains("position")) return true;
    return Vec(o, "position", x, y);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Lets the reader drop an object it rebuilds from the theme only when there is nothing else on it
// to lose.
bool HasOnly(const Json& o, std::initializer_list<const char*> keys) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }) == keys.end()) return false;
    return true;
}

// Compares the sky layer's top colour with each theme's; a sky that matches none gives Meadow.
Theme ThemeOfSky(const Json& backdrop) {
    const Json* sky = Child(backdrop, "Sky");
    const Json* layer = sky ? Component(*sky, "ParallaxLayer") : nullptr;
    const std::string top = layer ? layer->value("topColor", "") : "";
    for (Theme t : {Theme::Meadow, Theme::Canyon, Theme::City})
        if (top == Look(t).skyTop) return t;
    return Theme::Meadow;
}

// One of the generator's pieces read back from `o` (and, for pieces of two objects, `next`, which is
// then taken too: `tookNext`); nullopt for an object the editor does not know.
std::optional<Piece> Recognise(const Json& o, const Json* next, bool& tookNext) {
    // The tests below run from the most telling mark to the least: templates, then names and
    // special components, and plain ground last, since its parts also occur in other pieces.
    // Returning nullopt makes the caller keep the object whole as a foreign piece.
    tookNext = false;
    if (!o.is_object()) return std::nullopt;
    const std::string name = o.value("name", "");
    double px = 0, py = 0;
    if (!Position(o, px, py)) return std::nullopt;
    Piece p;
    // A floor has the same components as plain ground, so one that is not taken along with its
    // lava, saw or belt would be read as a piece of its own.
    auto isFloor = [](const Json* n, const char* prefix) {
        return n && n->is_object() && StartsWith(n->value("name", ""), prefix) && Component(*n, "BoxCollider2D") &&
               Component(*n, "GroundArt");
    };
    if (o.contains("template") && o["template"].is_string() && o["template"] != "Stages/Parts/Coin.json") {
        const std::string t = o["template"].get<std::string>();
        // The gimmick templates, with the overrides the editor writes for them and nothing else.
        auto fields = [&](const char* component) -> const Json* {
            if (!o.contains("overrides") || !o["overrides"].is_array()) return nullptr;
            for (const auto& ov : o["overrides"])
                if (ov.is_object() && ov.value("component", "") == component && ov.contains("fields") && ov["fields"].is_object())
                    return &ov["fields"];
            return nullptr;
        };
        p.x = px, p.y = py;
        // A Piece has no room for these, so an object carrying them stays foreign and keeps them.
        if (o.contains("children") || o.contains("components") || o.contains("rotation") || o.contains("scale")) return std::nullopt;
        if (t == "Stages/Parts/BouncePad.json" && !o.contains("overrides")) {
            p.kind = PieceKind::BouncePad;
            return p;
        }
        if (t == "Stages/Parts/MovingPlatform.json") {
            p.kind = PieceKind::MovingPlatform;
            p.h = 3;
            double tx = 0, ty = 3;
            // Only a purely vertical travel fits in h. A sideways one, or a second field beside
            // it, makes the platform foreign; with no overrides at all the travel is 3.
            if (const Json* f = fields("GimmickMovingPlatform"); f && f->size() == 1 && Vec(*f, "travel", tx, ty) && tx == 0) p.h = ty;
            else if (o.contains("overrides")) return std::nullopt;
            return p;
        }
        if (t == "Stages/Parts/CrumbleBridge.json") {
            p.kind = PieceKind::CrumbleBridge;
            return p;
        }
        if (t == "Stages/Parts/Wind.json") {
            p.kind = PieceKind::Wind;
            // These stand when the object overrides neither the size nor the angle.
            p.w = 3, p.h = 6, p.angle = 90;
            if (const Json* f = fields("BoxCollider2D")) Vec(*f, "size", p.w, p.h);
            if (const Json* f = fields("GimmickWind"); f && f->contains("angle") && (*f)["angle"].is_number()) p.angle = (*f)["angle"].get<double>();
            return p;
        }
        return std::nullopt;
    }
    // Coins were left out of the branch above and are read here; a template that is not a string
    // ends up here too and stays foreign.
    if (o.contains("template")) {
        if (o["template"] != "Stages/Parts/Coin.json") return std::nullopt;
        p.kind = PieceKind::Coin;
        p.x = px, p.y = py;
        if (o.contains("overrides") && o["overrides"].is_array())
            for (const auto& ov : o["overrides"])
                if (ov.is_object() && ov.value("component", "") == "Coin" && ov.contains("fields") && ov["fields"].is_object() &&
                    ov["fields"].contains("_value") && ov["fields"]["_value"].is_number())
                    p.value = ov["fields"]["_value"].get<double>();
        return p;
    }
    if (name == "Start" && !o.contains("components")) {
        p.kind = PieceKind::Start, p.x = px, p.y = py;
        return p;
    }
    if (name == "Goal" && Component(o, "Animator")) {
        p.kind = PieceKind::Goal, p.x = px, p.y = py;
        return p;
    }
    if (const Json* area = Component(o, "SlowArea")) {
        const Json* box = Component(o, "BoxCollider2D");
        // Without a readable size there is nothing to stretch or draw, so the object stays
        // foreign. x and y are the area's centre.
        if (!box || !Vec(*box, "size", p.w, p.h)) return std::nullopt;
        p.kind = PieceKind::SlowArea, p.x = px, p.y = py;
        if (area->contains("solutionStroke") && (*area)["solutionStroke"].is_array())
            for (const auto& pt : (*area)["solutionStroke"])
                if (pt.is_array() && pt.size() >= 2 && pt[0].is_number() && pt[1].is_number())
                    p.stroke.emplace_back(pt[0].get<float>(), pt[1].get<float>());
        return p;
    }
    if (const Json* ep = Component(o, "EventPoint")) {
        // Event points of other types stay foreign.
        if (ep->value("_eventType", "") != "Respawn") return std::nullopt;
        p.kind = PieceKind::Respawn, p.x = px, p.y = py - 0.05;
        return p;
    }
    if (Component(o, "GimmickLava")) {
        const Json* box = Component(o, "BoxCollider2D");
        if (!box || !Vec(*box, "size", p.w, p.h)) return std::nullopt;
        p.kind = PieceKind::Lava;
        // The object sits at the centre of its box, while the piece keeps its left edge and a
        // height 0.6 above the lava's surface. An object at (10, -1) with a box of 4 by 0.8 gives
        // x = 8 and y = 0.
        p.x = px - p.w / 2;
        p.y = py + p.h / 2 + 0.6;
        tookNext = isFloor(next, "PitFloor");
        return p;
    }
    if (const Json* belt = Component(o, "GimmickBeltConveyor")) {
        const Json* start = Child(o, "Start");
        const Json* end = Child(o, "End");
        double sx = 0, sy = 0, ex = 0, ey = 0;
        if (!start || !end || !Position(*start, sx, sy) || !Position(*end, ex, ey)) return std::nullopt;
        p.kind = PieceKind::Belt;
        p.x = px;
        p.y = py + 0.15;
        // The width is the distance between the two ends and the direction goes into the speed's
        // sign: Start at 5, End at 0 and a moveSpeed of 2 give width 5 and speed -2.
        p.w = std::fabs(ex - sx);
        const double speed = belt->value("moveSpeed", 2.0);
        p.speed = ex >= sx ? speed : -speed;
        tookNext = isFloor(next, "BeltBed");
        return p;
    }
    if (Component(o, "CircularSaw")) {
        const Json* cutter = Child(o, "SawCutter");
        const Json* circle = cutter ? Component(*cutter, "CircleCollider2D") : nullptr;
        if (!circle || !(*circle).contains("radius") || !(*circle)["radius"].is_number()) return std::nullopt;
        p.h = (*circle)["radius"].get<double>();
        const Json* destroyer = Child(o, "DestroyerTrigger");
        double dw = 0, dh = 0;
        const Json* dbox = destroyer ? Component(*destroyer, "BoxCollider2D") : nullptr;
        // A ring on the cutter together with a sized trigger box marks the saw in a pit, whose
        // width is the trigger's. Other saws are told apart by their arm.
        if (Child(*cutter, "Ring") && dbox && Vec(*dbox, "size", dw, dh)) {
            p.kind = PieceKind::Saw;
            p.w = dw;
            p.x = px - dw / 2;
            p.y = py + 0.2;
            tookNext = isFloor(next, "PitFloor");
            return p;
        }
        const Json* arm = Child(o, "Arm");
        double ax = 0, ay = 0;
        if (arm) Position(*arm, ax, ay);
        // An arm reaching down from the blade means the saw stands on it. An arm reaching up, or
        // no arm, gives a hanging saw.
        p.kind = ay < 0 ? PieceKind::StandingSaw : PieceKind::HangingSaw;
        p.x = px, p.y = py;
        return p;
    }
    if (const Json* poly = Component(o, "PolygonCollider2D")) {
        if (!Component(o, "GroundArt") || !poly->contains("points") || !(*poly)["points"].is_array() || (*poly)["points"].size() != 4)
            return std::nullopt;
        const Json& pts = (*poly)["points"];
        double lx = 0, rise = 0;
        if (!pts[1].is_array() || pts[1].size() < 2 || !pts[1][0].is_number() || !pts[1][1].is_number()) return std::nullopt;
        // The second point, relative to the object, is the slope's far upper corner: (6, 2) means
        // 6 wide and 2 high, and a negative second number a slope that falls.
        lx = pts[1][0].get<double>(), rise = pts[1][1].get<double>();
        p.kind = PieceKind::Slope, p.x = px, p.y = py, p.w = lx, p.h = rise;
        // The power area right after a slope becomes the slope's `power` flag, and taking it here
        // keeps it from turning into a foreign piece.
        if (next && next->is_object() && next->value("tag", "") == "PowerArea" && StartsWith(next->value("name", ""), "PowerArea")) {
            p.power = true;
            tookNext = true;
        }
        return p;
    }
    if (Child(o, "Face") && Child(o, "Ground") && Component(o, "BoxCollider2D")) {
        const Json* face = Child(o, "Face");
        const Json* art = Component(*face, "GroundArt");
        if (!art || !Vec(*art, "size", p.w, p.h)) return std::nullopt;
        p.kind = PieceKind::Wall;
        p.x = px - p.w / 2;
        // The object is the centre of a block reaching from kDepth below the ground to the wall's
        // top, while the face's height counts from the ground up. For a wall 4 high with its
        // centre at -18, y is -18 + 18 = 0.
        p.y = py - (p.h - kDepth) / 2;
        return p;
    }
    if (const Json* art = Component(o, "GroundArt"); art && Component(o, "BoxCollider2D") && !o.contains("children")) {
        if (!Vec(*art, "size", p.w, p.h)) return std::nullopt;
        // Ground and pit share their components and differ in the width of the art's edge; when
        // none is given, 0.28 counts and the piece is ground.
        const bool wallArt = art->value("edgeWidth", 0.28) < 0.2;
        p.kind = wallArt ? PieceKind::Pit : PieceKind::Ground;
        p.x = px - p.w / 2;
        // y is the top surface, not the centre: a block 40 high centred at -20 has its top at 0.
        p.y = py + p.h / 2;
        return p;
    }
    return std::nullopt;
}

}  // namespace

// Fails, with `error` filled in, only when the root is not an object or has no StageManager.
// Children it does not know are no failure: they are kept, and the pieces stay in the file's
// order.
std::optional<StageDocument> StageDocument::FromJson(const Json& stage, std::string& error) {
    if (!stage.is_object()) {
        error = "the stage file does not hold an object";
        return std::nullopt;
    }
    const Json* manager = Component(stage, "StageManager");
    if (!manager) {
        error = "the stage has no StageManager at its root";
        return std::nullopt;
    }
    StageDocument d;
    d.name = stage.value("name", "MyStage");
    if (manager->contains("failHeight") && (*manager)["failHeight"].is_number()) d.failHeight = (*manager)["failHeight"].get<double>();
    // Done before the check for children, so a stage without any gives an empty document and not
    // whatever pieces a new one starts with.
    d.pieces.clear();
    if (!stage.contains("children") || !stage["children"].is_array()) return d;
    const Json& kids = stage["children"];
    for (size_t i = 0; i < kids.size(); ++i) {
        const Json& o = kids[i];
        if (o.is_object() && o.value("name", "") == "Backdrop" && HasOnly(o, {"name", "children"})) {
            // The backdrop does not become a piece; the document keeps just its theme. One with
            // further keys goes on to Recognise instead.
            d.theme = ThemeOfSky(o);
            continue;
        }
        bool tookNext = false;
        const Json* next = i + 1 < kids.size() ? &kids[i + 1] : nullptr;
        if (auto p = Recognise(o, next, tookNext)) {
            d.pieces.push_back(*p);
            // Skips the second object of a pair, which the piece just added already stands for.
            if (tookNext) ++i;
            continue;
        }
        Piece foreign;
        foreign.kind = PieceKind::Foreign;
        // The whole object is kept as it was read; x and y are taken out beside it, and are 0, 0
        // when its position cannot be read.
        foreign.raw = o;
        Position(o, foreign.x, foreign.y);
        d.pieces.push_back(std::move(foreign));
    }
    return d;
}

}  // namespace Project::Editor
