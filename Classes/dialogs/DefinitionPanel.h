#pragma once

#include "store/WordDefinitions.h"

#include "engine/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
} // namespace engine

// A word's offline definition over the results screen, in the report card's look: the word, its
// first senses (or a plain note that the dictionary has no entry), a button that opens the online
// dictionary page and a close button. Takes every touch while shown; the back key closes it.
class DefinitionPanel : public engine::Layer {
public:
    static constexpr const char* NODE_NAME = "definitionPanel";
    static constexpr const char* NO_ENTRY_TEXT = "The offline dictionary has no entry for this word.";
    static constexpr const char* UNREADABLE_TEXT = "The offline dictionary cannot be read.";

    using Callback = std::function<void()>;

    static DefinitionPanel* create(const std::string& word, const WordDefinitions::Entry& entry,
                                   Callback onOnline, Callback onClosed);
    bool init(const std::string& word, const WordDefinitions::Entry& entry, Callback onOnline,
              Callback onClosed);
    const char* getClassName() const override { return "DefinitionPanel"; }

    void close();
    void openOnline();
    // The definition as shown, one line per sense.
    const std::string& getShownText() const { return mShownText; }

    // "noun (cat): feline mammal ..." for a sense of "cats".
    static std::string describe(const std::string& word, const WordDefinitions::Sense& sense);

private:
    void build(const std::string& word, const WordDefinitions::Entry& entry);
    void finish(const Callback& then);

    Callback mOnOnline;
    Callback mOnClosed;
    engine::Node* mOnline = nullptr;
    engine::Node* mClose = nullptr;
    std::string mShownText;
    bool mFinished = false;
};
