#include "editor/StageDocument.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Project::Editor {

using Json = nlohmann::json;
using Engine::Vector2;

namespace {

constexpr double kDepth = 40.0;  // how far solid ground reaches below its top
constexpr double kPi = 3.14159265358979323846;

// The generator's flat palette.
namespace Palette {
constexpr const char* beltFrame = "#4a4e69";
constexpr const char* beltRoller = "#9a8c98";
constexpr const char* saw = "#ced4da";
constexpr const char* sawBlade = "#8d99ae";
constexpr const char* sawHub = "#343a40";
constexpr const char* destroyer = "#22223b";
constexpr const char* slow = "#4cc9f0";
constexpr const char* power = "#06d6a0";
constexpr const char* respawn = "#8d99ae";
constexpr const char* goal = "#ef476f";
constexpr const char* goalPole = "#22223b";
}  // namespace Palette

struct Layer {
    const char* kind;
    double depth;
    Json fields;
};

struct ThemeLook {
    const char *skyTop, *skyBottom, *horizon;
    std::vector<Layer> layers;
    const char *groundTop, *groundBottom, *edge;
    bool tufts;
    const char *wallTop, *wallBottom, *wallEdge;
};

const ThemeLook& Look(Theme theme) {
    static const ThemeLook meadow{
        "#3a86ff", "#bde0fe", "#ffffffb3",
        {{"Clouds", 140.0, {{"baseHeight", 16.0}, {"height", 40.0}, {"detail", 26.0}, {"topColor", "#ffffff"}, {"bottomColor", "#e3f2fd"}, {"accentColor", "#a9cce366"}}},
         {"Hills", 80.0, {{"baseHeight", -8.0}, {"height", 24.0}, {"detail", 70.0}, {"topColor", "#9bc995"}, {"bottomColor", "#5e8c61"}, {"accentColor", "#ffffff40"}}},
         {"Hills", 32.0, {{"baseHeight", -4.0}, {"height", 12.0}, {"detail", 34.0}, {"topColor", "#74a57f"}, {"bottomColor", "#3c6e47"}, {"accentColor", "#ffffff38"}}}},
        "#9c6b43", "#3b2416", "#7cb518", true, "#8d99ae", "#3d4451", "#c0c7d1"};
    static const ThemeLook canyon{
        "#6d3b8e", "#ffb17a", "#ffe8a3cc",
        {{"Clouds", 140.0, {{"baseHeight", 16.0}, {"height", 40.0}, {"detail", 30.0}, {"topColor", "#ffd6c2"}, {"bottomColor", "#f4a582"}, {"accentColor", "#b5657e55"}}},
         {"Mesas", 80.0, {{"baseHeight", -8.0}, {"height", 24.0}, {"detail", 60.0}, {"topColor", "#c76b4a"}, {"bottomColor", "#8a3f2b"}, {"accentColor", "#ffd6a555"}}},
         {"Mesas", 32.0, {{"baseHeight", -4.0}, {"height", 12.0}, {"detail", 30.0}, {"topColor", "#a0452b"}, {"bottomColor", "#5e2416"}, {"accentColor", "#ffc9a044"}}}},
        "#c2703d", "#4a1f0e", "#e9c46a", false, "#9c6644", "#4a2a17", "#ddb892"};
    static const ThemeLook city{
        "#070b1f", "#3a3f7a", "#ff8fab88",
        {{"Clouds", 140.0, {{"baseHeight", 20.0}, {"height", 36.0}, {"detail", 34.0}, {"topColor", "#4a4e8a"}, {"bottomColor", "#2b2d5c"}, {"accentColor", "#1b1d4166"}}},
         {"City", 80.0, {{"baseHeight", -8.0}, {"height", 24.0}, {"detail", 9.0}, {"topColor", "#2a2f63"}, {"bottomColor", "#1b1f45"}, {"accentColor", "#ffd16688"}}},
         {"City", 32.0, {{"baseHeight", -4.0}, {"height", 13.0}, {"detail", 5.0}, {"topColor", "#161a3d"}, {"bottomColor", "#0d1029"}, {"accentColor", "#ffe29acc"}}}},
        "#5a5f7d", "#1d1f33", "#52b788", true, "#6c6f93", "#2b2d45", "#b8bedd"};
    switch (theme) {
        case Theme::Meadow: return meadow;
        case Theme::Canyon: return canyon;
        case Theme::City: return city;
    }
    return meadow;
}

// Rounds to `places` decimals (the generator's round()).
double R(double v, int places) {
    const double f = std::pow(10.0, places);
    return std::round(v * f) / f;
}

Json P3(double x, double y) { return Json::array({x, y, 0}); }
Json V2(double x, double y) { return Json::array({x, y}); }

Json GroundArt(double w, double h, const ThemeLook& look, int seed, bool wall, const Json* points = nullptr) {
    Json c = {{"type", "GroundArt"},
              {"topColor", wall ? look.wallTop : look.groundTop},
              {"bottomColor", wall ? look.wallBottom : look.groundBottom},
              {"edgeColor", wall ? look.wallEdge : look.edge},
              {"tufts", look.tufts && !wall},
              {"edgeWidth", wall ? 0.16 : 0.28},
              {"seed", seed},
              {"sortingOrder", 0}};
    if (points) c["points"] = *points;
    else c["size"] = V2(w, h);
    return c;
}

Json Solid(const std::string& name, double x, double y, double w, double h, Json art) {
    return {{"name", name},
            {"layer", "Default"},
            {"position", P3(x, y)},
            {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", V2(w, h)}, {"friction", 0.8}}, std::move(art)})}};
}

Json StandingWall(const std::string& name, double x0, double groundY, double w, double h, const ThemeLook& look, int seed) {
    const double depth = h + kDepth;
    Json face = GroundArt(w, h, look, seed, true);
    face["sortingOrder"] = 1;
    return {{"name", name},
            {"layer", "Default"},
            {"position", P3(x0 + w / 2, groundY + (h - kDepth) / 2)},
            {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", V2(w, depth)}, {"friction", 0.8}}})},
            {"children", Json::array({{{"name", "Face"}, {"position", P3(0, depth / 2 - h / 2)}, {"components", Json::array({face})}},
                                      {{"name", "Ground"}, {"position", P3(0, -h / 2)},
                                       {"components", Json::array({GroundArt(w, kDepth, look, seed + 1000, false)})}}})}};
}

Json SawTeeth(double radius, int teeth = 14) {
    Json pts = Json::array();
    for (int k = 0; k < teeth; ++k) {
        const double a0 = 2 * kPi * k / teeth;
        const double a1 = a0 + 2 * kPi / teeth * 0.55;
        const double a2 = a0 + 2 * kPi / teeth;
        pts.push_back(V2(R(radius * 0.8 * std::cos(a0), 4), R(radius * 0.8 * std::sin(a0), 4)));
        pts.push_back(V2(R(radius * std::cos(a1), 4), R(radius * std::sin(a1), 4)));
        pts.push_back(V2(R(radius * 0.86 * std::cos(a2 - 0.02), 4), R(radius * 0.86 * std::sin(a2 - 0.02), 4)));
    }
    return pts;
}

Json Box(const std::string& name, double x, double y, double w, double h, const char* color, const char* layer = "Default",
         int order = 0, double corner = 0.08, bool collider = true) {
    Json comps = Json::array();
    if (collider) comps.push_back({{"type", "BoxCollider2D"}, {"size", V2(w, h)}, {"friction", 0.8}});
    comps.push_back({{"type", "ShapeRenderer"}, {"shape", "RoundedBox"}, {"size", V2(w, h)},
                     {"cornerRadius", std::min({corner, w / 2, h / 2})}, {"color", color}, {"sortingOrder", order}});
    return {{"name", name}, {"layer", layer}, {"position", P3(x, y)}, {"components", comps}};
}

Json Circle(const std::string& name, double radius, const char* color, int order, double x = 0, double y = 0) {
    Json o = {{"name", name},
              {"components", Json::array({{{"type", "ShapeRenderer"}, {"shape", "Circle"}, {"radius", radius}, {"color", color},
                                           {"sortingOrder", order}}})}};
    if (x != 0 || y != 0) o["position"] = P3(x, y);
    return o;
}

Json SawObject(const std::string& name, double cx, double cy, double radius, Json extraChildren, bool ring) {
    Json cutterChildren = Json::array({Circle("Blade", radius * 0.72, Palette::sawBlade, 5)});
    if (ring) cutterChildren.push_back(Circle("Ring", radius * 0.5, Palette::saw, 6));
    cutterChildren.push_back(Circle("Hub", radius * 0.3, Palette::sawHub, 7));
    if (ring) {
        const double holes[3][2] = {{1, 0}, {-0.5, 0.866}, {-0.5, -0.866}};
        for (int k = 0; k < 3; ++k)
            cutterChildren.push_back(Circle("Hole" + std::to_string(k), radius * 0.09, Palette::sawHub, 7,
                                            R(radius * 0.5 * holes[k][0], 4), R(radius * 0.5 * holes[k][1], 4)));
    }
    Json cutter = {{"name", "SawCutter"},
                   {"layer", "Gimmicks"},
                   {"components",
                    Json::array({{{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}, {"gravityScale", 0}, {"mass", 20}},
                                 {{"type", "CircleCollider2D"}, {"radius", radius}, {"friction", 1.0}},
                                 {{"type", "HingeJoint2D"}, {"useMotor", true}, {"motor", {{"motorSpeed", 240}, {"maxMotorTorque", 100000}}}},
                                 {{"type", "ShapeRenderer"}, {"shape", "Polygon"}, {"points", SawTeeth(radius)}, {"color", Palette::saw},
                                  {"sortingOrder", 4}}})},
                   {"children", cutterChildren}};
    Json children = Json::array({cutter});
    for (auto& c : extraChildren) children.push_back(c);
    return {{"name", name},
            {"position", P3(cx, cy)},
            {"components", Json::array({{{"type", "CircularSaw"},
                                         {"motorSpeed", 240},
                                         {"joints", Json::array({{{"ref", name + "/SawCutter"}, {"component", "HingeJoint2D"}}})},
                                         {"colliders", Json::array({{{"ref", name + "/SawCutter"}, {"component", "CircleCollider2D"}}})},
                                         {"effect", {{"ref", name + "/Shred"}}}}})},
            {"children", children}};
}

Json Trigger(const std::string& name, double w, double h, double y = 0) {
    Json o = {{"name", name},
              {"layer", "Gimmicks"},
              {"components", Json::array({{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(w, h)}}})}};
    if (y != 0) o["position"] = P3(0, y);
    return o;
}

Json Backdrop(const ThemeLook& look, double x0, double x1) {
    constexpr double cameraDistance = 28.5, viewHalfWidth = 10.0, viewHalfHeight = 22.0, cameraLead = 7.5;
    auto reach = [&](double depth) { return viewHalfWidth * (cameraDistance + depth) / cameraDistance + 10.0; };
    auto span = [&](double depth, double& cx, double& w) {
        const double lo = x0 + cameraLead - reach(depth), hi = x1 + cameraLead + reach(depth);
        cx = (lo + hi) / 2, w = hi - lo;
    };
    Json layers = Json::array();
    const double skyDepth = 220.0;
    double cx = 0, w = 0;
    span(skyDepth, cx, w);
    const double skyHalf = viewHalfHeight * (cameraDistance + skyDepth) / cameraDistance + 20.0;
    layers.push_back({{"name", "Sky"},
                      {"layer", "Background"},
                      {"position", Json::array({cx, 0, skyDepth})},
                      {"components", Json::array({{{"type", "ParallaxLayer"}, {"kind", "Sky"}, {"width", w}, {"baseHeight", -skyHalf},
                                                   {"height", 2 * skyHalf}, {"topColor", look.skyTop}, {"bottomColor", look.skyBottom},
                                                   {"accentColor", look.horizon}, {"sortingOrder", -100}}})}});
    for (size_t i = 0; i < look.layers.size(); ++i) {
        const Layer& l = look.layers[i];
        span(l.depth, cx, w);
        Json comp = {{"type", "ParallaxLayer"}, {"kind", l.kind}, {"width", w}, {"seed", 11 + static_cast<int>(i)},
                     {"sortingOrder", -99 + static_cast<int>(i)}};
        comp.update(l.fields);
        layers.push_back({{"name", std::string(l.kind) + std::to_string(i)},
                          {"layer", "Background"},
                          {"position", Json::array({cx, 0, l.depth})},
                          {"components", Json::array({comp})}});
    }
    return {{"name", "Backdrop"}, {"children", layers}};
}

// Names the generator's way: Ground01, Ground02, ...
struct Names {
    std::map<std::string, int> counts;
    std::string operator()(const std::string& base) {
        const int n = ++counts[base];
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%02d", base.c_str(), n);
        return buf;
    }
};

// ---------------------------------------------------------------- reading helpers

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

bool Vec(const Json& j, const char* key, double& x, double& y) {
    if (!j.is_object() || !j.contains(key)) return false;
    const Json& v = j[key];
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
    x = v[0].get<double>(), y = v[1].get<double>();
    return true;
}

bool Position(const Json& o, double& x, double& y) {
    x = y = 0;
    if (!o.contains("position")) return true;
    return Vec(o, "position", x, y);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool HasOnly(const Json& o, std::initializer_list<const char*> keys) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }) == keys.end()) return false;
    return true;
}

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
    tookNext = false;
    if (!o.is_object()) return std::nullopt;
    const std::string name = o.value("name", "");
    double px = 0, py = 0;
    if (!Position(o, px, py)) return std::nullopt;
    Piece p;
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
        if (o.contains("children") || o.contains("components") || o.contains("rotation") || o.contains("scale")) return std::nullopt;
        if (t == "Stages/Parts/BouncePad.json" && !o.contains("overrides")) {
            p.kind = PieceKind::BouncePad;
            return p;
        }
        if (t == "Stages/Parts/MovingPlatform.json") {
            p.kind = PieceKind::MovingPlatform;
            p.h = 3;
            double tx = 0, ty = 3;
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
            p.w = 3, p.h = 6, p.angle = 90;
            if (const Json* f = fields("BoxCollider2D")) Vec(*f, "size", p.w, p.h);
            if (const Json* f = fields("GimmickWind"); f && f->contains("angle") && (*f)["angle"].is_number()) p.angle = (*f)["angle"].get<double>();
            return p;
        }
        return std::nullopt;
    }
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
        if (!box || !Vec(*box, "size", p.w, p.h)) return std::nullopt;
        p.kind = PieceKind::SlowArea, p.x = px, p.y = py;
        if (area->contains("solutionStroke") && (*area)["solutionStroke"].is_array())
            for (const auto& pt : (*area)["solutionStroke"])
                if (pt.is_array() && pt.size() >= 2 && pt[0].is_number() && pt[1].is_number())
                    p.stroke.emplace_back(pt[0].get<float>(), pt[1].get<float>());
        return p;
    }
    if (const Json* ep = Component(o, "EventPoint")) {
        if (ep->value("_eventType", "") != "Respawn") return std::nullopt;
        p.kind = PieceKind::Respawn, p.x = px, p.y = py - 0.05;
        return p;
    }
    if (Component(o, "GimmickLava")) {
        const Json* box = Component(o, "BoxCollider2D");
        if (!box || !Vec(*box, "size", p.w, p.h)) return std::nullopt;
        p.kind = PieceKind::Lava;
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
        lx = pts[1][0].get<double>(), rise = pts[1][1].get<double>();
        p.kind = PieceKind::Slope, p.x = px, p.y = py, p.w = lx, p.h = rise;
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
        p.y = py - (p.h - kDepth) / 2;
        return p;
    }
    if (const Json* art = Component(o, "GroundArt"); art && Component(o, "BoxCollider2D") && !o.contains("children")) {
        if (!Vec(*art, "size", p.w, p.h)) return std::nullopt;
        const bool wallArt = art->value("edgeWidth", 0.28) < 0.2;
        p.kind = wallArt ? PieceKind::Pit : PieceKind::Ground;
        p.x = px - p.w / 2;
        p.y = py + p.h / 2;
        return p;
    }
    return std::nullopt;
}

}  // namespace

