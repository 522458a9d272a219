/*
 * Sends each line through Write, which remembers the latest error, calls the hook and then decides
 * whether stderr gets the line. LogCapture borrows the hook and the quiet switch for its lifetime,
 * so nested captures must end in the reverse order of their start.
 */
#include "engine/app/Log.h"

#include <cstdio>

namespace Engine {
namespace {
Log::Hook gHook;
bool gVerbose = false;
bool gQuiet = false;
std::string gLastError;
}  // namespace

void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }

void Log::Write(LogLevel level, std::string_view text) {
    std::string line(text);
    if (level == LogLevel::Error) gLastError = line;
    // Called before the quiet and verbose tests, so the hook also gets info lines that are never
    // printed.
    if (gHook) gHook(level, line);
    if (gQuiet) return;
    if (level == LogLevel::Info && !gVerbose) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

Log::Hook Log::SetHook(Hook hook) {
    Hook old = std::move(gHook);
    gHook = std::move(hook);
    return old;
}

void Log::SetVerbose(bool verbose) { gVerbose = verbose; }
void Log::SetQuiet(bool quiet) { gQuiet = quiet; }
const std::string& Log::LastError() { return gLastError; }

LogCapture::LogCapture(bool quiet) : wasQuiet(gQuiet) {
    // The hook holds this object's address, which is why a capture cannot be copied. The previous
    // hook hears nothing until the destructor puts it back.
    previous = Log::SetHook([this](LogLevel level, const std::string& text) { lines.push_back({level, text}); });
    gQuiet = quiet;
}

LogCapture::~LogCapture() {
    Log::SetHook(std::move(previous));
    gQuiet = wasQuiet;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines) n += l.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
