#pragma once

#include "engine/Layer.h"

#include <cstddef>
#include <functional>
#include <string>

// Asks for the local player's name over the running screen, for the desktop games service; the
// game draws it (DesktopGamesService::Screens::name makes one).
class ProfileNameView : public engine::Layer {
public:
    static constexpr size_t MAX_LENGTH = 16;
    using Confirmed = std::function<void(const std::string& name)>;
    using Cancelled = std::function<void()>;

    // Adds it over the running screen; false when there is none.
    virtual bool show() = 0;

    // What a name may be: letters, digits, blanks, '-' and '_' only, at most MAX_LENGTH; blanks
    // trimmed.
    static std::string cleanName(const std::string& name);
};
