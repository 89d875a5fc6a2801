/*
 * Builds the version text, giving the word database's content hash or, if none can be had, the
 * reason.
 */
#include "app/VersionReport.h"

#include "BuildSettings.h"
#include "protocol/BankContentHash.h"

std::string VersionReport::describe(const std::string& resourceRoot) {
    std::string text = std::string("quillory ") + BuildSettings::VERSION + "\n";
    // Joined without a separator, so resourceRoot must bring its own: "res/" gives
    // "res/Quillory4.mp3".
    const std::string database = resourceRoot + "Quillory4.mp3";
    std::string error;
    const auto digest = protocol::BankContentHash::cachedOf(database, &error);
    if (digest) {
        text += "word database: " + database + "\nbank content sha256: " + protocol::Sha256::toHex(*digest) +
                "\n";
    } else {
        text += "word database: " + database + " unreadable (" + error + ")\n";
    }
    return text;
}
