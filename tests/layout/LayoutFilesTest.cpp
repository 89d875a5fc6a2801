// Every shipped layout file loads without a fault, and the names each screen binds are there with
// the kind the screen expects. Screens add their bindings to kBindings.

#include "support/HeadlessEngine.h"

#include "engine/AnimationManager.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One name a screen expects in its layout file. The name is searched for from the root of the
// loaded tree, and the kind goes to isKind, which takes a string outside its list of built-in
// kinds as an exact class name. A misspelt kind such as "sprite" is therefore not rejected as
// such; it becomes a class name the node has to report.
struct Binding {
    std::string name;
    std::string
        kind; // "Sprite", "Label", "Menu", "MenuItem", "MenuItemImage", "MenuItemLabel", or a class name
};

// Numbers run from 1 to count inclusive and the suffix follows the number, so numbered("tile", 7,
// "Label", "Letter") gives tile1Letter to tile7Letter. A count of zero gives an empty list.
std::vector<Binding> numbered(const std::string& prefix, int count, const std::string& kind,
                              const std::string& suffix = "") {
    std::vector<Binding> bindings;
    for (int i = 1; i <= count; ++i)
        bindings.push_back({prefix + std::to_string(i) + suffix, kind});
    return bindings;
}

// Keeps the order of the groups and any duplicates; a name listed twice is just checked twice.
// Both helpers must stay declared above kBindings, because its initializer calls them.
std::vector<Binding> join(std::initializer_list<std::vector<Binding>> parts) {
    std::vector<Binding> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Names each screen binds from its layout file, with their kinds.
const std::map<std::string, std::vector<Binding>> kBindings = {
    {"GameScene.ccbi", join({numbered("tile", 7, "Sprite"),
                             numbered("tile", 7, "Label", "Letter"),
                             numbered("tile", 7, "Label", "Number"),
                             numbered("tile", 7, "Label", "Multiplier"),
                             numbered("edge", 7, "Sprite"),
                             numbered("edge", 7, "Sprite", "b"),
                             numbered("star", 7, "Sprite"),
                             numbered("word", 18, "Label"),
                             numbered("strike", 3, "Sprite"),
                             numbered("strike", 3, "Sprite", "_2"),
                             {{"bus", "Sprite"},
                              {"bigX", "CustomSprite"},
                              {"bigXUsed", "Sprite"},
                              {"bigXInvalid", "Sprite"},
                              {"bigXRequired", "Sprite"},
                              {"bigXTwo", "Sprite"},
                              {"gameTimer", "Label"},
                              {"nextPeerTimer", "Label"},
                              {"bonusTimer", "Label"},
                              {"dragLettersMsg", "Label"},
                              {"missedWord", "Label"},
                              {"helpMessage", "Label"},
                              {"hintCount", "Label"},
                              {"level", "Label"},
                              {"bank", "Label"},
                              {"clickMe", "Label"},
                              {"nextPeerIcon", "Sprite"},
                              {"player1", "Label"},
                              {"player2", "Label"},
                              {"p1Score", "Label"},
                              {"p2Score", "Label"},
                              {"usedWordsBox", "Sprite"},
                              {"letterBox", "Sprite"},
                              {"locker", "Sprite"},
                              {"lockerSprite", "CustomSprite"},
                              {"lockerMessage", "Label"},
                              {"starCounter", "Sprite"},
                              {"appleCounter", "Sprite"},
                              {"useStarsButton", "CustomSprite"},
                              {"useApplesButton", "CustomSprite"},
                              {"numberStars", "Label"},
                              {"numberApples", "Label"},
                              {"star", "Sprite"},
                              {"apple", "Sprite"},
                              {"sLabel", "Label"},
                              {"aLabel", "Label"},
                              {"starLabel", "Label"},
                              {"appleLabel", "Label"},
                              {"tag", "Sprite"},
                              {"hintTile", "CustomSprite"},
                              {"tutorTile", "CustomSprite"},
                              {"bellTile", "CustomSprite"},
                              {"shuffleTile", "CustomSprite"},
                              {"eraserTile", "CustomSprite"},
                              {"busTile", "CustomSprite"},
                              {"bookTile", "CustomSprite"},
                              {"helpTile", "CustomSprite"},
                              {"hintIconCount", "Label"},
                              {"tutorCount", "Label"},
                              {"bellCount", "Label"},
                              {"shuffleCount", "Label"},
                              {"eraserCount", "Label"},
                              {"busCount", "Label"},
                              {"bookCount", "Label"},
                              {"hintIconCountHelp", "Label"},
                              {"tutorCountHelp", "Label"},
                              {"bellCountHelp", "Label"},
                              {"shuffleCountHelp", "Label"},
                              {"eraserCountHelp", "Label"},
                              {"busCountHelp", "Label"},
                              {"bookCountHelp", "Label"},
                              {"usedWordsBoxHelp", "Sprite"},
                              {"usedWordsHintMsg", "Label"},
                              {"hintTileHelp", "CustomSprite"},
                              {"tutorTileHelp", "CustomSprite"},
                              {"bellTileHelp", "CustomSprite"},
                              {"shuffleTileHelp", "CustomSprite"},
                              {"eraserTileHelp", "CustomSprite"},
                              {"busTileHelp", "CustomSprite"},
                              {"bookTileHelp", "CustomSprite"},
                              {"closeIconHelp", "CustomSprite"},
                              {"resumeBG", "Sprite"},
                              {"topRectangle", "Sprite"},
                              {"bottomGrid", "Sprite"},
                              {"confirmButton", "MenuItemImage"},
                              {"resumeButton", "MenuItemImage"},
                              {"newGameButton", "MenuItemImage"},
                              {"continueButton", "MenuItemImage"},
                              {"pauseButton", "MenuItemImage"},
                              {"mainMenuButton", "MenuItemImage"}}})},
    {"LevelClearedScene.ccbi",
     join({numbered("completedWords", 18, "CustomLabel"),
           numbered("missedWords", 18, "CustomLabel"),
           numbered("strike", 3, "Sprite"),
           {{"letterBank", "Label"},      {"requiredWord", "Label"},    {"bonusWords", "Label"},
            {"bonusWordCount", "Label"},  {"message", "Label"},         {"numStrikes", "Label"},
            {"required", "Label"},        {"wordsFound", "Label"},      {"wordsMissed", "Label"},
            {"roundTotalCount", "Label"}, {"scoreTotalCount", "Label"}, {"pointsInRound", "Label"},
            {"totalPoints", "Label"},     {"topRectangle", "Sprite"},   {"bus", "Sprite"},
            {"htmlBar", "Sprite"},        {"progressBar", "Sprite"},    {"htmlButton", "MenuItemImage"},
            {"quit", "MenuItemImage"},    {"redo", "MenuItemImage"}}})},
    {"MainMenuScene.ccbi",
     {{"solo", "MenuItemImage"},
      {"vs", "MenuItemImage"},
      {"background", "Sprite"},
      {"messageBox", "Sprite"},
      {"soloMenu", "Menu"},
      {"vsMenu", "Menu"},
      {"grad", "Label"},
      {"freeMode", "Sprite"},
      {"vsMode", "Sprite"},
      {"connectFree", "Label"},
      {"connectVs", "Label"},
      {"startButton", "MenuItemImage"},
      {"resumeButton", "MenuItemImage"},
      {"htmlBar", "Sprite"},
      {"progressBar", "Sprite"},
      {"htmlButton", "MenuItemImage"}}},
    {"TrophyScene.ccbi",
     {{"backButton", "MenuItemImage"},
      {"background", "Sprite"},
      {"gameCenter", "Label"},
      {"achievements", "Label"},
      {"signInLabel", "Label"}}},
    {"WinLossScene.ccbi", {}},
};

bool isKind(Node* node, const std::string& kind) {
    if (kind == "Sprite")
        return dynamic_cast<Sprite*>(node) != nullptr;
    if (kind == "Label")
        return dynamic_cast<Label*>(node) != nullptr;
    if (kind == "Menu")
        return dynamic_cast<Menu*>(node) != nullptr;
    // The wider check for menu entries: a MenuItemImage is a MenuItem too and passes here, while
    // the two kinds below tell the sorts of item apart.
    if (kind == "MenuItem")
        return dynamic_cast<MenuItem*>(node) != nullptr;
    if (kind == "MenuItemImage")
        return dynamic_cast<MenuItemImage*>(node) != nullptr;
    if (kind == "MenuItemLabel")
        return dynamic_cast<MenuItemLabel*>(node) != nullptr;
    return node->getClassName() == kind;
}

// Custom classes stand in as their built-in kind, so the files are checked without the screens.
template <class Kind> class StandInLoader : public NodeLoader {
public:
    explicit StandInLoader(std::string name) : mName(std::move(name)) {}
    // autorelease gives the reference from new to the pool, so the node comes back unowned and
    // lives on only if something retains it, such as the parent it is added to or a RefPtr.
    Node* createNode(Node*, LayoutReader*) override {
        auto* node = new StandIn(mName);
        node->init();
        node->autorelease();
        return node;
    }

private:
    // Deriving from Kind makes the dynamic_cast checks in isKind succeed, and reporting the name
    // from the file makes its class name comparison succeed. For "CustomSprite" the node is a
    // Sprite that calls itself "CustomSprite", so a binding may use either string as its kind.
    class StandIn : public Kind {
    public:
        explicit StandIn(std::string name) : mName(std::move(name)) {}
        // The pointer leads into this node's own string, which is why the name is copied into the
        // node and not borrowed from the loader. It is valid only as long as the node is.
        const char* getClassName() const override { return mName.c_str(); }

    private:
        std::string mName;
    };
    std::string mName;
};

// Walks the raw JSON depth first through "children" and gathers class names in a set, so a class
// used by many nodes appears once. Elements that are not objects are passed over, which leaves it
// to the reader to report them.
void collectClasses(const nlohmann::json& node, std::set<std::string>& classes) {
    if (!node.is_object())
        return;
    // The type is checked before the conversion because get<std::string> throws on a value of
    // another type, and a bad "class" should show up as a reader fault, not as an exception from
    // this helper.
    if (node.contains("class") && node["class"].is_string())
        classes.insert(node["class"].get<std::string>());
    if (node.contains("children") && node["children"].is_array()) {
        for (const auto& child : node["children"])
            collectClasses(child, classes);
    }
}

const std::set<std::string> kBuiltInClasses = {
    "Node", "Layer",  "Scene",    "Sprite",        "Label",         "LayerColor",
    "Menu", "Button", "CheckBox", "MenuItemImage", "MenuItemLabel", "ControlPotentiometer"};

class LayoutFilesTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        const char* resources = std::getenv("QUILLORY_RESOURCES");
        // The source tree is preferred for the layout files when both variables are set; the
        // resource directory is the fallback. Pictures and other assets still come from the
        // resource root set below.
        if (source)
            scenes = fs::path(source) / "resources" / "Scenes";
        else if (resources)
            scenes = fs::path(resources) / "Scenes";
        // Skipping depends on the resources alone: with just the source directory set, the layouts
        // could be listed but their images would have no root to be found under. The macro returns
        // from SetUp, so the lines below may rely on a non-null pointer.
        if (!resources)
            GTEST_SKIP() << "QUILLORY_RESOURCES is not set (run through ctest)";
        // As the game sets them up for a 1080x1920 display.
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(resources);
        files.setSearchPaths({resources, (fs::path(resources) / "Scenes").string()});
        files.setSearchResolutionsOrder({"Assets", "Assets/widescreen", "widescreen"});
    }
    void TearDown() override {
        for (const std::string& name : standIns)
            NodeLoaderLibrary::getInstance()->unregisterNodeLoader(name);
        HeadlessEngineTest::TearDown();
    }
    void registerStandIns(const std::string& text) {
        std::set<std::string> classes;
        // With exceptions turned off, malformed text gives a discarded value that is not an
        // object. Nothing is registered then, and the reader is left to report the syntax fault.
        const auto document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_object() && document.contains("root"))
            collectClasses(document["root"], classes);
        for (const std::string& name : classes) {
            if (kBuiltInClasses.count(name) || NodeLoaderLibrary::getInstance()->getNodeLoader(name))
                continue;
            std::unique_ptr<NodeLoader> loader;
            // The base is chosen by the name's text and "Sprite" is tried first, so a name holding
            // both words becomes a Sprite. "CustomLabel" becomes a Label, and a name with neither
            // word, as a screen's root may have, becomes a Layer. A custom class that needs
            // another base, such as a Menu, needs its own branch here.
            if (name.find("Sprite") != std::string::npos)
                loader = std::make_unique<StandInLoader<Sprite>>(name);
            else if (name.find("Label") != std::string::npos)
                loader = std::make_unique<StandInLoader<Label>>(name);
            else
                loader = std::make_unique<StandInLoader<Layer>>(name);
            // The library takes over the loader, which is empty after the move, so the name is
            // what TearDown needs to remove it again.
            NodeLoaderLibrary::getInstance()->registerNodeLoader(name, std::move(loader));
            standIns.push_back(name);
        }
    }
    fs::path scenes;
    std::vector<std::string> standIns;
};

