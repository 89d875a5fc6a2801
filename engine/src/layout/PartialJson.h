#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// A JSON text read as far as it is valid: on a syntax error the values read before it are kept
// (open objects and arrays hold what they had), and the fault is described with its line and column.
struct PartialJson {
    nlohmann::json value;
    bool complete = false;
    size_t errorLine = 0;
    size_t errorColumn = 0;
    std::string errorMessage;
};

PartialJson parsePartialJson(const std::string& text);

} // namespace engine
