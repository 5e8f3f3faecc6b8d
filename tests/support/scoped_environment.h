#pragma once

// Environment variables of the test process for one scope. Values are UTF-8 on every system;
// on Windows they reach both the C runtime's copy of the environment and the process's own,
// which the system's calls read.

#include <optional>
#include <string>

namespace Dravlin::Testing {

// The variable's value; nothing when it is not set.
std::optional<std::string> environmentValue(const std::string& name);

// Sets the variable, or removes it for nothing. On Windows an empty value removes it too.
void setEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

class ScopedEnvironment
{
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// TZ for one scope, read again by the C library when set and when put back: "UTC", "EST5EDT"
// and the like mean the same on Linux and to the C runtime on Windows. Nothing removes TZ,
// which leaves the system's own zone.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const std::optional<std::string>& zone);
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone();

private:
    std::optional<std::string> previous_;
};

}  // namespace Dravlin::Testing
