// The editor's pointer: one finger (or the mouse) selects, places, moves, stretches and pans; two
// fingers pinch to zoom and pan together; the wheel zooms at the pointer.
#include "editor/StageEditor.h"

#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/gui/EventSystem.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace Project::Editor {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Pieces that stand on the ground: placed on the ground top under the tap.
bool StandsOnGround(PieceKind k) {
    // Kinds that fall to the default are placed at the snapped height of the tap itself, with no
    // search for ground.
    switch (k) {
        case PieceKind::Slope: case PieceKind::Wall: case PieceKind::Lava: case PieceKind::Saw: case PieceKind::Belt:
        case PieceKind::Respawn: case PieceKind::Start: case PieceKind::Goal: case PieceKind::BouncePad:
        case PieceKind::CrumbleBridge: return true;
        default: return false;
    }
}

}  // namespace

// Gives the point of the z = 0 plane under a screen point: the camera stands at a negative z, so
// its distance to that plane is -z. Without a camera the screen point comes back unchanged.
Vector2 StageEditor::ScreenToWorld(Vector2 screen) const {
    if (!camera) return screen;
    const float distance = -camera->transform().position().z;
    const Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, distance});
    return {w.x, w.y};
}

// With a step of 0.5, 1.3 becomes 1.5 (2.6 steps round to 3). A step of zero or less turns
// snapping off, which also avoids dividing by zero.
float StageEditor::Snap(float v) const { return gridStep > 0 ? std::round(v / gridStep) * gridStep : v; }

// Grows with the view's size, so a handle keeps the same size on the screen at each zoom. At an
// orthographicSize of 10 it is 0.25 world units.
float StageEditor::HandleRadius() const { return camera ? camera->orthographicSize * 0.025f : 0.25f; }

// Tests the middle of the right edge first, then the middle of the top edge, so width wins where
// both are in reach on a small piece. `which` is written only on a hit.
bool StageEditor::HandleHit(Vector2 world, Drag& which) const {
    if (selected < 0 || selected >= static_cast<int>(doc.pieces.size())) return false;
    const Piece& p = doc.pieces[static_cast<size_t>(selected)];
    Vector2 lo, hi;
    p.Bounds(lo, hi);
    const float r = HandleRadius() * 3.0f;  // a finger's width
    if (p.Stretches() && glm::length(world - Vector2(hi.x, (lo.y + hi.y) / 2)) <= r) return which = Drag::StretchWidth, true;
    if (p.StretchesUp() && glm::length(world - Vector2((lo.x + hi.x) / 2, hi.y)) <= r) return which = Drag::StretchHeight, true;
    return false;
}

void StageEditor::Update() {
    using Engine::Input;
    using Engine::KeyMod;
    if (Input::GetKeyDown("Z", KeyMod::Ctrl)) Undo();
    if (Input::GetKeyDown("Y", KeyMod::Ctrl) || Input::GetKeyDown("Z", KeyMod::Ctrl | KeyMod::Shift)) Redo();
    if (Input::GetKeyDown("S", KeyMod::Ctrl)) Save();
    if (Input::GetKeyDown("Delete") || Input::GetKeyDown("Backspace")) DeleteSelected();
    // The keys have no pointer position to zoom about, so they use the middle of the screen.
    const Vector2 centre = ScreenToWorld({Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f});
    if (Input::GetKeyDown("=") || Input::GetKeyDown("Keypad +") || Input::GetKeyDown("=", KeyMod::Shift)) Zoom(0.8f, centre);
    if (Input::GetKeyDown("-") || Input::GetKeyDown("Keypad -")) Zoom(1.25f, centre);
    // Each wheel step multiplies the view by 0.9, so two steps give 0.81 and one step back about
    // 1.11. The power keeps fractional steps smooth.
    if (const float wheel = Input::WheelThisFrame(); wheel != 0)
        Zoom(std::pow(0.9f, wheel), ScreenToWorld(Input::mousePosition()));

    const Vector2 screen = Input::mousePosition();
    // Two fingers: pinch and pan together (a drag in progress ends where it is).
    const auto fingers = Input::PointersDown();
    if (fingers.size() >= 2) {
        const Vector2 a = fingers[0].second, b = fingers[1].second;
        // Distance and midpoint are in pixels. The first frame of a pinch just stores them; later
        // frames compare with the stored pair, then replace it.
        const float distance = glm::length(a - b);
        const Vector2 mid = (a + b) * 0.5f;
        if (drag != Drag::Pinch) {
            // Records the move or stretch as a change before the pinch takes over `drag`; once
            // that is Pinch, PointerUp would no longer record it. A pan leaves nothing to record.
            if (drag != Drag::None && drag != Drag::Pan) PointerUp();
            drag = Drag::Pinch;
            pinchDistance = distance;
            pinchMid = mid;
        } else if (camera && distance > 1 && pinchDistance > 1) {
            // The stage stays under the fingers: first the point under their old midpoint is brought
            // under the new one, then the view zooms about it.
            const Vector2 moved = ScreenToWorld(pinchMid) - ScreenToWorld(mid);
            Vector3 pos = camera->transform().position();
            camera->transform().setPosition({pos.x + moved.x, pos.y + moved.y, pos.z});
            // Fingers going from 100 to 125 pixels apart give 0.8, the same factor as one press of
            // +. The midpoint is converted again here because the camera has just moved.
            Zoom(pinchDistance / distance, ScreenToWorld(mid));
            pinchDistance = distance;
            pinchMid = mid;
        }
    } else if (drag == Drag::Pinch) {
        // With one finger still down the state stays Pinch, so that finger does not start to pan
        // or drag a piece until it too is lifted.
        drag = fingers.empty() ? Drag::None : Drag::Pinch;
    } else {
        if (Input::GetMouseButtonDown()) {
            // Buttons take their own presses.
            if (!Engine::EventSystem::RaycastTopmost(screen)) {
                dragStartScreen = screen;
                PointerDown(ScreenToWorld(screen));
            }
        } else if (Input::GetMouseButton() && drag != Drag::None) {
            // A press that began on a button leaves `drag` at None, so sliding off the button onto
            // the stage moves nothing.
            PointerMove(ScreenToWorld(screen), screen);
        }
        if (Input::GetMouseButtonUp() && drag != Drag::None) PointerUp();
    }
    // Comes after keys and pointer, so the changes one frame makes are built together, once.
    if (dirty) Rebuild();
}

