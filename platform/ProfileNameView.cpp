/*
 * Filters a typed name by character, trims the blanks at both ends, then cuts it; for example, "
 * Al!ice " becomes "Alice", and blanks alone give "".
 */
#include "ProfileNameView.h"

#include <cctype>

std::string ProfileNameView::cleanName(const std::string& name) {
    std::string clean;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == ' ' || c == '-' || c == '_')
            clean += static_cast<char>(c);
    }
    const size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    return clean.substr(0, MAX_LENGTH);
}
