/*
 * Drives the game from text commands, read from a script file or a stream, and reports on its
 * state. Each line is split into words and its first word picks a handler from a table; the
 * handler returns an empty string on success or an error message. Handlers find nodes by walking
 * the visible tree of the current scene, send touches and keys through the event dispatcher, and
 * then run fixed 1/60 s frames so the game can react. Output such as a node dump goes to a file or
 * to the caller's stream. The singleton holds the command and help tables.
 */
#include "engine/AutomationDriver.h"

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

namespace engine {

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int DRAG_STEPS = 12;
// Shared by the taps and drags below, so a press and its release carry the same id and belong to
// one touch.
constexpr int DRIVER_TOUCH_ID = 90;
// A script that asks for more game time than this has a typo; refusing it beats running for days.
constexpr double MAX_WAIT_SECONDS = 24 * 60 * 60;

using Json = nlohmann::ordered_json;

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// Puts a name with spaces together again after splitWords. Runs of blanks come back as one space,
// so a node name with two spaces in a row cannot be matched.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// Accepts a word only if all of it is a finite number: "1.5" passes, while "1.5x", "inf", "nan"
// and an empty word fail. The value is written even on failure, so callers must test the result
// first.
bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

// A single character is looked up as a letter in lower case, so "A" and "a" are the same key.
// Longer names must match the table exactly; "Back" gives KEY_NONE, which the key command reports
// as wrong usage.
KeyCode keyNamed(const std::string& name) {
    if (name.size() == 1) {
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        return letterKey(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
    }
    static const std::pair<const char*, KeyCode> NAMED[] = {{"back", KeyCode::KEY_BACK},
                                                            {"escape", KeyCode::KEY_ESCAPE},
                                                            {"backspace", KeyCode::KEY_BACKSPACE},
                                                            {"enter", KeyCode::KEY_ENTER},
                                                            {"space", KeyCode::KEY_SPACE}};
    for (const auto& [keyName, key] : NAMED) {
        if (name == keyName) {
            return key;
        }
    }
    return KeyCode::KEY_NONE;
}

// Null when no scene is running, so callers must check before searching or dumping.
Scene* rootScene() {
    Scene* running = Director::getInstance()->getRunningScene();
    // During a transition the screen being entered is the one that counts.
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        return transition->getInScene();
    }
    return running;
}

// Children in drawing order, as a player sees them.
std::vector<Node*> orderedChildren(Node* node) {
    node->sortAllChildren();
    return node->getChildren();
}

// Parents are tested before their children, and an invisible node hides its whole subtree from the
// search. When several nodes match, the first in drawing order wins, which is the one drawn
// earliest and not the topmost. The node must not be null.
Node* findDepthFirst(Node* node, const std::function<bool(Node*)>& match) {
    if (!node->isVisible()) {
        return nullptr;
    }
    if (match(node)) {
        return node;
    }
    for (Node* child : orderedChildren(node)) {
        if (Node* found = findDepthFirst(child, match)) {
            return found;
        }
    }
    return nullptr;
}

// The upright box around the node's four transformed corners. Taking the extremes of all four
// keeps it right under rotation: a 100 by 50 node turned by 90 degrees gives a box 50 wide and 100
// high.
Rect worldBox(const Node* node) {
    const AffineTransform t = node->getNodeToWorldTransform();
    const Size& s = node->getContentSize();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                             t.apply({s.width, s.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Two decimals keep dumps readable and hide tiny float differences: 12.3456 becomes 12.35.
double rounded(float value) {
    return std::round(double(value) * 100.0) / 100.0;
}

// Builds the JSON for a node and, by recursion, its subtree. Hidden nodes are listed too, unlike
// in findDepthFirst, and "visible" is true only if the node and its ancestors up to the dumped
// root are visible.
Json describe(Node* node, bool parentVisible) {
    const bool visible = parentVisible && node->isVisible();
    Json json;
    json["name"] = node->getName();
    json["class"] = node->getClassName();
    json["visible"] = visible;
    Color3B color = node->getColor();
    if (auto* label = dynamic_cast<Label*>(node)) {
        json["text"] = label->getString();
        const Color4B& glyphs = label->getTextColor();
        // The node colour tints the text colour, channel by channel: 200 with 128 gives 200 * 128
        // / 255 = 100, rounded down.
        color = Color3B(uint8_t(color.r * glyphs.r / 255), uint8_t(color.g * glyphs.g / 255),
                        uint8_t(color.b * glyphs.b / 255));
    } else if (auto* item = dynamic_cast<MenuItemLabel*>(node)) {
        json["text"] = item->getString();
    }
    json["color"] = {color.r, color.g, color.b};
    json["opacity"] = node->getDisplayedOpacity();
    const Rect box = worldBox(node);
    // x and y are the centre of the world box, not its corner or the node's own position.
    json["x"] = rounded(box.getMidX());
    json["y"] = rounded(box.getMidY());
    json["width"] = rounded(box.size.width);
    json["height"] = rounded(box.size.height);
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        json["selector"] = item->getSelectorName();
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        json["image"] = sprite->getImageName();
    } else if (auto* item = dynamic_cast<MenuItemImage*>(node)) {
        json["image"] = item->getImageName();
    }
    Json children = Json::array();
    for (Node* child : orderedChildren(node)) {
        children.push_back(describe(child, visible));
    }
    json["children"] = std::move(children);
    return json;
}

// "-" goes to out (one line); anything else is written as a file.
std::string emit(const std::string& target, const std::string& text, std::ostream& out) {
    if (target == "-") {
        out << text << "\n";
        return "";
    }
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file << text << "\n";
    // Closing before the test flushes the buffer, so a write that fails late, as on a full disk,
    // is reported too.
    file.close();
    return file ? "" : "cannot write '" + target + "'";
}

} // namespace

AutomationDriver& AutomationDriver::getInstance() {
    static AutomationDriver driver;
    return driver;
}

// A name registered again replaces the earlier handler, so a game can override a built-in command
// without leaving two entries.
void AutomationDriver::registerCommand(const std::string& name, Command command) {
    for (auto& [existing, existingCommand] : mCommands) {
        if (existing == name) {
            existingCommand = std::move(command);
            return;
        }
    }
    mCommands.emplace_back(name, std::move(command));
}

// The whole usage text is the key, which lets "tap NAME" and "tap @SELECTOR" stand as separate
// entries. Help is independent of the handlers: a command registered without a description still
// runs but is not listed.
void AutomationDriver::describeCommand(const std::string& usage, const std::string& help) {
    for (auto& [existing, text] : mHelp) {
        if (existing == usage) {
            text = help;
            return;
        }
    }
    mHelp.emplace_back(usage, help);
}

std::string AutomationDriver::helpText() const {
    std::string text;
    for (const auto& [usage, help] : mHelp) {
        std::string left = "  " + usage;
        // Pads the usage to 20 columns and keeps at least one space after a longer one: "  wait S"
        // grows from 8 to 20 characters, while 27 characters become 28.
        left.resize(std::max<size_t>(left.size() + 1, 20), ' ');
        text += left + help + "\n";
    }
    return text;
}

// Fills both tables with the built-in commands. A handler validates its own arguments and returns
// a message instead of throwing.
AutomationDriver::AutomationDriver() {
    describeCommand("wait S", "advance S seconds of game time");
    describeCommand("sleep S", "run S seconds of real time at the frame rate");
    describeCommand("tap NAME", "tap the first visible node NAME");
    describeCommand("tap @SELECTOR", "tap the first visible menu item bound to SELECTOR");
    describeCommand("touch X Y", "tap the frame point (X, Y), origin bottom left");
    describeCommand("drag NAME DX DY", "press on NAME, move by (DX, DY), release");
    describeCommand("key NAME", "a key: back, backspace, enter, space or a letter a..z");
    describeCommand("settle", "finish feedback motion at once, as the player's next touch would");
    describeCommand("shot FILE", "write the current frame as a PNG");
    describeCommand("dump FILE|-", "the running screen's node tree as JSON");
    describeCommand("settings FILE|-", "the settings store as JSON");
    describeCommand("stats FILE", "with --frame-stats: write the figures so far, start afresh");
    registerCommand("wait", [this](const std::vector<std::string>& args, std::ostream&) -> std::string {
        double seconds = 0;
        if (args.size() != 1 || !parseNumber(args[0], seconds) || seconds < 0) {
            return "usage: wait SECONDS";
        }
        if (seconds > MAX_WAIT_SECONDS) {
            return "wait is limited to " + std::to_string(int(MAX_WAIT_SECONDS)) +
                   " seconds (a day) of game time";
        }
        advance(seconds);
        return "";
    });
    registerCommand("settle", [](const std::vector<std::string>& args, std::ostream&) -> std::string {
        if (!args.empty()) {
            return "usage: settle";
        }
        // Runs no frame, so what the finished actions lead to in the next update waits for a later
        // command.
        Director::getInstance()->getActionManager()->finishSkippableActions();
        return "";
    });
    registerCommand("stats", [](const std::vector<std::string>& args, std::ostream&) -> std::string {
        detail::FrameStats& stats = detail::FrameStats::getInstance();
        if (args.size() != 1) {
            return "usage: stats FILE";
        }
        if (!stats.isEnabled()) {
            return "stats needs --frame-stats";
        }
        return stats.writePhase(args[0]) ? "" : "cannot write " + args[0];
    });
    registerCommand("sleep", [this](const std::vector<std::string>& args, std::ostream&) -> std::string {
        double seconds = 0;
        // Real time is limited to an hour, far below the limit for wait, since the run is held up
        // for the whole duration.
        if (args.size() != 1 || !parseNumber(args[0], seconds) || seconds < 0 || seconds > 3600) {
            return "usage: sleep SECONDS";
        }
        runRealTime(seconds);
        return "";
    });
    registerCommand("tap", [this](const std::vector<std::string>& args, std::ostream&) -> std::string {
        if (args.empty()) {
            return "usage: tap NAME | tap @SELECTOR";
        }
        // All the words together form the name, so "tap New Game" looks for one node called "New
        // Game". The words are never empty, which makes reading the first character valid.
        const std::string target = joined(args);
        Node* node = nullptr;
        if (target[0] == '@') {
            node = findVisibleMenuItemBySelector(target.substr(1));
            if (!node) {
                return "no visible menu item with selector '" + target.substr(1) + "'";
            }
        } else {
            node = findVisibleNode(target);
            if (!node) {
                return "no visible node named '" + target + "'";
            }
        }
        tapNode(node);
        return "";
    });
    registerCommand("touch", [this](const std::vector<std::string>& args, std::ostream&) -> std::string {
        double x = 0, y = 0;
        if (args.size() != 2 || !parseNumber(args[0], x) || !parseNumber(args[1], y)) {
            return "usage: touch X Y";
        }
        tapPoint(float(x), float(y));
        return "";
    });
    registerCommand("drag", [this](const std::vector<std::string>& args, std::ostream&) -> std::string {
        double dx = 0, dy = 0;
        // The numbers are taken from the end because the name may hold spaces: "drag Big Box 10
        // -5" moves "Big Box" by (10, -5).
        if (args.size() < 3 || !parseNumber(args[args.size() - 2], dx) || !parseNumber(args.back(), dy)) {
            return "usage: drag NAME DX DY";
        }
        const std::string name = joined(std::vector<std::string>(args.begin(), args.end() - 2));
        Node* node = findVisibleNode(name);
        if (!node) {
            return "no visible node named '" + name + "'";
        }
        const Size& size = node->getContentSize();
        // Fixed before the press, so the touch follows a straight path even if the node moves
        // along with it.
        const Vec2 start = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, DRIVER_TOUCH_ID, start);
        step();
        for (int i = 1; i <= DRAG_STEPS; ++i) {
            // Each move is measured from the start, so rounding does not add up. With DX = 120 the
            // moves are 10 units apart, and the twelfth has f = 1 and lands on the end point.
            const float f = float(i) / DRAG_STEPS;
            dispatcher->dispatchTouch(EventDispatcher::TouchPhase::MOVED, DRIVER_TOUCH_ID,
                                      start + Vec2(float(dx) * f, float(dy) * f));
            step();
        }
        // Released where the last move ended. With a frame after the press, each move and the
        // release, a drag takes 14 frames.
        dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, DRIVER_TOUCH_ID,
                                  start + Vec2(float(dx), float(dy)));
        step();
        return "";
    });
    registerCommand("key", [this](const std::vector<std::string>& args, std::ostream&) -> std::string {
        const KeyCode key = args.size() == 1 ? keyNamed(args[0]) : KeyCode::KEY_NONE;
        if (key == KeyCode::KEY_NONE) {
            return "usage: key back|backspace|enter|space|a..z";
        }
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        // Press and release both arrive before the next update, so the key is not held across a
        // frame.
        dispatcher->dispatchKey(key, true);
        dispatcher->dispatchKey(key, false);
        step();
        return "";
    });
    registerCommand("shot", [](const std::vector<std::string>& args, std::ostream&) -> std::string {
        if (args.size() != 1) {
            return "usage: shot FILE";
        }
        Director* director = Director::getInstance();
        View* view = director->getOpenGLView();
        Renderer* renderer = view ? view->getFrameRenderer() : nullptr;
        if (!renderer) {
            return "nothing to draw with (no view)";
        }
        // Draws now, because step() does not draw in headless runs and skips drawing in a window
        // when nothing changed.
        director->drawScene(renderer);
        if (!renderer->saveFrameToPng(args[0])) {
            return "cannot write '" + args[0] + "'";
        }
        return "";
    });
    registerCommand("dump", [this](const std::vector<std::string>& args, std::ostream& out) -> std::string {
        if (args.size() != 1) {
            return "usage: dump FILE|-";
        }
        return emit(args[0], dumpJson(), out);
    });
    registerCommand("settings", [](const std::vector<std::string>& args, std::ostream& out) -> std::string {
        if (args.size() != 1) {
            return "usage: settings FILE|-";
        }
        return emit(args[0], UserDefault::getInstance().toJson(), out);
    });
}

