#pragma once

#include <string>

// What `quillory --version` prints: the build's version and the identity of the word database it
// ships, the same hash a tournament server checks, so a player can tell two installs apart.
class VersionReport {
public:
    // resourceRoot: the folder holding the shipped word database.
    static std::string describe(const std::string& resourceRoot);
};
