/*
 * Builds canvas objects in code, with UiRect as the base of the other two helpers. Label adds a
 * text stretched over its parent, and MakeButton adds an image and a click handler, then puts a
 * Label on top.
 */
#include "editor/EditorUi.h"

#include "engine/core/Layers.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

namespace Project::Editor {

using Engine::Color;
using Engine::Vector2;


Engine::GameObject* UiRect(const std::string& name, Engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 position, Vector2 size) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->layer = Engine::Layers::NameToLayer("UI");
    auto* rt = go->AddComponent<Engine::RectTransform>();
    // With both anchors equal, `size` is the rectangle's own size. With anchors apart it is added
    // to the stretched span, so 0 fills the parent and -40 leaves 40 units free.
    rt->anchorMin = anchorMin, rt->anchorMax = anchorMax, rt->pivot = pivot;
    rt->anchoredPosition = position, rt->sizeDelta = size;
    return go;
}

Engine::Text* Label(Engine::GameObject* parent, const std::string& text, int size) {
    auto* go = UiRect("Caption", &parent->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = go->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->color = Color::White();
    t->alignment = Engine::TextAnchor::MiddleCenter;
    // The caption covers the whole button, so it must not take the touches meant for the image
    // below it.
    t->raycastTarget = false;
    return t;
}

Engine::Image* MakeButton(Engine::GameObject* parent, const std::string& name, const std::string& caption, Vector2 anchor, Vector2 pivot,
                          Vector2 position, Vector2 size, int fontSize, std::function<void()> onClick) {
    auto* go = UiRect(name, &parent->transform(), anchor, anchor, pivot, position, size);
    auto* image = go->AddComponent<Engine::Image>();
    image->color = kPanel;
    image->raycastTarget = true;
    auto* button = go->AddComponent<Engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    Label(go, caption, fontSize);
    return image;
}

}  // namespace Project::Editor
