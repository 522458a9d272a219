// StageDocument: a stage as the editor holds it, a list of pieces laid out on the stage plane (ground
// runs, slopes, walls, pits, lava, saws, belts, coins, slow areas, respawn points, the start and the
// goal), and the conversion to and from the stage file format that --stage plays.
//
// A piece writes the same objects as the stage generator (tools/stagegen/make_stages.py) writes for it,
// so a made stage looks and plays like a shipped one. Reading goes the other way: the generator's
// objects become pieces again (a lava pool and the pit floor under it are one piece, a slope and its
// power area one), and anything the editor does not know (a gimmick of a later version, hand-written
// objects) is kept as it stands, a "foreign" piece that can only be moved or deleted. The backdrop is
// not kept: it follows the theme and the stage's length.
//
// Units are world units; x grows towards the goal, y up; ground tops of a new stage sit at y = 0.
#pragma once
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Project::Editor {

enum class PieceKind {
    Ground,      // x, y: left end and top; w: length; h: depth below the top
    Slope,       // x, y: foot; w: run; h: rise (negative: downhill); power: a power area along it
    Wall,        // x, y: left foot on the ground line; w, h: width and height above the ground
    Pit,         // a pit's floor: x, y: left end and top; w: width (drawn in wall colours)
    Lava,        // x, y: left end on the ground line; w: width; h: depth of the pool (its floor under it)
    Saw,         // a saw over a pit: x, y: the pit's left end on the ground line; w: pit width; h: radius
    HangingSaw,  // x, y: centre; h: radius; an arm up out of sight
    StandingSaw, // x, y: centre; h: radius; a post down to below the ground
    Belt,        // x, y: left end on the ground line; w: length; speed: signed (positive towards the goal)
    Coin,        // x, y: centre; value
    SlowArea,    // x, y: centre; w, h; stroke: the solution (relative to where it begins)
    Respawn,     // x, y: on the ground line
    Start,       // x, y: where the car starts (just above the ground)
    Goal,        // x, y: the pole's foot
    BouncePad,      // x, y: the base's centre on the ground
    MovingPlatform, // x, y: centre at its start; h: how far up it travels
    CrumbleBridge,  // x, y: the first plank's centre (six planks a unit apart to the right)
    Wind,           // x, y: centre; w, h: the area; angle: the way it blows (degrees, 90 up)
    Foreign,     // raw: the object as it was read
};

// The piece's name in files and on the palette ("Ground", "HangingSaw").
const char* KindName(PieceKind kind);
std::optional<PieceKind> KindFromName(const std::string& name);

struct Piece {
    PieceKind kind = PieceKind::Ground;
    double x = 0, y = 0;
    double w = 0, h = 0;
    double speed = 0;   // belt
    double value = 5;   // coin
    bool power = false; // slope
    double angle = 90;  // wind
    std::vector<Engine::Vector2> stroke;  // slow area
    nlohmann::json raw;                   // foreign

    // The rectangle the piece covers on the stage plane (for picking, outlines and handles).
    void Bounds(Engine::Vector2& lo, Engine::Vector2& hi) const;
    // Whether the piece has a width / a height the editor may stretch.
    bool Stretches() const;
    bool StretchesUp() const;
    // Moves the piece by (dx, dy).
    void Move(double dx, double dy);
    bool operator==(const Piece& o) const;
};

enum class Theme { Meadow, Canyon, City };
const char* ThemeName(Theme theme);
std::optional<Theme> ThemeFromName(const std::string& name);

struct StageDocument {
    std::string name = "MyStage";
    Theme theme = Theme::Meadow;
    double failHeight = -12.0;
    std::vector<Piece> pieces;

    // A new stage: ground behind the start closed by a wall, the start, a run of ground and the goal.
    static StageDocument New();
    // The stage file's object (what --stage reads).
    nlohmann::json ToJson() const;
    std::string ToText() const;  // pretty, one space per level (as the generator writes)
    // A stage file's object as pieces; nullopt and `error` when it is no stage (no StageManager at its
    // root).
    static std::optional<StageDocument> FromJson(const nlohmann::json& stage, std::string& error);
    static std::optional<StageDocument> FromText(const std::string& text, std::string& error);

    // The index of the topmost piece whose bounds hold `p` (pieces later in the list first; small
    // pieces before the ground they stand on), or -1.
    int PieceAt(Engine::Vector2 p, double slack = 0) const;
    int Find(PieceKind kind) const;
    // The highest ground top (ground, pit floor or lava pit floor) at `x` below `y`; y − 3 without one.
    double GroundBelow(double x, double y) const;
    bool operator==(const StageDocument& o) const;
};

// A piece of `kind` placed at `p` with the sizes the palette gives it (snapped to the grid by the
// caller).
Piece NewPiece(PieceKind kind, Engine::Vector2 p);

}  // namespace Project::Editor
