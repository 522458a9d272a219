#include "flow/Boot.h"

namespace Project::Game {

// The page shows the failure line it reads from the log: a browser cannot wait in a loop of its own.
void Boot::ShowFailure(Engine::RenderDevice&, const std::string&) {}

}  // namespace Project::Game
