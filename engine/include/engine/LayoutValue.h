#pragma once

#include <string>
#include <variant>

namespace engine {

// Value of a layout file's custom property.
using LayoutValue = std::variant<bool, double, std::string>;

} // namespace engine
