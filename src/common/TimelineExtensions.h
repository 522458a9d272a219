// TimelineExtensions: binds a component to the output track of a timeline player by stream name.
#pragma once
#include "engine/anim/Timeline.h"

#include <string>

namespace MyLib {

struct TimelineExtensions {
    // Binds `component` to the first output track whose stream name equals `bindName`; false if none.
    static bool Bind(Engine::PlayableDirector* player, const std::string& bindName, Engine::Component* component);
    // Bind with the name of the component's object as the stream name.
    static bool BindName(Engine::PlayableDirector* player, Engine::Component* component);
};

}  // namespace MyLib
