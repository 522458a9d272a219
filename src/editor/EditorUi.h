// EditorUi: the few GUI pieces the editor's screens build in code: rectangles, labels and buttons on the
// game's 750 x 1334 canvas, in the HUD's colours.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Project::Editor {

inline constexpr Engine::Color kPanel = Engine::Color::Hex(0x1d3557, 0.85f);
inline constexpr Engine::Color kChosen = Engine::Color::Hex(0xe76f51, 0.95f);

Engine::GameObject* UiRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                           Engine::Vector2 pivot, Engine::Vector2 position, Engine::Vector2 size);
// A white bold label filling `parent`, centred.
Engine::Text* Label(Engine::GameObject* parent, const std::string& text, int size);
// A panel-coloured button with a caption; its image (to recolour it).
Engine::Image* MakeButton(Engine::GameObject* parent, const std::string& name, const std::string& caption, Engine::Vector2 anchor,
                          Engine::Vector2 pivot, Engine::Vector2 position, Engine::Vector2 size, int fontSize, std::function<void()> onClick);

}  // namespace Project::Editor