const char* KindName(PieceKind kind) {
    switch (kind) {
        case PieceKind::Ground: return "Ground";
        case PieceKind::Slope: return "Slope";
        case PieceKind::Wall: return "Wall";
        case PieceKind::Pit: return "Pit";
        case PieceKind::Lava: return "Lava";
        case PieceKind::Saw: return "Saw";
        case PieceKind::HangingSaw: return "HangingSaw";
        case PieceKind::StandingSaw: return "StandingSaw";
        case PieceKind::Belt: return "Belt";
        case PieceKind::Coin: return "Coin";
        case PieceKind::SlowArea: return "SlowArea";
        case PieceKind::Respawn: return "Respawn";
        case PieceKind::Start: return "Start";
        case PieceKind::Goal: return "Goal";
        case PieceKind::BouncePad: return "BouncePad";
        case PieceKind::MovingPlatform: return "MovingPlatform";
        case PieceKind::CrumbleBridge: return "CrumbleBridge";
        case PieceKind::Wind: return "Wind";
        case PieceKind::Foreign: return "Foreign";
    }
    return "Foreign";
}

std::optional<PieceKind> KindFromName(const std::string& name) {
    for (int k = 0; k <= static_cast<int>(PieceKind::Foreign); ++k)
        if (name == KindName(static_cast<PieceKind>(k))) return static_cast<PieceKind>(k);
    return std::nullopt;
}

