/*
 * Sends a message to the installed sink if there is one, otherwise to stderr; the quiet flag is
 * read only on the stderr path, so a sink still receives Info lines.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace Velmora {
namespace {
// Local static, so logging during another static's construction finds the sink already built.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool quietInfo = false;
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    if (level == LogLevel::Info && quietInfo) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void Log::SetQuiet(bool quiet) {
    quietInfo = quiet;
}

} // namespace Velmora
