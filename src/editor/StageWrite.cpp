// Writing a stage document as a stage file: every piece as the objects the stage generator writes for
// it, and the backdrop of the theme along the stage's length.
#include "editor/StageDocument.h"
#include "editor/StageFormat.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

namespace Project::Editor {

using Json = nlohmann::json;
using Engine::Vector2;
using Detail::kDepth;
using Detail::Layer;
using Detail::ThemeLook;

namespace Detail {

// The looks are function-local statics, built on the first call that reaches them and kept until
// the program ends, so callers may hold the returned reference. ToJson keeps one for the whole
// write.
const ThemeLook& Look(Theme theme) {
    // The layers must be listed from far to near, here 140, 80, then 32. Backdrop derives both the
    // sorting order and the seed from a layer's index, so swapping two entries would draw the
    // farther one over the nearer one.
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
    // Reached only when the value is none of the enumerators above, for example a number cast to
    // Theme; such a stage is written with the meadow look.
    return meadow;
}

}  // namespace Detail

namespace {

using Detail::Look;

constexpr double kPi = 3.14159265358979323846;

// The generator's flat palette.
namespace Palette {
constexpr const char* beltFrame = "#4a4e69";
constexpr const char* beltRoller = "#9a8c98";
constexpr const char* saw = "#ced4da";
constexpr const char* sawBlade = "#8d99ae";
constexpr const char* sawHub = "#343a40";
constexpr const char* destroyer = "#22223b";
// Kept to six hex digits because ToJson appends two alpha digits to this colour and to the power
// colour: "#4cc9f0" becomes "#4cc9f066" for a slow area. An alpha added here would break the
// joined string.
constexpr const char* slow = "#4cc9f0";
constexpr const char* power = "#06d6a0";
constexpr const char* respawn = "#8d99ae";
constexpr const char* goal = "#ef476f";
constexpr const char* goalPole = "#22223b";
}  // namespace Palette

// Rounds to `places` decimals (the generator's round()).
double R(double v, int places) {
    const double f = std::pow(10.0, places);
    // Halves round away from zero. With v = 1.23456 and places = 3, v * f is 1234.56, which rounds
    // to 1235 and gives 1.235.
    return std::round(v * f) / f;
}

// Fixes z at 0, the plane the pieces lie in. Backdrop builds its positions by hand instead,
// because its layers need a depth.
Json P3(double x, double y) { return Json::array({x, y, 0}); }
Json V2(double x, double y) { return Json::array({x, y}); }

// ---- The components the pieces are made of.

// A reference to the object at `path` from the stage's root (and to its `component`, when given).
Json Ref(const std::string& path) { return {{"ref", path}}; }
// The path begins with the name of an object directly under the root, such as "Belt01/Start". It
// must repeat exactly the name the object is written with, so callers take the name from uid once
// and use it for both.
Json Ref(const std::string& path, const char* component) { return {{"ref", path}, {"component", component}}; }

// No offset is written, so callers place the object at the middle of the box. Pieces that store a
// corner add half the width and subtract half the height before they get here.
Json SolidBox(double w, double h) { return {{"type", "BoxCollider2D"}, {"size", V2(w, h)}, {"friction", 0.8}}; }
Json TriggerBox(double w, double h) { return {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(w, h)}}; }

// Writes no cornerRadius; Box and the goal's flag add their own to the returned object.
Json RoundedBoxArt(double w, double h, const char* color, int order) {
    return {{"type", "ShapeRenderer"}, {"shape", "RoundedBox"}, {"size", V2(w, h)}, {"color", color}, {"sortingOrder", order}};
}
Json CircleArt(double radius, const char* color, int order) {
    return {{"type", "ShapeRenderer"}, {"shape", "Circle"}, {"radius", radius}, {"color", color}, {"sortingOrder", order}};
}
// A glowing zone (a slow or power area's look); `glow` is the palette's colour with its alpha.
Json ZoneArt(double w, double h, const std::string& glow) {
    // Order -1 keeps the glow behind the ground art, which is written with order 0.
    return {{"type", "ZoneArt"}, {"size", V2(w, h)}, {"glowColor", glow}, {"sortingOrder", -1}};
}

// Builds the art for both plain ground and walls: `wall` switches the three colours and the edge
// width, and turns tufts off even in a theme that has them. When `points` is given the outline
// comes from it and w and h are ignored, which is why the slope passes 0 for both.
Json GroundArt(double w, double h, const ThemeLook& look, int seed, bool wall, const Json* points = nullptr) {
    Json c = {{"type", "GroundArt"},
              {"topColor", wall ? look.wallTop : look.groundTop},
              {"bottomColor", wall ? look.wallBottom : look.groundBottom},
              {"edgeColor", wall ? look.wallEdge : look.edge},
              {"tufts", look.tufts && !wall},
              {"edgeWidth", wall ? 0.16 : 0.28},
              {"seed", seed},
              {"sortingOrder", 0}};
    // Exactly one of the two keys is written, so the outline and the box size can't contradict
    // each other.
    if (points) c["points"] = *points;
    else c["size"] = V2(w, h);
    return c;
}

// ---- The objects.

// An object on `layer` at (x, y) made of `components`.
Json Object(const std::string& name, const char* layer, double x, double y, Json components) {
    return {{"name", name}, {"layer", layer}, {"position", P3(x, y)}, {"components", std::move(components)}};
}

// An object made from a part template at (x, y). `overrides`: the fields of its components that differ
// from the template's, as (component, fields) pairs.
Json Part(const char* file, const std::string& name, double x, double y,
          std::initializer_list<std::pair<const char*, Json>> overrides = {}) {
    Json o = {{"template", file}, {"name", name}, {"position", P3(x, y)}};
    // A part with no changes is written without the key at all, rather than with an empty list.
    if (overrides.size() > 0) {
        Json list = Json::array();
        // The elements of an initializer_list are const, so the fields are copied, not moved. A
        // coin's pair becomes {"component": "Coin", "fields": {"_value": ...}}.
        for (const auto& [component, fields] : overrides) list.push_back({{"component", component}, {"fields", fields}});
        o["overrides"] = std::move(list);
    }
    return o;
}

// Here (x, y) is the centre. The collider takes w and h while the art arrives ready made, so the
// caller must build the art with the same size or the visible ground and the solid ground will
// differ.
Json Solid(const std::string& name, double x, double y, double w, double h, Json art) {
    return Object(name, "Default", x, y, Json::array({SolidBox(w, h), std::move(art)}));
}

// Solid ground of a wall's colours under a pit, a lava pool, a saw or a belt: `top` is its top.
Json Floor(const std::string& name, double cx, double top, double w, double h, const ThemeLook& look, int seed) {
    // Turns the top into the centre that Solid expects: a top of -2 with h = 4 gives a centre at
    // -4, so the block runs from -2 down to -6.
    return Solid(name, cx, top - h / 2, w, h, GroundArt(w, h, look, seed, true));
}

// Makes one collider for the wall and the ground beneath it, with two child drawings on top. x0 is
// the left edge and groundY the line the wall stands on.
Json StandingWall(const std::string& name, double x0, double groundY, double w, double h, const ThemeLook& look, int seed) {
    // The box reaches from groundY + h down to groundY - kDepth, so its middle is at groundY + (h
    // - kDepth) / 2. Taking h = 3 and a sample kDepth of 5, it is 8 tall, centred at groundY - 1,
    // and spans -5 to +3 around the ground line.
    const double depth = h + kDepth;
    Json face = GroundArt(w, h, look, seed, true);
    // Replaces the 0 that GroundArt wrote, so the face is drawn over the ground strip where their
    // edges meet.
    face["sortingOrder"] = 1;
    Json wall = Object(name, "Default", x0 + w / 2, groundY + (h - kDepth) / 2, Json::array({SolidBox(w, depth)}));
    // The children are placed relative to the wall's centre. The face ends up covering groundY to
    // groundY + h, and the strip covers kDepth below groundY. The strip's seed is moved by 1000 so
    // that it differs from the face's.
    wall["children"] = Json::array({{{"name", "Face"}, {"position", P3(0, depth / 2 - h / 2)}, {"components", Json::array({face})}},
                                    {{"name", "Ground"}, {"position", P3(0, -h / 2)},
                                     {"components", Json::array({GroundArt(w, kDepth, look, seed + 1000, false)})}}});
    return wall;
}

// Each tooth adds three points: its root at 0.8 of the radius, its tip at the full radius after
// 55% of the tooth's angle, and its back at 0.86. The default 14 teeth make 42 points, running
// anticlockwise from (0.8 * radius, 0).
Json SawTeeth(double radius, int teeth = 14) {
    Json pts = Json::array();
    for (int k = 0; k < teeth; ++k) {
        const double a0 = 2 * kPi * k / teeth;
        const double a1 = a0 + 2 * kPi / teeth * 0.55;
        const double a2 = a0 + 2 * kPi / teeth;
        pts.push_back(V2(R(radius * 0.8 * std::cos(a0), 4), R(radius * 0.8 * std::sin(a0), 4)));
        pts.push_back(V2(R(radius * std::cos(a1), 4), R(radius * std::sin(a1), 4)));
        // The back point stops 0.02 radians short of the next tooth's root, so the two don't share
        // an angle. With 14 teeth, the first tooth has its tip at about 0.247, its back at 0.429
        // and the next root at 0.449. From 142 teeth up, the back would come before the tip and
        // the outline would fold over.
        pts.push_back(V2(R(radius * 0.86 * std::cos(a2 - 0.02), 4), R(radius * 0.86 * std::sin(a2 - 0.02), 4)));
    }
    return pts;
}

// Pass collider = false for pure decoration, as the respawn and goal markers do. The belt's frame
// keeps the default and is solid.
Json Box(const std::string& name, double x, double y, double w, double h, const char* color, const char* layer = "Default",
         int order = 0, double corner = 0.08, bool collider = true) {
    Json comps = Json::array();
    if (collider) comps.push_back(SolidBox(w, h));
    Json art = RoundedBoxArt(w, h, color, order);
    // The corner can't exceed half of the shorter side. The respawn pole is 0.08 wide and asks for
    // 0.08, so it gets 0.04, while the belt's frame is 0.8 high and keeps its 0.3.
    art["cornerRadius"] = std::min({corner, w / 2, h / 2});
    comps.push_back(std::move(art));
    return Object(name, layer, x, y, std::move(comps));
}

Json Circle(const std::string& name, double radius, const char* color, int order, double x = 0, double y = 0) {
    Json o = {{"name", name}, {"components", Json::array({CircleArt(radius, color, order)})}};
    // A circle at its parent's centre is written without a position; if either coordinate is
    // nonzero, both are written.
    if (x != 0 || y != 0) o["position"] = P3(x, y);
    return o;
}

// `name` must be the final name under the root, since the references below are built from it.
// `extraChildren` must contain an object named "Shred", because the saw's effect points at it.
// `ring` adds the ring and three holes, which only the ground saw uses.
Json SawObject(const std::string& name, double cx, double cy, double radius, Json extraChildren, bool ring) {
    // The sorting orders stack the saw outwards: teeth 4, blade 5, ring 6, hub and holes 7. Orders
    // 2 and 3 are left to the destroyer's art and the arm, which go behind the teeth. The blade's
    // 0.72 stays inside the teeth's smallest radius of 0.8.
    Json cutterChildren = Json::array({Circle("Blade", radius * 0.72, Palette::sawBlade, 5)});
    if (ring) cutterChildren.push_back(Circle("Ring", radius * 0.5, Palette::saw, 6));
    cutterChildren.push_back(Circle("Hub", radius * 0.3, Palette::sawHub, 7));
    if (ring) {
        // Unit directions 120 degrees apart. Scaled by half the radius they put the holes on the
        // ring's rim: with radius 1, the second lands at (-0.25, 0.433).
        const double holes[3][2] = {{1, 0}, {-0.5, 0.866}, {-0.5, -0.866}};
        for (int k = 0; k < 3; ++k)
            cutterChildren.push_back(Circle("Hole" + std::to_string(k), radius * 0.09, Palette::sawHub, 7,
                                            R(radius * 0.5 * holes[k][0], 4), R(radius * 0.5 * holes[k][1], 4)));
    }
    // The saw refers to this object by path and component type, so its name and its single hinge
    // and circle collider must stay as they are. The motor speed of 240 is written here and again
    // in CircularSaw; change both together.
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
                                         {"joints", Json::array({Ref(name + "/SawCutter", "HingeJoint2D")})},
                                         {"colliders", Json::array({Ref(name + "/SawCutter", "CircleCollider2D")})},
                                         {"effect", Ref(name + "/Shred")}}})},
            {"children", children}};
}