const char* ThemeName(Theme theme) {
    switch (theme) {
        case Theme::Meadow: return "meadow";
        case Theme::Canyon: return "canyon";
        case Theme::City: return "city";
    }
    return "meadow";
}

std::optional<Theme> ThemeFromName(const std::string& name) {
    for (Theme t : {Theme::Meadow, Theme::Canyon, Theme::City})
        if (name == ThemeName(t)) return t;
    return std::nullopt;
}

// ---------------------------------------------------------------- pieces

void Piece::Bounds(Vector2& lo, Vector2& hi) const {
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(w), fh = static_cast<float>(h);
    switch (kind) {
        case PieceKind::Ground:
        case PieceKind::Pit: lo = {fx, fy - std::min(fh, 1.5f)}, hi = {fx + fw, fy}; return;
        case PieceKind::Slope: lo = {fx, fy + std::min(0.0f, fh) - 1.0f}, hi = {fx + fw, fy + std::max(0.0f, fh)}; return;
        case PieceKind::Wall: lo = {fx, fy}, hi = {fx + fw, fy + fh}; return;
        case PieceKind::Lava: lo = {fx, fy - 0.6f - fh}, hi = {fx + fw, fy - 0.4f}; return;
        case PieceKind::Saw: lo = {fx, fy - 0.2f - fh - 1.2f}, hi = {fx + fw, fy - 0.2f + fh}; return;
        case PieceKind::HangingSaw:
        case PieceKind::StandingSaw: lo = {fx - fh, fy - fh}, hi = {fx + fh, fy + fh}; return;
        case PieceKind::Belt: lo = {fx - 0.15f, fy - 1.1f}, hi = {fx + fw + 0.15f, fy}; return;
        case PieceKind::Coin: lo = {fx - 0.45f, fy - 0.45f}, hi = {fx + 0.45f, fy + 0.45f}; return;
        case PieceKind::SlowArea: lo = {fx - fw / 2, fy - fh / 2}, hi = {fx + fw / 2, fy + fh / 2}; return;
        case PieceKind::Respawn: lo = {fx - 0.3f, fy}, hi = {fx + 0.5f, fy + 1.3f}; return;
        case PieceKind::Start: lo = {fx - 1.0f, fy - 0.05f}, hi = {fx + 1.0f, fy + 1.2f}; return;
        case PieceKind::Goal: lo = {fx - 0.3f, fy}, hi = {fx + 0.9f, fy + 3.0f}; return;
        case PieceKind::BouncePad: lo = {fx - 1.0f, fy}, hi = {fx + 1.0f, fy + 0.6f}; return;
        case PieceKind::MovingPlatform:
            lo = {fx - 1.5f, fy - 0.25f + std::min(0.0f, fh)}, hi = {fx + 1.5f, fy + 0.25f + std::max(0.0f, fh)};
            return;
        case PieceKind::CrumbleBridge: lo = {fx - 0.5f, fy - 0.2f}, hi = {fx + 5.5f, fy + 0.4f}; return;
        case PieceKind::Wind: lo = {fx - fw / 2, fy - fh / 2}, hi = {fx + fw / 2, fy + fh / 2}; return;
        case PieceKind::Foreign: lo = {fx - 0.5f, fy - 0.5f}, hi = {fx + 0.5f, fy + 0.5f}; return;
    }
}