// Sets up what PointerMove and PointerUp need: the start point, the piece as it was and the
// document as it was. Place and Gap return early because they do their own bookkeeping; for Place,
// the last line would otherwise store a document that already holds the new piece, and undo would
// not remove it.
void StageEditor::PointerDown(Vector2 world) {
    dragStartWorld = world;
    dragChanged = false;
    if (tool == Tool::Place) {
        PlaceAt(world);
        return;
    }
    if (tool == Tool::Gap) {
        CutGap(world);
        return;
    }
    Drag handle = Drag::None;
    // The selected piece's handles are tried before the pieces, so a handle lying over a neighbour
    // still stretches instead of selecting the neighbour.
    if (HandleHit(world, handle)) {
        drag = handle;
    } else if (const int hit = doc.PieceAt(world, HandleRadius() * 0.5f); hit >= 0) {
        selected = hit;
        drag = Drag::Move;
        const Piece& p = doc.pieces[static_cast<size_t>(hit)];
        SetStatus(std::string(KindName(p.kind)) + (p.kind == PieceKind::Foreign ? " (" + p.raw.value("name", std::string("?")) + ")" : ""));
    } else {
        selected = -1;
        drag = Drag::Pan;
    }
    if (selected >= 0) dragOriginal = doc.pieces[static_cast<size_t>(selected)];
    dragBefore = doc;
}

void StageEditor::PointerMove(Vector2 world, Vector2 screenPoint) {
    if (drag == Drag::Pan) {
        if (!camera) return;
        // The stage follows the finger: the world point first touched stays under it.
        const Vector2 now = ScreenToWorld(screenPoint);
        Vector3 pos = camera->transform().position();
        // The camera moves by the difference between the point first touched and the point now
        // under the finger. If x = 10 was touched and the finger now reads 12, the camera goes 2
        // to the left and the finger reads 10 again.
        camera->transform().setPosition({pos.x + dragStartWorld.x - now.x, pos.y + dragStartWorld.y - now.y, pos.z});
        return;
    }
    if (selected < 0 || selected >= static_cast<int>(doc.pieces.size())) return;
    Piece& p = doc.pieces[static_cast<size_t>(selected)];
    const Piece before = p;
    // Each move starts again from the piece as it was when the drag began, so snapping and
    // clamping do not add up from one event to the next.
    p = dragOriginal;
    if (drag == Drag::Move) {
        // The distance dragged is snapped, not the position, so a piece that lies off the grid
        // keeps its offset from it.
        const float dx = Snap(world.x - dragStartWorld.x), dy = Snap(world.y - dragStartWorld.y);
        p.Move(dx, dy);
    } else if (drag == Drag::StretchWidth) {
        const double right = Snap(world.x);
        const bool centred = p.kind == PieceKind::SlowArea || p.kind == PieceKind::Wind;
        const double left = centred ? p.x - p.w / 2 : p.x;
        // A piece is at least two grid steps wide. The left edge stays put: for the kinds whose x
        // is their centre, the centre is worked out again from it. A centred piece from 2 to 6
        // dragged to 8 gets width 6 and x = 5.
        const double width = std::max(static_cast<double>(gridStep) * 2, right - left);
        if (centred) p.x = left + width / 2;
        p.w = width;
    } else if (drag == Drag::StretchHeight) {
        const double top = Snap(world.y);
        switch (p.kind) {
            // Not clamped, so pulling the handle below the slope's start gives a negative height,
            // a slope that falls.
            case PieceKind::Slope: p.h = top - p.y; break;
            case PieceKind::Wall: p.h = std::max(0.5, top - p.y); break;
            case PieceKind::SlowArea: {
                // y is the area's centre, so the bottom edge is held and the centre moves up by
                // half of what the height gains.
                const double bottom = p.y - p.h / 2, height = std::max(1.0, top - bottom);
                p.h = height, p.y = bottom + height / 2;
                break;
            }
            // For the saws h is the blade's radius. This kind's centre lies 0.2 below p.y, the
            // same offset Recognise undoes when reading: with p.y = 0 and the handle at 1, the
            // radius is 1.2.
            case PieceKind::Saw: p.h = std::clamp(top - (p.y - 0.2), 0.5, 4.0); break;
            case PieceKind::HangingSaw:
            case PieceKind::StandingSaw: p.h = std::clamp(top - p.y, 0.4, 3.0); break;
            // h is the platform's vertical travel and may be negative, for a platform that goes
            // down.
            case PieceKind::MovingPlatform: p.h = std::clamp(top - 0.25 - p.y, -20.0, 20.0); break;
            case PieceKind::Wind: {
                const double bottom = p.y - p.h / 2, height = std::max(1.0, top - bottom);
                p.h = height, p.y = bottom + height / 2;
                break;
            }
            default: break;
        }
    }
    // Compares with the piece before this event, so moves inside one grid step do not rebuild the
    // stage.
    if (!(p == before)) {
        dragChanged = true;
        dirty = true;
    }
}

