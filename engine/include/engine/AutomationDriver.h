#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

class Node;

// Runs automation commands against the running game (one per line, '#' comments):
// wait, tap, touch, drag, key, shot, dump, settings, plus commands the game registers.
class AutomationDriver {
public:
    // Returns "" on success, otherwise the error message. args are the words after the command's
    // name; out receives the command's own output.
    using Command = std::function<std::string(const std::vector<std::string>& args, std::ostream& out)>;

    static AutomationDriver& getInstance();
    void registerCommand(const std::string& name, Command command);
    // A line of the help for a command: usage as "spell WORD" (the same usage again replaces its
    // line), help what it does.
    void describeCommand(const std::string& usage, const std::string& help);
    // The described commands, one line each, in the order described.
    std::string helpText() const;

    // Executes one line; "" on success or a message. Blank and comment lines succeed.
    std::string execute(const std::string& line, std::ostream& out);
    // A whole script file: stops at the first failure and reports it with its line number.
    // Returns the exit code (0 ok).
    int runFile(const std::string& path, std::ostream& out, std::ostream& err);
    // Interactive: after each line prints "ok" or "error: MESSAGE" and flushes; ends at EOF.
    int runStream(std::istream& in, std::ostream& out);

    // Steps the Director by dt-sized frames until seconds have passed (virtual clock).
    void advance(double seconds);
    // One virtual frame (drawn at once when there is a window).
    void step();
    // Real time at the frame rate for seconds (a window's own frames, or paced virtual ones).
    void runRealTime(double seconds);
    // Node helpers shared with game commands.
    Node* findVisibleNode(const std::string& name) const;
    Node* findVisibleMenuItemBySelector(const std::string& selector) const;
    void tapNode(Node* node);
    void tapPoint(float x, float y);
    std::string dumpJson() const;

private:
    AutomationDriver();
    std::vector<std::pair<std::string, Command>> mCommands;
    std::vector<std::pair<std::string, std::string>> mHelp;
};

} // namespace engine