bool Piece::Stretches() const {
    switch (kind) {
        case PieceKind::Ground: case PieceKind::Pit: case PieceKind::Slope: case PieceKind::Wall: case PieceKind::Lava:
        case PieceKind::Saw: case PieceKind::Belt: case PieceKind::SlowArea: case PieceKind::Wind: return true;
        default: return false;
    }
}

bool Piece::StretchesUp() const {
    switch (kind) {
        case PieceKind::Slope: case PieceKind::Wall: case PieceKind::Saw: case PieceKind::HangingSaw: case PieceKind::StandingSaw:
        case PieceKind::SlowArea: case PieceKind::MovingPlatform: case PieceKind::Wind: return true;
        default: return false;
    }
}

void Piece::Move(double dx, double dy) {
    x += dx, y += dy;
    if (kind == PieceKind::Foreign && raw.is_object()) {
        Json pos = raw.contains("position") && raw["position"].is_array() ? raw["position"] : Json::array({0, 0, 0});
        while (pos.size() < 3) pos.push_back(0);
        if (pos[0].is_number() && pos[1].is_number()) {
            pos[0] = pos[0].get<double>() + dx;
            pos[1] = pos[1].get<double>() + dy;
            raw["position"] = pos;
        }
    }
}

bool Piece::operator==(const Piece& o) const {
    return kind == o.kind && x == o.x && y == o.y && w == o.w && h == o.h && speed == o.speed && value == o.value &&
           power == o.power && angle == o.angle && stroke == o.stroke && raw == o.raw;
}