// Runs one line and returns its error, or an empty string on success. Blank and comment-only lines
// count as success.
std::string AutomationDriver::execute(const std::string& line, std::ostream& out) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' starts a comment
    // anywhere, even inside a name: "tap Play # go" runs "tap Play".
    std::string text = line.substr(0, line.find('#'));
    std::vector<std::string> words = splitWords(text);
    if (words.empty()) {
        return "";
    }
    const std::string name = words[0];
    words.erase(words.begin());
    for (const auto& [commandName, command] : mCommands) {
        if (commandName == name) {
            std::string error = command(words, out);
            // Keeps the error on one line, since a reader of runStream takes the reply line by
            // line.
            std::replace(error.begin(), error.end(), '\n', ' ');
            return error;
        }
    }
    return "unknown command '" + name + "'";
}

// Stops at the first failing command. Returns 0 when the script ran through or the game ended, 1
// when a command failed, and 2 when the script could not be read.
int AutomationDriver::runFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream file(path);
    if (!file) {
        err << "error: cannot read script '" << path << "'\n";
        return 2;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        const std::string error = execute(line, out);
        // Flushed after each command so output already produced gets out before an error message
        // or a long next command.
        out.flush();
        if (!error.empty()) {
            err << "error: " << path << " line " << number << ": " << error << "\n";
            return 1;
        }
        if (Director::getInstance()->isEnding()) {
            break;
        }
    }
    // getline stops in the same way at the end of the file and on a read error; bad() tells them
    // apart. The failed read was not counted, hence the + 1.
    if (file.bad()) {
        err << "error: " << path << " line " << number + 1 << ": cannot read the script\n";
        return 2;
    }
    return 0;
}

