/*
 * Works out the outlines, names and starting sizes of pieces, and answers questions about a whole
 * stage: what lies under a point, where a kind stands, how high the floor is. Bounds is the shared
 * geometry: PieceAt picks by the same rectangle the editor draws its outline and handles from.
 * Text passes through JSON both ways, ToText printing what ToJson builds and FromText parsing
 * before FromJson reads the object. Pieces and documents are plain values, so a copied document is
 * a full snapshot that undo can keep.
 */
#include "editor/StageDocument.h"
#include "editor/StageFormat.h"

#include <algorithm>
#include <cmath>

namespace Project::Editor {

using Json = nlohmann::json;
using Engine::Vector2;
using Detail::kDepth;

// The switch has no default, so a compiler can warn when a new kind is left out. The return after
// it serves a value outside the enum.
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

// Tries each kind's own name, so KindName is the one table to keep up. The loop needs Foreign to
// stay the last enumerator: a kind added after it would never be found.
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

// Matches the exact lower-case names. A new theme has to be added to this list as well as to
// ThemeName.
std::optional<Theme> ThemeFromName(const std::string& name) {
    for (Theme t : {Theme::Meadow, Theme::Canyon, Theme::City})
        if (name == ThemeName(t)) return t;
    return std::nullopt;
}

// ---------------------------------------------------------------- pieces

void Piece::Bounds(Vector2& lo, Vector2& hi) const {
    // What w and h mean depends on the kind, so each has its own rectangle. A downhill slope has a
    // negative h, hence the min and max: with y = 0 and h = -2 it covers -3 to 0, one unit of body
    // below the lower end. Ground counts at most 1.5 units of its depth.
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
            // Covers the whole travel and not just the platform: h = 3 gives y - 0.25 to y + 3.25.
            lo = {fx - 1.5f, fy - 0.25f + std::min(0.0f, fh)}, hi = {fx + 1.5f, fy + 0.25f + std::max(0.0f, fh)};
            return;
        case PieceKind::CrumbleBridge: lo = {fx - 0.5f, fy - 0.2f}, hi = {fx + 5.5f, fy + 0.4f}; return;
        case PieceKind::Wind: lo = {fx - fw / 2, fy - fh / 2}, hi = {fx + fw / 2, fy + fh / 2}; return;
        case PieceKind::Foreign: lo = {fx - 0.5f, fy - 0.5f}, hi = {fx + 0.5f, fy + 0.5f}; return;
    }
    lo = hi = {fx, fy};  // no kind of piece: its point
}

// The hanging and standing saws are missing here because their size is a radius kept in h; they
// stretch through StretchesUp alone.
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
    // A foreign piece holds its place twice, in x, y and in its raw object, and both must move
    // together. The position is edited as a copy, padded with zeros to three numbers, and put back
    // only if its first two entries are numbers; otherwise raw stays as it was read.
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
    // Compares fields the kind does not use too, so two coins with different w are unequal.
    return kind == o.kind && x == o.x && y == o.y && w == o.w && h == o.h && speed == o.speed && value == o.value &&
           power == o.power && angle == o.angle && stroke == o.stroke && raw == o.raw;
}

// Kinds without a case keep the Piece defaults, with w and h at 0, since their Bounds do not read
// them.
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
        // Lifts the car's point just off the ground. Bounds takes the same 0.05 off again, so the
        // outline's foot rests on the given y.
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
    // The wall fills x from -11 to -10, the lead ground -10 to 0 and the run 0 to 30, so the floor
    // has no seam gap. The goal at 27 leaves three units of ground behind it.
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

double StageDocument::GroundBelow(double x, double y) const {
    // The fallback is y - 3, but `found` lets the first real floor replace it even when it is
    // deeper, say at y - 10. After that the higher top wins. A lava pool counts by its floor: at y
    // = 0 with h = 1.2 that is -1.8.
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

// The editor takes its cleared checksum from this text, so a change of layout here would make
// stages already cleared count as not cleared.
std::string StageDocument::ToText() const { return ToJson().dump(1) + "\n"; }

std::optional<StageDocument> StageDocument::FromText(const std::string& text, std::string& error) {
    // The false turns exceptions off: bad text gives a discarded value, which becomes nullopt and
    // a message.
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
    // Walks from the last piece to the first and replaces the best only for a strictly smaller
    // area, so of two equal pieces the later one stays. A coin (0.81) beats the 8-unit ground
    // under it (up to 12). Slack widens the hit test but not the compared area.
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
    // The order of the pieces counts: the same pieces listed differently make another document.
    return name == o.name && theme == o.theme && failHeight == o.failHeight && pieces == o.pieces;
}

}  // namespace Project::Editor
