/*
 * Copies a share code to the clipboard through SDL and reports the outcome as an event and as
 * status text; if video is not started or copying fails, the text gives just the code's length.
 */
#include "editor/StageLink.h"

#include "engine/app/EventLog.h"

#include <SDL.h>

namespace Project::Editor::StageLink {

std::string Share(const std::string& code) {
    const bool copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(code.c_str()) == 0;
    Engine::EventLog::Emit("stage_shared", {{"result", copied ? "copied" : "no_clipboard"}, {"length", code.size()}});
    return copied ? "Code copied (" + std::to_string(code.size()) + " characters): paste it to a friend"
                  : "Share code: " + std::to_string(code.size()) + " characters (no clipboard here)";
}

}  // namespace Project::Editor::StageLink
