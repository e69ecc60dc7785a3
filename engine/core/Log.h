#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Velmora {

enum class LogLevel { Info, Warning, Error };

// The engine's error reporting: failures inside component callbacks, damaged files moved aside, and the like.
// Goes to stderr unless a sink is installed (tests install one to assert on reports).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Returns the previous sink; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void SetQuiet(bool quiet); // drop Info lines (headless runs)
};

} // namespace Velmora