Piece NewPiece(PieceKind kind, Vector2 at) {
    Piece p;
    p.kind = kind;
    p.x = at.x, p.y = at.y;
    switch (kind) {
        case PieceKind::Ground: p.w = 8, p.h = kDepth; break;
        case PieceKind::Pit: p.w = 4, p.h = kDepth; break;
        case PieceKind::Slope: p.w = 8, p.h = 2; break;
        case PieceKind::Wall: p.w = 1, p.h = 1.5; break;
        case PieceKind::Lava: p.w = 3, p.h = 1.2; break;
        case PieceKind::Saw: p.w = 4, p.h = 2.0; break;
        case PieceKind::HangingSaw: p.h = 1.4; break;
        case PieceKind::StandingSaw: p.h = 0.8; break;
        case PieceKind::Belt: p.w = 4, p.speed = -4; break;
        case PieceKind::Coin: p.value = 5; break;
        case PieceKind::SlowArea: p.w = 3, p.h = 4; break;
        case PieceKind::Start: p.y = at.y + 0.05; break;
        case PieceKind::MovingPlatform: p.h = 3; break;
        case PieceKind::CrumbleBridge: p.y = at.y - 0.175; break;
        case PieceKind::Wind: p.w = 3, p.h = 6, p.angle = 90; break;
        default: break;
    }
    return p;
}

// ---------------------------------------------------------------- the document

StageDocument StageDocument::New() {
    StageDocument d;
    Piece lead = NewPiece(PieceKind::Ground, {-10, 0});
    lead.w = 10;
    Piece back;
    back.kind = PieceKind::Wall, back.x = -11, back.y = 0, back.w = 1, back.h = 8;
    Piece start = NewPiece(PieceKind::Start, {0, 0});
    Piece run = NewPiece(PieceKind::Ground, {0, 0});
    run.w = 30;
    Piece goal = NewPiece(PieceKind::Goal, {27, 0});
    d.pieces = {start, lead, back, run, goal};
    return d;
}

