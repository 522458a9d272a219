// Overlay: the immediate-mode overlay pass (OnGUI), drawing straight onto the screen after the world
// and the UI; nothing is drawn when there is no device or the frame's draws are not wanted.
#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Texture2D;

struct Overlay {
    static void DrawTexture(float x, float y, float w, float h, Texture2D& texture, Color tint);
    static void FillRect(float x, float y, float w, float h, Color c);
};

}  // namespace Engine
