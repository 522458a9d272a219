// StageLink: how a share code leaves the game and comes back in. On the desktop SHARE copies the code
// to the clipboard; in the browser it opens the phone's share sheet (the Web Share API) with the link
// to this page and "#stage=CODE", or copies that link where there is no share sheet. A link opened in
// the browser hands its code to the game (the page adds --stage-link CODE), which keeps the stage in
// My stages and plays it.
//
// Either way the outcome is the "stage_shared" event (`result`: "shared", "copied", "no_clipboard" or
// what went wrong; `length` of the code; `via` in the browser: "share" or "clipboard").
#pragma once
#include <functional>
#include <string>

namespace Project::Editor::StageLink {

// Sends the code on (at once on the desktop; in the browser the outcome comes later). The status line's
// text for the player.
std::string Share(const std::string& code);

// Told the status line's new text when a share in the browser is over ("Link shared", "Link copied:
// paste it to a friend", or what went wrong). The screen showing the status sets it and clears it when
// it goes.
inline std::function<void(const std::string&)> onOutcome;
inline const void* onOutcomeOwner = nullptr;  // the screen that set it

// The stage a link's code holds, kept as a received stage and played from My stages (its BACK returns
// there). A bad code opens My stages with the reason on its status line instead.
void Open(const std::string& code);

}  // namespace Project::Editor::StageLink