Json StageDocument::ToJson() const {
    const ThemeLook& look = Look(theme);
    Names uid;
    Json children = Json::array();
    double x0 = -12, x1 = 0;
    bool any = false;
    for (const Piece& p : pieces) {
        if (p.kind == PieceKind::Foreign) continue;
        Vector2 lo, hi;
        p.Bounds(lo, hi);
        if (!any) x0 = std::min(x0, static_cast<double>(lo.x)), x1 = hi.x, any = true;
        x0 = std::min(x0, static_cast<double>(lo.x));
        x1 = std::max(x1, static_cast<double>(hi.x));
    }
    // Start first and the backdrop after it, as the generator orders them.
    const int startIndex = Find(PieceKind::Start);
    if (startIndex >= 0) {
        const Piece& s = pieces[static_cast<size_t>(startIndex)];
        children.push_back({{"name", "Start"}, {"position", P3(s.x, s.y)}});
    }
    children.push_back(Backdrop(look, x0, x1 + 4.0));
    auto seed = [&] { return static_cast<int>(children.size()) + 1; };
    bool leadIn = false, backWall = false;
    for (const Piece& p : pieces) {
        switch (p.kind) {
            case PieceKind::Start: break;
            case PieceKind::Ground: {
                // The first run behind the start keeps the generator's name for it.
                const bool lead = !leadIn && p.x + p.w <= 0.001 && p.x < 0;
                if (lead) leadIn = true;
                children.push_back(Solid(lead ? "LeadIn" : uid("Ground"), p.x + p.w / 2, p.y - p.h / 2, p.w, p.h,
                                         GroundArt(p.w, p.h, look, lead ? 0 : seed(), false)));
                break;
            }
            case PieceKind::Pit:
                children.push_back(Solid(uid("PitFloor"), p.x + p.w / 2, p.y - p.h / 2, p.w, p.h, GroundArt(p.w, p.h, look, seed(), true)));
                break;
            case PieceKind::Wall: {
                const bool back = !backWall && p.x + p.w <= -9.999;
                if (back) backWall = true;
                children.push_back(StandingWall(back ? "BackWall" : uid("Wall"), p.x, p.y, p.w, p.h, look, back ? 0 : seed()));
                break;
            }
            case PieceKind::Slope: {
                const Json pts = Json::array({V2(0, 0), V2(p.w, p.h), V2(p.w, -kDepth), V2(0, -kDepth)});
                children.push_back({{"name", uid("Slope")},
                                    {"layer", "Default"},
                                    {"position", P3(p.x, p.y)},
                                    {"components", Json::array({{{"type", "PolygonCollider2D"}, {"points", pts}, {"friction", 0.9}},
                                                                GroundArt(0, 0, look, seed(), false, &pts)})}});
                if (p.power) {
                    const double angle = std::atan2(p.h, p.w) * 180.0 / kPi;
                    const double length = std::hypot(p.w, p.h);
                    children.push_back({{"name", uid("PowerArea")},
                                        {"layer", "BuffArea"},
                                        {"tag", "PowerArea"},
                                        {"position", P3(p.x + p.w / 2, p.y + p.h / 2 + 0.9)},
                                        {"rotation", angle},
                                        {"components", Json::array({{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(length, 1.8)}},
                                                                    {{"type", "ZoneArt"}, {"size", V2(length, 1.8)},
                                                                     {"glowColor", std::string(Palette::power) + "59"},
                                                                     {"chevrons", std::round(length)}, {"sortingOrder", -1}}})}});
                }
                break;
            }
            case PieceKind::Lava: {
                const std::string name = uid("Lava");
                const double cx = p.x + p.w / 2, top = p.y - 0.6;
                children.push_back({{"name", name},
                                    {"layer", "Gimmicks"},
                                    {"position", P3(cx, top - p.h / 2)},
                                    {"components", Json::array({{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(p.w, p.h)}},
                                                                {{"type", "LavaArt"}, {"size", V2(p.w, p.h)}, {"sortingOrder", 2}},
                                                                {{"type", "GimmickLava"}, {"effect", {{"ref", name + "/Splash"}}}}})},
                                    {"children", Json::array({{{"template", "Effects/LavaSplash.json"}, {"name", "Splash"},
                                                               {"position", P3(0, p.h / 2)}}})}});
                children.push_back(Solid(uid("PitFloor"), cx, top - p.h - kDepth / 2, p.w, kDepth, GroundArt(p.w, kDepth, look, seed(), true)));
                break;
            }
            case PieceKind::Belt: {
                const std::string name = uid("Belt");
                const double y = p.y - 0.15;
                const double speed = p.speed == 0 ? 2.0 : p.speed;
                const double start = speed > 0 ? 0.0 : p.w, end = speed > 0 ? p.w : 0.0;
                Json kids = Json::array({{{"name", "Start"}, {"position", P3(start, 0)}},
                                         {{"name", "End"}, {"position", P3(end, 0)}},
                                         Box("Frame", p.w / 2, -0.55, p.w + 0.3, 0.8, Palette::beltFrame, "Gimmicks", 1, 0.3)});
                const int rollers = static_cast<int>(std::round(p.w / 1.2));
                for (int k = 0; k <= rollers; ++k) {
                    const double rx = 0.3 + k * (p.w - 0.6) / std::max(1, rollers);
                    kids.push_back({{"name", "Roller" + std::to_string(k)},
                                    {"layer", "Gimmicks"},
                                    {"position", P3(R(rx, 3), -0.5)},
                                    {"components", Json::array({{{"type", "ShapeRenderer"}, {"shape", "Circle"}, {"radius", 0.22},
                                                                 {"color", Palette::beltRoller}, {"sortingOrder", 1}}})}});
                }
                children.push_back({{"name", name},
                                    {"layer", "Gimmicks"},
                                    {"position", P3(p.x, y)},
                                    {"components", Json::array({{{"type", "GimmickBeltConveyor"}, {"moveSpeed", std::fabs(speed)},
                                                                 {"intervalSize", 0.5}, {"beltTemplate", "Stages/Parts/BeltPiece.json"},
                                                                 {"start", {{"ref", name + "/Start"}}}, {"end", {{"ref", name + "/End"}}}}})},
                                    {"children", kids}});
                children.push_back(Solid(uid("BeltBed"), p.x + p.w / 2, y - 0.95 - kDepth / 2, p.w + 0.3, kDepth,
                                         GroundArt(p.w + 0.3, kDepth, look, seed(), true)));
                break;
            }
            case PieceKind::Saw: {
                const std::string name = uid("Saw");
                const double cx = p.x + p.w / 2, cy = p.y - 0.2, radius = p.h;
                Json extra = Json::array({Trigger("BladeDestroyerTrigger", R(2.4 * radius, 3), R(2.4 * radius, 3))});
                Json destroyer = Trigger("DestroyerTrigger", p.w, 1.2, -radius - 0.6);
                destroyer["components"].push_back({{"type", "ShapeRenderer"}, {"shape", "RoundedBox"}, {"size", V2(p.w, 1.2)},
                                                   {"color", Palette::destroyer}, {"sortingOrder", 2}});
                extra.push_back(destroyer);
                extra.push_back({{"template", "Effects/Shred.json"}, {"name", "Shred"}, {"position", P3(0, -radius)}});
                children.push_back(SawObject(name, cx, cy, radius, extra, true));
                children.push_back(Solid(uid("PitFloor"), cx, cy - radius - 1.2 - kDepth / 2, p.w, kDepth, GroundArt(p.w, kDepth, look, seed(), true)));
                break;
            }
            case PieceKind::HangingSaw:
            case PieceKind::StandingSaw: {
                const std::string name = uid("Saw");
                const bool post = p.kind == PieceKind::StandingSaw;
                const double radius = p.h;
                // A post reaches down to below the ground line (to a lava pit's floor, as the generator's).
                const double arm = post ? R(std::max(1.0, p.y - GroundBelow(p.x, p.y)) + 0.6 + 1.2, 3) : 30.0;
                Json extra = Json::array({Trigger("DestroyerTrigger", R(2.4 * radius, 3), R(2.4 * radius, 3))});
                extra.push_back({{"name", "Arm"},
                                 {"position", P3(0, post ? -arm / 2 : 15.0)},
                                 {"components", Json::array({{{"type", "ShapeRenderer"}, {"shape", "RoundedBox"}, {"size", V2(0.18, arm)},
                                                              {"color", Palette::sawHub}, {"sortingOrder", 3}}})}});
                extra.push_back({{"template", "Effects/Shred.json"}, {"name", "Shred"}, {"position", P3(0, 0)}});
                children.push_back(SawObject(name, p.x, p.y, radius, extra, false));
                break;
            }
            case PieceKind::Coin:
                children.push_back({{"template", "Stages/Parts/Coin.json"},
                                    {"name", uid("Coin")},
                                    {"position", P3(p.x, p.y)},
                                    {"overrides", Json::array({{{"component", "Coin"}, {"fields", {{"_value", p.value}}}}})}});
                break;
            case PieceKind::SlowArea: {
                Json stroke = Json::array();
                for (const auto& pt : p.stroke) stroke.push_back(V2(R(pt.x, 3), R(pt.y, 3)));
                children.push_back({{"name", uid("SlowArea")},
                                    {"layer", "BuffArea"},
                                    {"tag", "SlowArea"},
                                    {"position", P3(p.x, p.y)},
                                    {"components", Json::array({{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(p.w, p.h)}},
                                                                {{"type", "SlowArea"}, {"solutionStroke", stroke}},
                                                                {{"type", "ZoneArt"}, {"size", V2(p.w, p.h)},
                                                                 {"glowColor", std::string(Palette::slow) + "66"}, {"sortingOrder", -1}}})}});
                break;
            }
            case PieceKind::Respawn:
                children.push_back({{"name", uid("Respawn")},
                                    {"position", P3(p.x, p.y + 0.05)},
                                    {"components", Json::array({{{"type", "EventPoint"}, {"_eventType", "Respawn"}}})},
                                    {"children", Json::array({Box("Pole", 0, 0.6, 0.08, 1.2, Palette::respawn, "Default", 1, 0.08, false),
                                                              Box("Flag", 0.25, 1.05, 0.45, 0.3, Palette::respawn, "Default", 1, 0.08, false)})}});
                break;
            case PieceKind::Goal: {
                Json pole = Box("Pole", 0, 1.5, 0.12, 3.0, Palette::goalPole, "Default", 2, 0.08, false);
                pole.erase("layer");
                Json flag = {{"name", "Flag"},
                             {"position", P3(0.45, 2.6)},
                             {"components", Json::array({{{"type", "ShapeRenderer"}, {"shape", "RoundedBox"}, {"size", V2(0.8, 0.55)},
                                                          {"cornerRadius", 0.05}, {"color", Palette::goal}, {"sortingOrder", 3}}})}};
                children.push_back({{"name", "Goal"},
                                    {"position", P3(p.x, p.y)},
                                    {"components", Json::array({{{"type", "Animator"}, {"controller", "Stages/Parts/GoalAnimation.json"}}})},
                                    {"children", Json::array({pole, flag})}});
                break;
            }
            case PieceKind::BouncePad:
                children.push_back({{"template", "Stages/Parts/BouncePad.json"}, {"name", uid("BouncePad")}, {"position", P3(p.x, p.y)}});
                break;
            case PieceKind::MovingPlatform:
                children.push_back({{"template", "Stages/Parts/MovingPlatform.json"},
                                    {"name", uid("MovingPlatform")},
                                    {"position", P3(p.x, p.y)},
                                    {"overrides", Json::array({{{"component", "GimmickMovingPlatform"}, {"fields", {{"travel", V2(0, p.h)}}}}})}});
                break;
            case PieceKind::CrumbleBridge: {
                // The bridge's planks are named from the stage's root.
                const std::string name = uid("CrumbleBridge");
                Json planks = Json::array();
                for (int k = 0; k < 6; ++k) planks.push_back({{"ref", name + "/Plank" + std::to_string(k)}, {"component", "Rigidbody2D"}});
                children.push_back({{"template", "Stages/Parts/CrumbleBridge.json"},
                                    {"name", name},
                                    {"position", P3(p.x, p.y)},
                                    {"overrides", Json::array({{{"component", "GimmickCrumbleBridge"}, {"fields", {{"planks", planks}}}}})}});
                break;
            }
            case PieceKind::Wind:
                children.push_back({{"template", "Stages/Parts/Wind.json"},
                                    {"name", uid("Wind")},
                                    {"position", P3(p.x, p.y)},
                                    {"overrides", Json::array({{{"component", "BoxCollider2D"}, {"fields", {{"size", V2(p.w, p.h)}}}},
                                                               {{"component", "GimmickWind"}, {"fields", {{"angle", p.angle}}}},
                                                               {{"component", "WindArt"}, {"fields", {{"size", V2(p.w, p.h)}, {"angle", p.angle}}}}})}});
                break;
            case PieceKind::Foreign: children.push_back(p.raw); break;
        }
    }
    Json root = {{"name", name},
                 {"components", Json::array({{{"type", "StageManager"}, {"startPivot", {{"ref", "Start"}}}, {"failHeight", failHeight},
                                              {"goalAnimation", {{"ref", "Goal"}, {"component", "Animator"}}}}})},
                 {"children", children}};
    return root;
}

