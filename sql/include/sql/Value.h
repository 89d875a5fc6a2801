#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace sql {

// A value bound to a statement parameter: NULL, an integer, a real or text.
using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

} // namespace sql