// Unlike runFile, an error does not end the session: the sender gets "error: ..." and may go on.
// Anything a command prints comes before its "ok", so that status line marks the end of the reply.
int AutomationDriver::runStream(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        const std::string error = execute(line, out);
        out << (error.empty() ? std::string("ok") : "error: " + error) << "\n";
        // A program waiting at the other end of a pipe would otherwise not see the reply while it
        // sits in the buffer.
        out.flush();
        if (Director::getInstance()->isEnding()) {
            break;
        }
    }
    return 0;
}

// Advances the game by one frame of exactly FRAME seconds, however long it really takes, so a
// script gives the same time steps on a fast or slow machine. Events are polled and drawing is
// done only with a real window. It does not sleep; pacing is up to the caller.
void AutomationDriver::step() {
    const auto start = std::chrono::steady_clock::now();
    Director* director = Director::getInstance();
    director->mainLoop(FRAME);
    View* view = director->getOpenGLView();
    bool drawn = false;
    if (view && !view->isHeadless()) {
        view->pollEvents();
        if (director->needsRedraw()) {
            director->drawScene();
            drawn = true;
        }
    }
    detail::FrameStats::getInstance().recordFrame(start, drawn);
}

// Lets real time pass, for what wait cannot cover because it runs as fast as it can. Without a
// window it paces step() itself; with one, RealTimeFrames polls, draws and waits. Both end early
// when the game is ending, and the window case also when the window is closed.
void AutomationDriver::runRealTime(double seconds) {
    Director* director = Director::getInstance();
    View* view = director->getOpenGLView();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    if (!view || view->isHeadless()) {
        auto next = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end && !director->isEnding()) {
            step();
            // Deadlines are spaced from the first one, so the time a step takes comes out of its
            // sleep and is not added to it.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        return;
    }
    detail::RealTimeFrames frames;
    while (std::chrono::steady_clock::now() < end && !director->isEnding() &&
           frames.runFrame(*director, *view)) {
    }
}

