#pragma once

#include <cstdint>
#include <string>

namespace linkstow {

class SettingsReader;

// What the window takes from the settings when it first becomes active.
struct StartSettings
{
    int32_t nameLengthLimit = 40;
    std::string defaultFolder;
};

// Reads NameLength (default 40) and DefaultFolder (default empty) of the section OPTIONS.
StartSettings readStartSettings(const SettingsReader& reader);

} // namespace linkstow
