// GuiFixture: a clean engine with a 750 × 1334 headless screen, a canvas, an event dispatcher,
// helpers to add rectangles and to press, move and release the pointer, and a probe that records
// the pointer events it receives.
#pragma once
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/RenderDevice.h"

#include <string>
#include <vector>

// Gives GUI tests a canvas to put boxes on, synthetic pointer input and two components that log
// the callbacks they get. A test adds boxes, attaches probes to them, injects pointer events, runs
// frames and then reads the logs. Derived fixtures that override SetUp call this one first, since
// Box needs the canvas object.
class PointerProbe : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler,
                     public Engine::IPointerClickHandler {
public:
    // Entries stay in call order and add up across gestures, so a test that compares a whole log
    // clears it first.
    std::vector<std::string> log;
    void OnPointerDown(Engine::PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { log.push_back("up"); }
    void OnPointerEnter(Engine::PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { log.push_back("exit"); }
    void OnPointerClick(Engine::PointerEventData&) override { log.push_back("click"); }
};

class DragProbe : public Engine::Component,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
public:
    // One "drag" is added per OnDrag call, so a longer movement can log several between "begin"
    // and "end".
    std::vector<std::string> log;
    void OnBeginDrag(Engine::PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(Engine::PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { log.push_back("end"); }
};

class GuiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This size puts the screen centre at (375, 667), the point many tests press.
        device = Engine::RenderDevice::CreateHeadless(750, 1334);
        canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    void TearDown() override {
        // The base tears down first, while the device still exists; only then is the device
        // released.
        EngineFixture::TearDown();
        device.reset();
    }
    // A rectangle at a position of its parent's centre (canvas units), with an image to hit.
    Engine::GameObject* Box(const std::string& name, Engine::Vector2 centre, Engine::Vector2 size,
                            Engine::GameObject* parent = nullptr) {
        // Without a parent the box goes directly under the canvas.
        auto* go = Engine::GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<Engine::RectTransform>();
        // Anchors and pivot keep their defaults here. A 200 × 100 box at {0, 0} on the unscaled
        // canvas covers x 275 to 475 and y 617 to 717.
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        go->AddComponent<Engine::Image>();
        return go;
    }
    // Takes screen pixels, not canvas units, and only injects the event; tests run a frame before
    // checking its effect.
    static void Press(Engine::Vector2 p) { Engine::Input::Inject({Engine::InputEventType::PointerDown, p}); }
    static void Move(Engine::Vector2 p) { Engine::Input::Inject({Engine::InputEventType::PointerMove, p}); }
    static void Release(Engine::Vector2 p) { Engine::Input::Inject({Engine::InputEventType::PointerUp, p}); }

    std::unique_ptr<Engine::RenderDevice> device;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::EventSystem* events = nullptr;
};