// A whole drag becomes one undo step, from the document kept at its start. A tap that just selects
// changes nothing and records nothing.
void StageEditor::PointerUp() {
    if (drag != Drag::Pan && drag != Drag::Pinch && dragChanged) Change(dragBefore);
    drag = Drag::None;
    dragChanged = false;
}

void StageEditor::PlaceAt(Vector2 world) {
    Vector2 at(Snap(world.x), Snap(world.y));
    if (StandsOnGround(placeKind)) {
        // The search starts 1.5 above the tap, so a tap a little inside the ground can still find
        // its top. Ground 4 or more below the tap is ignored, and the piece stays at the tapped
        // height.
        const double ground = doc.GroundBelow(at.x, at.y + 1.5);
        if (ground > at.y - 4) at.y = static_cast<float>(ground);
    }
    const StageDocument before = doc;
    Piece piece = NewPiece(placeKind, at);
    if (placeKind == PieceKind::Slope) piece.power = placePower;
    if (placeKind == PieceKind::Start || placeKind == PieceKind::Goal) {
        // One start and one goal: they move.
        const int existing = doc.Find(placeKind);
        if (existing >= 0) {
            // The old one is overwritten in place, so the indices of the other pieces stay valid.
            doc.pieces[static_cast<size_t>(existing)] = piece;
            selected = existing;
        } else {
            doc.pieces.push_back(piece);
            selected = static_cast<int>(doc.pieces.size()) - 1;
        }
    } else {
        doc.pieces.push_back(piece);
        selected = static_cast<int>(doc.pieces.size()) - 1;
    }
    tool = Tool::Select;
    paletteChoice = -1;
    UpdateButtons();
    SetStatus(std::string(KindName(placeKind)) + " placed: drag to move it, its handles to stretch it");
    // The finger that placed it may drag it on at once; the placing and the drag are one change, which
    // the finger's lifting records.
    drag = Drag::Move;
    dragOriginal = doc.pieces[static_cast<size_t>(selected)];
    dragBefore = before;
    dragChanged = true;
    dirty = true;
}

void StageEditor::CutGap(Vector2 world) {
    tool = Tool::Select;
    paletteChoice = -1;
    UpdateButtons();
    const float x = Snap(world.x);
    // Cuts the first ground run whose inside holds the snapped x and whose top is at most 2 below
    // or 6 above the tap. A tap exactly on a run's end does not count.
    for (size_t i = 0; i < doc.pieces.size(); ++i) {
        const Piece& g = doc.pieces[i];
        if (g.kind != PieceKind::Ground || x <= g.x || x >= g.x + g.w || world.y > g.y + 2 || world.y < g.y - 6) continue;
        constexpr double half = 1.5;
        const StageDocument before = doc;
        Piece left = g, right = g;
        // A run from 0 to 10 cut at 4 leaves 0 to 2.5 and 5.5 to 10. Cut at 1, the left part comes
        // to zero and is dropped, so the ground starts at 2.5.
        left.w = std::max(0.0, x - half - g.x);
        right.x = x + half;
        right.w = std::max(0.0, g.x + g.w - right.x);
        // `g` refers into this vector, so both halves must be worked out before the erase. The
        // right half goes in first and the left half at the same index, which puts them in
        // left-to-right order where the run was.
        doc.pieces.erase(doc.pieces.begin() + static_cast<long>(i));
        if (right.w > 0.01) doc.pieces.insert(doc.pieces.begin() + static_cast<long>(i), right);
        if (left.w > 0.01) doc.pieces.insert(doc.pieces.begin() + static_cast<long>(i), left);
        // The indices after the cut have shifted, so the old selection could point at another
        // piece.
        selected = -1;
        Change(before);
        SetStatus("A gap of 3 cut in the ground: stretch the ground on either side to change it");
        return;
    }
    SetStatus("A gap is cut in a ground run: tap on the ground");
}

}  // namespace Project::Editor
