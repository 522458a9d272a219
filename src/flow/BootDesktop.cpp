/*
 * Hands a failure line to the error screen, with a test for a pending stop signal.
 */
#include "flow/Boot.h"

#include "engine/app/Application.h"
#include "engine/render/ErrorScreen.h"

namespace Project::Game {

void Boot::ShowFailure(Engine::RenderDevice& device, const std::string& line) {
    Engine::ErrorScreen::Show(device, line, [] { return Engine::Application::stopSignal() != 0; });
}

}  // namespace Project::Game