// Checks both directions: a file on disk needs an entry in kBindings, and an entry needs a file on
// disk. Assertions end the whole test at the first missing tree, entry or name, while faults and
// wrong kinds are expectations, so several of those can show in one run.
TEST_F(LayoutFilesTest, EveryLayoutFileLoadsAndHoldsWhatItsScreenBinds) {
    ASSERT_TRUE(fs::is_directory(scenes)) << scenes;
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(scenes)) {
        if (entry.path().extension() != ".ccbi")
            continue;
        const std::string file = entry.path().filename().string();
        seen.insert(file);
        std::ifstream in(entry.path());
        // The text is read whole because it is parsed twice, once for the class names and once by
        // the reader. The extra parentheses around the first iterator keep the line from being
        // parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        registerStandIns(text);

        LayoutReader reader;
        // No owner is passed, so names are looked up in the finished tree instead of being bound.
        // The size is what fractions at the root refer to: a root of [1, 1] in fractions becomes
        // 1080 by 1920. The RefPtr keeps the tree alive through the checks and the step below.
        RefPtr<Node> root = reader.readNodeGraphFromString(text, file, nullptr, Size(1080, 1920));
        ASSERT_NE(root.get(), nullptr) << file;
        // The streamed part runs only when the expectation fails, which means the list has at
        // least one element and index 0 exists.
        EXPECT_TRUE(reader.getErrors().empty())
            << file << ": " << reader.getErrors().size() << " faults, first: " << reader.getErrors()[0];
        auto bindings = kBindings.find(file);
        // A screen that binds nothing still needs an entry with an empty list, as
        // WinLossScene.ccbi has; otherwise a new layout file stops the test here.
        ASSERT_NE(bindings, kBindings.end()) << file << " has no entry in kBindings";
        for (const Binding& binding : bindings->second) {
            Node* node = root->findNodeByName(binding.name);
            ASSERT_NE(node, nullptr) << file << ": no node named " << binding.name;
            EXPECT_TRUE(isKind(node, binding.kind)) << file << ": " << binding.name << " is a "
                                                    << node->getClassName() << ", not a " << binding.kind;
        }
        step(1); // the autorelease pool lets go of what the file made
    }
    // Catches a layout that was renamed or removed while a screen still relies on it, which the
    // loop over the directory cannot notice.
    for (const auto& [file, bindings] : kBindings)
        EXPECT_TRUE(seen.count(file)) << file << " is bound by a screen but missing from " << scenes;
}

