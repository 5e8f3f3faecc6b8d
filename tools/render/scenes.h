#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Dravlin::Rendering {

struct SceneOptions
{
    std::string plugin;  // the built Tonquil.so
    std::string out;     // folder of the pictures
    double zoom = 1;
    float scale = 1;
    std::string suffix;  // after each picture's name
    // When set, the takes are shown as begun at this moment (milliseconds since 1970) and
    // then every FixedTakeClock::kSpacingMillis, instead of when they were played.
    std::optional<int64_t> takeClock;
};

// Each writes its pictures into the out folder and answers false when one could not be made.
// The editor of the built plug-in with what was played: five takes, one of them selected.
bool renderTakes(const SceneOptions& options);
// One take with every kind of message, before the project's start and far into it.
bool renderEventKinds(const SceneOptions& options);
// A take of 100 000 events, its table scrolled to the middle.
bool renderLongTake(const SceneOptions& options);
// The chord and scale page for several sets of held notes.
bool renderChords(const SceneOptions& options);
// The settings page in each of its states, against a server of the tool's own.
bool renderSettingsStates(const SceneOptions& options);

}  // namespace Dravlin::Rendering