// Centred on its parent unless y is given, and y = 0 leaves the position out. The components stay
// an array, so a caller can append art to the returned object.
Json Trigger(const std::string& name, double w, double h, double y = 0) {
    Json o = {{"name", name}, {"layer", "Gimmicks"}, {"components", Json::array({TriggerBox(w, h)})}};
    if (y != 0) o["position"] = P3(0, y);
    return o;
}

// Makes the sky and the theme's layers wide enough to fill the view while the camera travels from
// x0 to x1. Deeper layers must be wider, because a perspective view takes in more at a greater
// distance.
Json Backdrop(const ThemeLook& look, double x0, double x1) {
    constexpr double cameraDistance = 28.5, viewHalfWidth = 10.0, viewHalfHeight = 22.0, cameraLead = 7.5;
    // Half of the view's width at the given depth, by similar triangles, plus a margin of 10.
    // Depth 0 gives 20, depth 32 gives about 31.2 and depth 220 about 97.2.
    auto reach = [&](double depth) { return viewHalfWidth * (cameraDistance + depth) / cameraDistance + 10.0; };
    auto span = [&](double depth, double& cx, double& w) {
        // Both ends shift by cameraLead, since the view is centred ahead of the stage position.
        // With x0 = -12, x1 = 100 and depth 32, lo is about -35.7 and hi about 138.7, so the layer
        // is centred at 51.5 and about 174.5 wide.
        const double lo = x0 + cameraLead - reach(depth), hi = x1 + cameraLead + reach(depth);
        cx = (lo + hi) / 2, w = hi - lo;
    };
    Json layers = Json::array();
    const double skyDepth = 220.0;
    double cx = 0, w = 0;
    span(skyDepth, cx, w);
    // The same scaling for the height, with a margin of 20: 22 * 248.5 / 28.5 + 20 is about 211.8.
    // The sky then runs from -skyHalf to +skyHalf, because its base is negative and its height is
    // twice that.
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
        // Seeds run 11, 12, 13 and orders -99, -98, -97, so later, nearer layers cover earlier
        // ones and the sky at -100 stays behind them.
        Json comp = {{"type", "ParallaxLayer"}, {"kind", l.kind}, {"width", w}, {"seed", 11 + static_cast<int>(i)},
                     {"sortingOrder", -99 + static_cast<int>(i)}};
        // Merges the theme's values in after the common ones, so a key present in both would take
        // the theme's value.
        comp.update(l.fields);
        // The index keeps the names apart when a theme uses one kind twice, as in Hills1 and
        // Hills2.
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
        // A missing entry starts at 0, so the first name gets 1. Counting is per base, not per
        // piece kind: all three saw kinds share "Saw", and pits, lava and ground saws share
        // "PitFloor". This keeps the numbered names distinct, which the reference paths rely on.
        const int n = ++counts[base];
        char buf[64];
        // Pads to at least two digits, so 100 is written in full. A result longer than 63
        // characters would be cut; the bases used here are short literals.
        std::snprintf(buf, sizeof buf, "%s%02d", base.c_str(), n);
        return buf;
    }
};

}  // namespace