// The complete example of docs/LAYOUT-FORMAT.md is a valid file as it stands.
TEST_F(LayoutFilesTest, TheDocumentedExampleReadsWithoutFaults) {
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QUILLORY_SOURCE_DIR is not set (run through ctest)";
    std::ifstream in(fs::path(source) / "docs" / "LAYOUT-FORMAT.md");
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t section = doc.find("## Example");
    ASSERT_NE(section, std::string::npos);
    // Searching from the heading skips JSON blocks that come earlier in the document, so the first
    // block after "## Example" is the one tested.
    const size_t start = doc.find("```json\n", section);
    ASSERT_NE(start, std::string::npos);
    // The opening fence is 8 characters long: three backticks, "json" and the newline. With the
    // fence at 100 and the closing one at 500, the example starts at 108 and is 392 characters
    // long.
    const size_t end = doc.find("```", start + 8);
    const std::string example = doc.substr(start + 8, end - start - 8);
    registerStandIns(example);

    LayoutReader reader;
    RefPtr<Node> root = reader.readNodeGraphFromString(example, "Example.ccbi", nullptr, Size(1080, 1920));
    ASSERT_NE(root.get(), nullptr);
    EXPECT_TRUE(reader.getErrors().empty()) << reader.getErrors()[0];
    // These names, like the sequence names below, are spelled out in the document's example, so
    // renaming one there means changing it here too.
    for (const char* name :
         {"title", "tile1", "tile1Letter", "confirmButton", "quit", "soundBox", "dial", "bus"})
        EXPECT_NE(root->findNodeByName(name), nullptr) << name;
    AnimationManager* manager = AnimationManager::fromNode(root.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getAutoPlaySequenceName(), "intro");
    EXPECT_TRUE(manager->hasSequence("busDrive"));
}

} // namespace
