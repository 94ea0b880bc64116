/*
 * Fills the start settings from the section OPTIONS, one read for each value.
 */
#include "settings/start_settings.h"

#include "settings/settings_reader.h"

namespace linkstow {

StartSettings readStartSettings(const SettingsReader& reader)
{
    // The fallbacks come from the member initialisers of StartSettings, so they are stated once.
    const StartSettings defaults;
    StartSettings settings;
    settings.nameLengthLimit = reader.ReadNumber("OPTIONS", "NameLength", defaults.nameLengthLimit);
    settings.defaultFolder = reader.ReadText("OPTIONS", "DefaultFolder", defaults.defaultFolder);
    return settings;
}

} // namespace linkstow
