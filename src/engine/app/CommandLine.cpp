/*
 * Checks option texts and turns the outcome of parsing into an exit code. The validators test
 * their text with ReadWhole or against the file system and answer in CLI11's way, an empty string
 * for success and a message otherwise. Parse receives a failure as a CLI11 exception and passes
 * its message to Refuse, which writes it to stderr.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

namespace Engine::CommandLine {
namespace {

// from_chars takes no leading space or plus sign and stops at the first character that does not
// fit, so ptr must have reached the end: "12px" stops at the p and fails. An empty text or an
// overflow sets ec.
bool ReadWhole(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

CLI::Validator WholeNumber(long long lowest, long long highest) {
    const std::string accepted = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    // The lambda copies the limits and the message, because it runs after this function has
    // returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            if (ReadWhole(text, value) && value >= lowest && value <= highest) return {};
            return "expects " + accepted + ", got \"" + text + "\"";
        },
        "whole number " + std::to_string(lowest) + ".." + std::to_string(highest));
}

bool ParseScreenSize(const std::string& text, int largest, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    // The split is at the first x: "450x800" gives 450 and 800, while "450x800x2" leaves "800x2",
    // which fails. width and height are written just on success.
    if (!ReadWhole(text.substr(0, x), w) || !ReadWhole(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > largest || h > largest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

CLI::Validator ScreenSize(int largest) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int w = 0, h = 0;
            if (ParseScreenSize(text, largest, w, h)) return {};
            return "expects WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(largest) + " (e.g. 450x800), got \"" +
                   text + "\"";
        },
        "WIDTHxHEIGHT");
}

CLI::Validator ExistingFile(const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::error_code ec;
            // Asked first, so that a folder gets its own message instead of "no such".
            if (std::filesystem::is_directory(text, ec)) return "\"" + text + "\" is a folder, not a " + what;
            if (!std::filesystem::is_regular_file(text, ec)) return "no such " + what + " \"" + text + "\"";
            return {};
        },
        "FILE");
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    // Both help exceptions derive from CLI::ParseError, so they must be caught before it, or
    // --help would end as a mistake with code 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        return Refuse(std::string(e.what()) + " (see stretchcar --help)");
    }
    return std::nullopt;
}

int Refuse(const std::string& line) {
    std::fprintf(stderr, "stretchcar: %s\n", line.c_str());
    return 1;
}

}  // namespace Engine::CommandLine
