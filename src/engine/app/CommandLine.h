// CommandLine: the rules every option value of the executable is checked against, and the one place
// that turns a wrong command line into one line on stderr and exit code 1. Each rule says in words
// what it accepts, so a new option gets a clear message by using one of them.
#pragma once
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace Engine::CommandLine {

inline constexpr long long kLargestWholeNumber = 2147483647;

// A whole number from `lowest` to `highest`, nothing else in the text: "-1", "abc", "1.5" and
// "99999999999999999999" fail with "expects a whole number from 0 to 2147483647, got ...".
CLI::Validator WholeNumber(long long lowest, long long highest = kLargestWholeNumber);
// WIDTHxHEIGHT in pixels, each side from 1 to `largest`, nothing after it.
CLI::Validator ScreenSize(int largest);
bool ParseScreenSize(const std::string& text, int largest, int& width, int& height);
// The name of a file that exists and is not a folder; `what` names it in the message ("stage file").
CLI::Validator ExistingFile(const std::string& what);

// Parses the command line. On a mistake it prints "stretchcar: <what is wrong>" and a pointer to
// --help to stderr and gives 1; after --help it prints the help and gives 0; nullopt: run the game.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);
// Prints "stretchcar: <line>" to stderr and gives 1, for mistakes found after parsing.
int Refuse(const std::string& line);

}  // namespace Engine::CommandLine
