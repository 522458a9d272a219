#include "flow/Director.h"

#include "engine/core/Registry.h"

namespace Project::Common {

void Director::Awake() { tempData = std::make_unique<Project::Game::TemporaryDataStore>(); }

}  // namespace Project::Common

using Project::Common::Director;
REGISTER_COMPONENT(Director, "Director") {}