// Goes over the pieces twice: first to measure the stage, because the backdrop is written before
// them and needs its full width, then to write them in document order.
Json StageDocument::ToJson() const {
    const ThemeLook& look = Look(theme);
    Names uid;
    Json children = Json::array();
    // The backdrop starts no further right than -12, even if the pieces do. With nothing to
    // measure, the range stays -12 to 0.
    double x0 = -12, x1 = 0;
    bool any = false;
    for (const Piece& p : pieces) {
        // Foreign pieces are carried as raw JSON and don't widen the backdrop.
        if (p.kind == PieceKind::Foreign) continue;
        Vector2 lo, hi;
        p.Bounds(lo, hi);
        // The first measured piece replaces x1 instead of being compared with its starting 0, so a
        // stage lying wholly left of 0 isn't stretched to it.
        if (!any) x0 = std::min(x0, static_cast<double>(lo.x)), x1 = hi.x, any = true;
        x0 = std::min(x0, static_cast<double>(lo.x));
        x1 = std::max(x1, static_cast<double>(hi.x));
    }
    // Start first and the backdrop after it, as the generator orders them.
    const int startIndex = Find(PieceKind::Start);
    // Only the piece found here is written as Start; the main loop skips that kind. Its name is
    // fixed because the root's startPivot refers to it.
    if (startIndex >= 0) {
        const Piece& s = pieces[static_cast<size_t>(startIndex)];
        children.push_back({{"name", "Start"}, {"position", P3(s.x, s.y)}});
    }
    children.push_back(Backdrop(look, x0, x1 + 4.0));
    // Derives the seed from the number of objects written so far, so saving the same document
    // again gives the same art. After Start and Backdrop the count is 2 and the next seed is 3.
    // Adding or moving an earlier piece changes the seeds after it.
    auto seed = [&] { return static_cast<int>(children.size()) + 1; };
    bool leadIn = false, backWall = false;
    for (const Piece& p : pieces) {
        switch (p.kind) {
            case PieceKind::Start: break;
            case PieceKind::Ground: {
                // The first run behind the start keeps the generator's name for it.
                const bool lead = !leadIn && p.x + p.w <= 0.001 && p.x < 0;
                // Only one run can be the lead-in. A run at x = -12 with w = 12 ends at 0 and
                // qualifies, with 0.001 allowed for rounding. It never calls uid, so the next run
                // is still Ground01.
                if (lead) leadIn = true;
                children.push_back(Solid(lead ? "LeadIn" : uid("Ground"), p.x + p.w / 2, p.y - p.h / 2, p.w, p.h,
                                         GroundArt(p.w, p.h, look, lead ? 0 : seed(), false)));
                break;
            }
            case PieceKind::Pit: children.push_back(Floor(uid("PitFloor"), p.x + p.w / 2, p.y, p.w, p.h, look, seed())); break;
            case PieceKind::Wall: {
                // The first wall whose right edge is at -10 or further left, within 0.001, becomes
                // BackWall: x = -11 with w = 1 qualifies. Like the lead-in, it uses no number and
                // has the fixed seed 0.
                const bool back = !backWall && p.x + p.w <= -9.999;
                if (back) backWall = true;
                children.push_back(StandingWall(back ? "BackWall" : uid("Wall"), p.x, p.y, p.w, p.h, look, back ? 0 : seed()));
                break;
            }
            case PieceKind::Slope: {
                // Local outline starting at the slope's left end: up to (w, h), then down to a
                // flat base at -kDepth. The collider and the art share these points, so they
                // match. A negative h slopes downwards and must stay above -kDepth, or the right
                // side would fold over.
                const Json pts = Json::array({V2(0, 0), V2(p.w, p.h), V2(p.w, -kDepth), V2(0, -kDepth)});
                children.push_back(Object(uid("Slope"), "Default", p.x, p.y,
                                          Json::array({{{"type", "PolygonCollider2D"}, {"points", pts}, {"friction", 0.9}},
                                                       GroundArt(0, 0, look, seed(), false, &pts)})));
                if (p.power) {
                    // For w = 4 and h = 3 the angle is about 36.87 degrees and the length 5, so
                    // the zone is 5 long with 5 chevrons.
                    const double angle = std::atan2(p.h, p.w) * 180.0 / kPi;
                    const double length = std::hypot(p.w, p.h);
                    Json zone = ZoneArt(length, 1.8, std::string(Palette::power) + "59");
                    zone["chevrons"] = std::round(length);
                    // The centre is the middle of the slope's surface, raised by half of the
                    // zone's 1.8 height. The lift is straight up, not along the normal, so on a
                    // tilted slope the zone's lower edge dips slightly into the ground.
                    Json area = Object(uid("PowerArea"), "BuffArea", p.x + p.w / 2, p.y + p.h / 2 + 0.9,
                                       Json::array({TriggerBox(length, 1.8), std::move(zone)}));
                    area["tag"] = "PowerArea";
                    area["rotation"] = angle;
                    children.push_back(std::move(area));
                }
                break;
            }
            case PieceKind::Lava: {
                const std::string name = uid("Lava");
                // The surface lies 0.6 below the piece's y, leaving a lip at the edges of the
                // pool.
                const double cx = p.x + p.w / 2, top = p.y - 0.6;
                Json lava = Object(name, "Gimmicks", cx, top - p.h / 2,
                                   Json::array({TriggerBox(p.w, p.h), {{"type", "LavaArt"}, {"size", V2(p.w, p.h)}, {"sortingOrder", 2}},
                                                {{"type", "GimmickLava"}, {"effect", Ref(name + "/Splash")}}}));
                // The splash sits at half the height above the lava's centre, which is its
                // surface. Its name must match the effect reference above.
                lava["children"] = Json::array({Part("Effects/LavaSplash.json", "Splash", 0, p.h / 2)});
                children.push_back(std::move(lava));
                // The floor begins exactly where the lava's box ends.
                children.push_back(Floor(uid("PitFloor"), cx, top - p.h, p.w, kDepth, look, seed()));
                break;
            }
            case PieceKind::Belt: {
                const std::string name = uid("Belt");
                const double y = p.y - 0.15;
                // A stored speed of 0 is written as 2, running to the right.
                const double speed = p.speed == 0 ? 2.0 : p.speed;
                // Direction is expressed by swapping the ends, since moveSpeed takes only the
                // magnitude. A speed of -3 on a belt 6 wide gives start 6, end 0 and moveSpeed 3.
                const double start = speed > 0 ? 0.0 : p.w, end = speed > 0 ? p.w : 0.0;
                Json kids = Json::array({{{"name", "Start"}, {"position", P3(start, 0)}},
                                         {{"name", "End"}, {"position", P3(end, 0)}},
                                         Box("Frame", p.w / 2, -0.55, p.w + 0.3, 0.8, Palette::beltFrame, "Gimmicks", 1, 0.3)});
                // About one gap per 1.2 units, with one more roller than gaps. A width of 6 gives
                // 5 gaps and six rollers, from 0.3 to 5.7 in steps of 1.08. A very narrow belt
                // rounds to 0 gaps, and the max below then prevents a division by zero.
                const int rollers = static_cast<int>(std::round(p.w / 1.2));
                for (int k = 0; k <= rollers; ++k) {
                    const double rx = 0.3 + k * (p.w - 0.6) / std::max(1, rollers);
                    kids.push_back(Object("Roller" + std::to_string(k), "Gimmicks", R(rx, 3), -0.5,
                                          Json::array({CircleArt(0.22, Palette::beltRoller, 1)})));
                }
                Json belt = Object(name, "Gimmicks", p.x, y,
                                   Json::array({{{"type", "GimmickBeltConveyor"}, {"moveSpeed", std::fabs(speed)}, {"intervalSize", 0.5},
                                                 {"beltTemplate", "Stages/Parts/BeltPiece.json"}, {"start", Ref(name + "/Start")},
                                                 {"end", Ref(name + "/End")}}}));
                belt["children"] = std::move(kids);
                children.push_back(std::move(belt));
                // The bed's top meets the frame's bottom: the frame is centred at -0.55 and is 0.8
                // high, so it ends at -0.95. Both are p.w + 0.3 wide.
                children.push_back(Floor(uid("BeltBed"), p.x + p.w / 2, y - 0.95, p.w + 0.3, kDepth, look, seed()));
                break;
            }
            case PieceKind::Saw: {
                const std::string name = uid("Saw");
                // For saws, p.h holds the radius. The centre is 0.2 below the piece's y, so
                // slightly more than half of the disc is sunk in the gap.
                const double cx = p.x + p.w / 2, cy = p.y - 0.2, radius = p.h;
                Json extra = Json::array({Trigger("BladeDestroyerTrigger", R(2.4 * radius, 3), R(2.4 * radius, 3))});
                // The strip is 1.2 high and centred 0.6 below the disc, so its top touches the
                // saw's lowest point. The floor added below starts at the strip's lower edge, cy -
                // radius - 1.2.
                Json destroyer = Trigger("DestroyerTrigger", p.w, 1.2, -radius - 0.6);
                destroyer["components"].push_back(RoundedBoxArt(p.w, 1.2, Palette::destroyer, 2));
                extra.push_back(destroyer);
                extra.push_back(Part("Effects/Shred.json", "Shred", 0, -radius));
                children.push_back(SawObject(name, cx, cy, radius, extra, true));
                children.push_back(Floor(uid("PitFloor"), cx, cy - radius - 1.2, p.w, kDepth, look, seed()));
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
                // Centring the arm half its length away puts one end on the saw's axis: a post
                // runs down from there, a hanging arm runs 30 units up.
                extra.push_back({{"name", "Arm"},
                                 {"position", P3(0, post ? -arm / 2 : 15.0)},
                                 {"components", Json::array({RoundedBoxArt(0.18, arm, Palette::sawHub, 3)})}});
                extra.push_back(Part("Effects/Shred.json", "Shred", 0, 0));
                children.push_back(SawObject(name, p.x, p.y, radius, extra, false));
                break;
            }
            case PieceKind::Coin:
                children.push_back(Part("Stages/Parts/Coin.json", uid("Coin"), p.x, p.y, {{"Coin", {{"_value", p.value}}}}));
                break;
            case PieceKind::SlowArea: {
                Json stroke = Json::array();
                for (const auto& pt : p.stroke) stroke.push_back(V2(R(pt.x, 3), R(pt.y, 3)));
                Json area = Object(uid("SlowArea"), "BuffArea", p.x, p.y,
                                   Json::array({TriggerBox(p.w, p.h), {{"type", "SlowArea"}, {"solutionStroke", stroke}},
                                                ZoneArt(p.w, p.h, std::string(Palette::slow) + "66")}));
                area["tag"] = "SlowArea";
                children.push_back(std::move(area));
                break;
            }
            case PieceKind::Respawn:
                // The markers have no colliders. The pole is 1.2 high and centred at 0.6, so its
                // foot is at the object's origin.
                children.push_back({{"name", uid("Respawn")},
                                    {"position", P3(p.x, p.y + 0.05)},
                                    {"components", Json::array({{{"type", "EventPoint"}, {"_eventType", "Respawn"}}})},
                                    {"children", Json::array({Box("Pole", 0, 0.6, 0.08, 1.2, Palette::respawn, "Default", 1, 0.08, false),
                                                              Box("Flag", 0.25, 1.05, 0.45, 0.3, Palette::respawn, "Default", 1, 0.08, false)})}});
                break;
            case PieceKind::Goal: {
                Json pole = Box("Pole", 0, 1.5, 0.12, 3.0, Palette::goalPole, "Default", 2, 0.08, false);
                // Box always writes a layer; removing it leaves the pole without one, like the
                // flag built by hand below.
                pole.erase("layer");
                Json flagArt = RoundedBoxArt(0.8, 0.55, Palette::goal, 3);
                flagArt["cornerRadius"] = 0.05;
                Json flag = {{"name", "Flag"}, {"position", P3(0.45, 2.6)}, {"components", Json::array({flagArt})}};
                // The name is fixed, not numbered, because the root's goalAnimation refers to
                // "Goal" and its Animator.
                children.push_back({{"name", "Goal"},
                                    {"position", P3(p.x, p.y)},
                                    {"components", Json::array({{{"type", "Animator"}, {"controller", "Stages/Parts/GoalAnimation.json"}}})},
                                    {"children", Json::array({pole, flag})}});
                break;
            }
            case PieceKind::BouncePad: children.push_back(Part("Stages/Parts/BouncePad.json", uid("BouncePad"), p.x, p.y)); break;
            case PieceKind::MovingPlatform:
                // For this piece p.h is the distance travelled, straight up or down according to
                // its sign; there is no sideways travel.
                children.push_back(Part("Stages/Parts/MovingPlatform.json", uid("MovingPlatform"), p.x, p.y,
                                        {{"GimmickMovingPlatform", {{"travel", V2(0, p.h)}}}}));
                break;
            case PieceKind::CrumbleBridge: {
                // The bridge's planks are named from the stage's root.
                const std::string name = uid("CrumbleBridge");
                Json planks = Json::array();
                // The paths run from Plank0 to Plank5 and must match the children in the bridge's
                // template, so a change in the number of planks has to be made in both places.
                for (int k = 0; k < 6; ++k) planks.push_back(Ref(name + "/Plank" + std::to_string(k), "Rigidbody2D"));
                children.push_back(Part("Stages/Parts/CrumbleBridge.json", name, p.x, p.y, {{"GimmickCrumbleBridge", {{"planks", planks}}}}));
                break;
            }
            case PieceKind::Wind:
                // The size goes to both the collider and the art, and the angle to both the wind
                // and the art, so that what the player sees matches where and which way it blows.
                children.push_back(Part("Stages/Parts/Wind.json", uid("Wind"), p.x, p.y,
                                        {{"BoxCollider2D", {{"size", V2(p.w, p.h)}}},
                                         {"GimmickWind", {{"angle", p.angle}}},
                                         {"WindArt", {{"size", V2(p.w, p.h)}, {"angle", p.angle}}}}));
                break;
            // Written back exactly as held, without a name from uid, though it still counts
            // towards later seeds.
            case PieceKind::Foreign: children.push_back(p.raw); break;
        }
    }
    // This `name` is the document's own. The locals of the same name in the cases above hide it
    // only inside their braces.
    Json root = {{"name", name},
                 {"components", Json::array({{{"type", "StageManager"}, {"startPivot", Ref("Start")}, {"failHeight", failHeight},
                                              {"goalAnimation", Ref("Goal", "Animator")}}})},
                 {"children", children}};
    return root;
}

}  // namespace Project::Editor
