#pragma once

#include "engine/Label.h"
#include "engine/Types.h"

#include <string>

// One slot of the used-words bank on screen; the label belongs to the layout.
class UsedWord {
public:
    void addLabel(engine::Label* label);
    engine::Label* getLabel() const { return mLabel; }
    bool isVisible() const;
    std::string getString() const;
    engine::Rect getRect() const;

private:
    engine::Label* mLabel = nullptr;
};
