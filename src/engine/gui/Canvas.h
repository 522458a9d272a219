// Canvas: the root of a GUI tree, drawn over the world cameras in canvas sorting order. Each frame
// it sizes itself to the screen in canvas units (through its CanvasScaler, if any), lays out its
// rectangles top-down (grid layouts first), and draws its graphics in hierarchy order (later
// children on top), with canvas-group alpha and rect-mask clipping; graphics wholly outside their
// mask are skipped. The input event dispatcher asks it what lies under the pointer.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <vector>

namespace Engine {

class DrawList;
class Graphic;
class GameObject;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Pixels per canvas unit (set each layout from the scaler and the screen).
    float scaleFactor() const { return scale; }
    // Canvas size in canvas units.
    Vector2 size() const { return canvasSize; }

    // Sizes, places and lays out the tree for a screen of that many pixels.
    void Layout(int screenWidth, int screenHeight);
    void Build(DrawList& list, SDL_Renderer* renderer, int screenWidth, int screenHeight);
    // Graphics that take the pointer at a screen pixel (origin bottom-left), topmost first.
    void RaycastAll(Vector2 screen, std::vector<Graphic*>& out) const;

    void Awake() override;

private:
    float scale = 1;
    Vector2 canvasSize{750, 1334};
};

}  // namespace Engine
