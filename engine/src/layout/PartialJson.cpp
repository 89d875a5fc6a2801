/*
 * Parses JSON while keeping whatever was read before a syntax error. The parser sends events to a
 * builder that writes straight into the result's value, so a failure leaves the finished part in
 * place. The entry point then turns the parser's message into a short text plus a 1-based line and
 * column.
 */
#include "layout/PartialJson.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

class PartialDomBuilder : public nlohmann::json_sax<json> {
public:
    explicit PartialDomBuilder(PartialJson& out) : mOut(out) {}

    bool null() override { return put(json(nullptr)); }
    bool boolean(bool value) override { return put(json(value)); }
    bool number_integer(number_integer_t value) override { return put(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return put(json(value)); }
    bool string(string_t& value) override { return put(json(value)); }
    bool binary(binary_t&) override { return put(json(nullptr)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(string_t& value) override {
        mKey = value;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }
    // Returning false stops the parse; the position is kept for messages that carry no line and
    // column.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        mFailedAt = position;
        mOut.errorMessage = ex.what();
        return false;
    }

    size_t failedAt() const { return mFailedAt; }

private:
    // The place the next value goes; pointers stay valid because only the innermost container grows.
    json* put(json value) {
        // With no container open, the value is the document root.
        if (mStack.empty()) {
            mOut.value = std::move(value);
            return &mOut.value;
        }
        json& container = *mStack.back();
        if (container.is_object()) {
            // A repeated key reuses its slot, so the last value wins: {"a":1,"a":2} ends with a =
            // 2.
            json& slot = container[mKey];
            slot = std::move(value);
            return &slot;
        }
        container.push_back(std::move(value));
        return &container.back();
    }
    bool open(json container) {
        // Store the container in its parent first, then push the address of the stored copy, so
        // children land in the result itself.
        mStack.push_back(put(std::move(container)));
        return true;
    }
    bool close() {
        if (!mStack.empty())
            mStack.pop_back();
        return true;
    }

    PartialJson& mOut;
    std::vector<json*> mStack;
    std::string mKey;
    size_t mFailedAt = std::string::npos;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> "syntax error ..."
std::string shortMessage(const std::string& what) {
    // Searching from "column " skips any earlier ": "; without either marker the message is
    // returned whole.
    const size_t column = what.find("column ");
    const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

PartialJson parsePartialJson(const std::string& text) {
    PartialJson result;
    PartialDomBuilder builder(result);
    // The last two flags reject trailing text after the root value and let comments through.
    result.complete = json::sax_parse(text, &builder, json::input_format_t::json, true, true);
    if (result.complete)
        return result;
    // Keep the full message, because shortening cuts off the line and column read below.
    const std::string what = result.errorMessage;
    result.errorMessage = shortMessage(what);
    const size_t lineAt = what.find("at line ");
    unsigned long line = 0, column = 0;
    if (lineAt != std::string::npos &&
        std::sscanf(what.c_str() + lineAt, "at line %lu, column %lu", &line, &column) == 2) {
        result.errorLine = line;
        result.errorColumn = column;
        return result;
    }
    // Messages without a place (end of input): count to the byte where the parser stopped.
    const size_t at = std::min(builder.failedAt(), text.size());
    result.errorLine = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++result.errorLine;
            lineStart = i + 1;
        }
    }
    result.errorColumn = at - lineStart + 1;
    return result;
}

} // namespace engine