void AutomationDriver::advance(double seconds) {
    // Rounds to whole frames: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1, and 0.005 s is 0.3
    // and becomes none.
    const long frames = std::lround(seconds * 60.0);
    // Checked before each frame, so a game that ends itself during a long wait is not updated
    // further.
    for (long i = 0; i < frames && !Director::getInstance()->isEnding(); ++i) {
        step();
    }
}

Node* AutomationDriver::findVisibleNode(const std::string& name) const {
    Scene* scene = rootScene();
    return scene ? findDepthFirst(scene, [&](Node* node) { return node->getName() == name; }) : nullptr;
}

// Looks for the selector name and not the node name, so items without a useful name can still be
// tapped.
Node* AutomationDriver::findVisibleMenuItemBySelector(const std::string& selector) const {
    Scene* scene = rootScene();
    return scene ? findDepthFirst(scene,
                                  [&](Node* node) {
                                      auto* item = dynamic_cast<MenuItem*>(node);
                                      return item && item->getSelectorName() == selector;
                                  })
                 : nullptr;
}

void AutomationDriver::tapNode(Node* node) {
    // The touch would end feedback motion anyway; ending it first aims at where the node rests.
    Director::getInstance()->getActionManager()->finishSkippableActions();
    const Size& size = node->getContentSize();
    // The node is not used after this point, so a touch handler may remove it without harm to the
    // rest of the tap.
    const Vec2 centre = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // With no frame between press and release, the game does not update and move the target in the
    // meantime.
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, DRIVER_TOUCH_ID, centre);
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, DRIVER_TOUCH_ID, centre);
    step();
}

void AutomationDriver::tapPoint(float x, float y) {
    Vec2 point(x, y);
    if (View* view = Director::getInstance()->getOpenGLView()) {
        // The command counts y from the bottom while the view counts it from the top: in a frame
        // 960 high, y = 100 is passed as 860. Without a view the numbers are used as world
        // coordinates unchanged.
        point = view->windowToDesign(x, view->getFrameSize().height - y);
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, DRIVER_TOUCH_ID, point);
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, DRIVER_TOUCH_ID, point);
    step();
}

std::string AutomationDriver::dumpJson() const {
    Scene* scene = rootScene();
    if (!scene) {
        return "{}";
    }
    // The indent of -1 puts the tree on one line, as the "-" target needs. The replace handler
    // swaps invalid UTF-8 in names or texts for a substitute character, where the default would
    // throw.
    return describe(scene, true).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
