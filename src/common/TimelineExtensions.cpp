/*
 * Searches a timeline's outputs in order for a stream name and binds the component to the first
 * match.
 */
#include "common/TimelineExtensions.h"

#include "engine/core/GameObject.h"

namespace MyLib {

bool TimelineExtensions::Bind(Engine::PlayableDirector* player, const std::string& bindName, Engine::Component* component) {
    if (!player || !player->playableAsset) return false;
    for (const auto& track : player->playableAsset->outputs)
        if (track.streamName == bindName) {
            player->SetGenericBinding(&track, component);
            return true;
        }
    return false;
}

bool TimelineExtensions::BindName(Engine::PlayableDirector* player, Engine::Component* component) {
    // The null test must come first, because the name is read through the component.
    return component && Bind(player, component->gameObject()->name, component);
}

}  // namespace MyLib