double StageDocument::GroundBelow(double x, double y) const {
    double best = y - 3.0;
    bool found = false;
    for (const Piece& p : pieces) {
        if (p.kind != PieceKind::Ground && p.kind != PieceKind::Pit && p.kind != PieceKind::Lava) continue;
        if (x < p.x || x > p.x + p.w) continue;
        const double top = p.kind == PieceKind::Lava ? p.y - 0.6 - p.h : p.y;
        if (top <= y && (!found || top > best)) best = top, found = true;
    }
    return best;
}

std::string StageDocument::ToText() const { return ToJson().dump(1) + "\n"; }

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
    d.pieces.clear();
    if (!stage.contains("children") || !stage["children"].is_array()) return d;
    const Json& kids = stage["children"];
    for (size_t i = 0; i < kids.size(); ++i) {
        const Json& o = kids[i];
        if (o.is_object() && o.value("name", "") == "Backdrop" && HasOnly(o, {"name", "children"})) {
            d.theme = ThemeOfSky(o);
            continue;
        }
        bool tookNext = false;
        const Json* next = i + 1 < kids.size() ? &kids[i + 1] : nullptr;
        if (auto p = Recognise(o, next, tookNext)) {
            d.pieces.push_back(*p);
            if (tookNext) ++i;
            continue;
        }
        Piece foreign;
        foreign.kind = PieceKind::Foreign;
        foreign.raw = o;
        Position(o, foreign.x, foreign.y);
        d.pieces.push_back(std::move(foreign));
    }
    return d;
}

std::optional<StageDocument> StageDocument::FromText(const std::string& text, std::string& error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "the stage file is not JSON";
        return std::nullopt;
    }
    return FromJson(j, error);
}

int StageDocument::PieceAt(Vector2 p, double slack) const {
    // Small pieces first (coins, saws, flags stand in front of the ground), later ones before earlier.
    int best = -1;
    float bestArea = 0;
    for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i) {
        Vector2 lo, hi;
        pieces[static_cast<size_t>(i)].Bounds(lo, hi);
        const auto s = static_cast<float>(slack);
        if (p.x < lo.x - s || p.x > hi.x + s || p.y < lo.y - s || p.y > hi.y + s) continue;
        const float area = (hi.x - lo.x) * (hi.y - lo.y);
        if (best < 0 || area < bestArea) best = i, bestArea = area;
    }
    return best;
}

int StageDocument::Find(PieceKind kind) const {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].kind == kind) return static_cast<int>(i);
    return -1;
}

bool StageDocument::operator==(const StageDocument& o) const {
    return name == o.name && theme == o.theme && failHeight == o.failHeight && pieces == o.pieces;
}

}  // namespace Project::Editor
