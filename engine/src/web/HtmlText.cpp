/*
 * Reduces an HTML page to a flat list of headings, paragraphs and list items in one forward pass.
 * parseHtmlBlocks walks the text by index, drops comments and skipped elements, and feeds text
 * runs and decoded entities to a BlockBuilder, which collapses white space and cuts the blocks. No
 * tree is built, so nesting is lost: a block tag ends the current block and settles the kind of
 * the next, and inline tags are ignored. Malformed input gives fewer blocks or literal text, not
 * an error.
 */
#include "web/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void appendUtf8(std::string& out, uint32_t code) {
    // Zero, surrogates and values past the last code point become '?'. Otherwise the lead byte
    // carries the top bits and each later byte six more: 0x2014 becomes E2 80 94.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        out += '?';
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the entity starting at text[at] == '&'; returns the characters consumed (0: not one).
size_t decodeEntity(const std::string& text, size_t at, std::string& out) {
    const size_t end = text.find(';', at);
    // Keeps a stray '&' from pairing with a distant ';': at most nine characters may stand between
    // them, and the longest valid hex form, #x10FFFF, needs eight.
    if (end == std::string::npos || end - at > 10)
        return 0;
    const std::string name = text.substr(at + 1, end - at - 1);
    static const std::pair<const char*, const char*> named[] = {{"amp", "&"},
                                                                {"lt", "<"},
                                                                {"gt", ">"},
                                                                {"quot", "\""},
                                                                {"apos", "'"},
                                                                {"nbsp", " "},
                                                                {"mdash", "\xE2\x80\x94"},
                                                                {"ndash", "\xE2\x80\x93"},
                                                                {"hellip", "\xE2\x80\xA6"},
                                                                {"copy", "\xC2\xA9"}};
    for (const auto& [entity, value] : named) {
        if (name == entity) {
            out += value;
            return end - at + 1;
        }
    }
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        // Seven digits at most keep the value within 32 bits for the cast below: 0xFFFFFFF is
        // 268435455.
        if (digits.empty() || digits.size() > 7)
            return 0;
        char* stop = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        // strtoul stops at the first character that is no digit in the base, so "12a" is refused
        // as a decimal number.
        if (*stop != '\0')
            return 0;
        appendUtf8(out, static_cast<uint32_t>(code));
        return end - at + 1;
    }
    return 0;
}

class BlockBuilder {
public:
    void text(const std::string& run) {
        for (char c : run) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                // A space is only noted here and written before the next visible character.
                // Leading and trailing white space thus vanishes and runs shrink to one space,
                // even across calls: "a " then " b" gives "a b".
                mPendingSpace = !mCurrent.text.empty();
            } else {
                if (mPendingSpace)
                    mCurrent.text += ' ';
                mPendingSpace = false;
                mCurrent.text += c;
            }
        }
    }
    void start(HtmlBlock::Kind kind, int level = 0) {
        finish();
        mCurrent.kind = kind;
        mCurrent.level = level;
    }
    // Blocks without text are dropped, so adjacent tags leave no empty entries. The reset makes
    // text that follows a closing heading or item tag a paragraph.
    void finish() {
        if (!mCurrent.text.empty())
            mBlocks.push_back(mCurrent);
        mCurrent = HtmlBlock();
        mPendingSpace = false;
    }
    std::vector<HtmlBlock> take() {
        finish();
        return std::move(mBlocks);
    }

private:
    std::vector<HtmlBlock> mBlocks;
    HtmlBlock mCurrent;
    bool mPendingSpace = false;
};

bool isBlockTag(const std::string& tag) {
    static const char* blocks[] = {"p",      "div",        "br",  "tr",   "section", "article", "header",
                                   "footer", "table",      "ul",  "ol",   "body",    "hr",      "main",
                                   "nav",    "blockquote", "pre", "form", "dl",      "dt",      "dd"};
    return std::find_if(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; }) !=
           std::end(blocks);
}

} // namespace

std::vector<HtmlBlock> parseHtmlBlocks(const std::string& html) {
    BlockBuilder builder;
    std::string skipUntil; // closing tag that ends a skipped element ("script", "style", "head"...)
    size_t at = 0;
    while (at < html.size()) {
        if (html[at] == '<') {
            // Tested before the tag search because a comment may contain '>'. An unclosed comment
            // swallows the rest of the page.
            if (html.compare(at, 4, "<!--") == 0) {
                const size_t close = html.find("-->", at + 4);
                at = close == std::string::npos ? html.size() : close + 3;
                continue;
            }
            const size_t close = html.find('>', at + 1);
            // An unfinished tag ends the parse; the blocks gathered so far are still returned.
            if (close == std::string::npos)
                break;
            std::string inner = html.substr(at + 1, close - at - 1);
            at = close + 1;
            const bool closing = !inner.empty() && inner[0] == '/';
            size_t nameStart = closing ? 1 : 0;
            size_t nameEnd = nameStart;
            while (nameEnd < inner.size() && std::isalnum(static_cast<unsigned char>(inner[nameEnd])))
                ++nameEnd;
            // The name stops at the first character that is not a letter or digit, so attributes
            // fall away and "header" is not mistaken for "head".
            const std::string tag = lower(inner.substr(nameStart, nameEnd - nameStart));
            if (!skipUntil.empty()) {
                // Only the matching closing tag ends the skip: a closing title tag inside a
                // skipped head changes nothing.
                if (closing && tag == skipUntil)
                    skipUntil.clear();
                continue;
            }
            if (!closing && (tag == "script" || tag == "style" || tag == "head" || tag == "title")) {
                skipUntil = tag;
                continue;
            }
            if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
                if (closing)
                    builder.finish();
                else
                    builder.start(HtmlBlock::Kind::HEADING, tag[1] - '0');
            } else if (tag == "li") {
                if (closing)
                    builder.finish();
                else
                    builder.start(HtmlBlock::Kind::ITEM);
            } else if (isBlockTag(tag)) {
                builder.start(HtmlBlock::Kind::PARAGRAPH);
            }
            continue;
        }
        const size_t next = html.find_first_of("<&", at);
        const size_t runEnd = next == std::string::npos ? html.size() : next;
        if (!skipUntil.empty()) {
            // At an '&' the run is empty; stepping by one keeps the loop moving.
            at = runEnd == at ? at + 1 : runEnd;
            continue;
        }
        if (html[at] == '&') {
            std::string decoded;
            const size_t used = decodeEntity(html, at, decoded);
            // Decoded text goes straight to the builder, so an escaped '<' cannot open a tag. If
            // nothing was decoded, a literal '&' is kept and the characters after it are read as
            // ordinary text.
            builder.text(used ? decoded : "&");
            at += used ? used : 1;
            continue;
        }
        builder.text(html.substr(at, runEnd - at));
        at = runEnd;
    }
    return builder.take();
}

} // namespace engine
