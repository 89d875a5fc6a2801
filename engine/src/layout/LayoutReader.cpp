/*
 * Builds a node tree and its timelines from JSON layout text, reading on past faults, which are
 * logged and kept in mErrors. The public readers reset the errors and the animation manager, parse
 * the text and hand the document to Impl::readDocument. That calls buildNode, which recurses
 * through the children and records names and placements, and then reads the timelines, whose
 * tracks find their nodes through those records. JSON objects are read through a Keys, which notes
 * the keys asked for so that the rest can be reported as unknown.
 */
#include "engine/LayoutReader.h"

#include "engine/Button.h"
#include "engine/CheckBox.h"
#include "engine/ControlPotentiometer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "layout/PartialJson.h"
#include "layout/TimelineActions.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* kFormatName = "quillory-layout";
constexpr int kFormatVersion = 1;
// The root is depth 0, so 65 levels of nodes can be built; the limit bounds the recursion of
// buildNode.
constexpr int kMaxDepth = 64;
// Beyond this a coordinate is a fault in the file, not a place on any screen.
constexpr double kMaxMagnitude = 1.0e6;
constexpr double kMaxFontSize = 512.0;
// Points of a label's outline: where none is given, and the widest accepted.
constexpr float kDefaultOutlineWidth = 2;
constexpr double kMaxOutlineWidth = 32;

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// Paths grow from the empty document path: "" and "root" give "/root", then "/root/children" and
// "/root/children/2".
std::string pathOf(const std::string& parent, const std::string& key) {
    return parent + "/" + key;
}
std::string pathOf(const std::string& parent, size_t index) {
    return parent + "/" + std::to_string(index);
}

const char* typeName(const json& value) {
    return value.type_name();
}

// Null means the class is unknown, and buildNode turns that into a fault. buildNode comes here
// when the library has no loader for the class, so a loader registered for "Sprite" replaces the
// built-in one.
Node* createBuiltIn(const std::string& className) {
    if (className == "Node")
        return Node::create();
    if (className == "Layer")
        return Layer::create();
    if (className == "Scene")
        return Scene::create();
    if (className == "Sprite")
        return Sprite::create();
    if (className == "Label")
        return Label::create();
    if (className == "LayerColor")
        return LayerColor::create();
    if (className == "Menu")
        return Menu::create();
    if (className == "MenuItemImage")
        return MenuItemImage::create();
    if (className == "MenuItemLabel")
        return MenuItemLabel::create(Label::create());
    if (className == "Button")
        return Button::create();
    if (className == "CheckBox")
        return CheckBox::create();
    if (className == "ControlPotentiometer")
        return ControlPotentiometer::create("", "", "");
    return nullptr;
}

// For these two "color" is the text colour, set in applyLabel, so applyAppearance leaves it alone.
bool isLabelKind(Node* node) {
    return dynamic_cast<Label*>(node) || dynamic_cast<MenuItemLabel*>(node);
}

} // namespace

// State of one read: where faults are reported, who receives names and selectors, and what the
// timelines need to find their nodes.
struct LayoutReader::Impl {
    LayoutReader& reader;
    std::string source;
    // The owner given to the reader, or the root node when there is none. assigner and resolver
    // are the same object seen through its two interfaces, each null when it does not implement
    // that one.
    Ref* target = nullptr;
    MemberVariableAssigner* assigner = nullptr;
    SelectorResolver* resolver = nullptr;
    // The first node of a name is the one timelines animate; emplace leaves an earlier entry in
    // place. Later nodes of that name are still named and offered to the owner.
    std::map<std::string, Node*> namedNodes;
    // How a node's position was given and the parent size it was measured against, kept so that
    // position keyframes are converted in the same way as the position itself.
    struct Placement {
        bool fraction = false;
        Size parentSize;
    };
    std::map<Node*, Placement> placements;

    Impl(LayoutReader& r, std::string s) : reader(r), source(std::move(s)) {}

    // A line reads like "menu.json: /root/children/2/size: expected [number, number], found
    // string". Recording a fault does not stop the read; the caller decides what to skip.
    void fault(const std::string& path, const std::string& message) {
        const std::string line = source + ": " + path + ": " + message;
        log("%s", line.c_str());
        reader.mErrors.push_back(line);
    }

    // Typed access to one object's keys; wrong types are reported and read as absent.
    class Keys {
    public:
        // Holds references to the reader state and the JSON object, so both must outlive it.
        Keys(Impl& impl, const json& object, std::string path)
            : mImpl(impl), mObject(object), mPath(std::move(path)) {}

        const json* find(const std::string& key) {
            // Marked before the lookup, so the key counts as known even when its value later turns
            // out to be of the wrong type, and no second fault follows.
            mUsed.insert(key);
            auto found = mObject.find(key);
            return found == mObject.end() ? nullptr : &*found;
        }
        void ignore(const std::string& key) { mUsed.insert(key); }
        std::string path(const std::string& key) const { return pathOf(mPath, key); }
        void wrong(const std::string& key, const char* expected, const json& value) {
            mImpl.fault(path(key), std::string("expected ") + expected + ", found " + typeName(value));
        }

        // The getters with an out argument share one contract: true means out was written; an
        // absent key returns false silently and a wrong one false with a fault. On false out is
        // left as it was, so callers put the default in it beforehand.
        bool string(const std::string& key, std::string& out) {
            const json* value = find(key);
            if (!value)
                return false;
            if (!value->is_string()) {
                wrong(key, "a string", *value);
                return false;
            }
            out = value->get<std::string>();
            return true;
        }
        bool boolean(const std::string& key, bool& out) {
            const json* value = find(key);
            if (!value)
                return false;
            if (!value->is_boolean()) {
                wrong(key, "true or false", *value);
                return false;
            }
            out = value->get<bool>();
            return true;
        }
        bool number(const std::string& key, float& out, double low = -kMaxMagnitude,
                    double high = kMaxMagnitude) {
            const json* value = find(key);
            if (!value)
                return false;
            return numberValue(key, *value, out, low, high);
        }
        bool integer(const std::string& key, int& out, long long low, long long high) {
            const json* value = find(key);
            if (!value)
                return false;
            if (!value->is_number_integer()) {
                wrong(key, "an integer", *value);
                return false;
            }
            long long number = 0;
            if (value->is_number_unsigned()) {
                const unsigned long long big = value->get<unsigned long long>();
                // An unsigned value may not fit long long, so one above high becomes high + 1,
                // which the range test below refuses: with high 255, 300 turns into 256. high must
                // be non-negative for the cast and small enough to add 1 to.
                number = big > static_cast<unsigned long long>(high) ? high + 1 : static_cast<long long>(big);
            } else {
                number = value->get<long long>();
            }
            if (number < low || number > high) {
                mImpl.fault(path(key), "out of range " + std::to_string(low) + ".." + std::to_string(high));
                return false;
            }
            out = static_cast<int>(number);
            return true;
        }
        bool pair(const std::string& key, Vec2& out, double low = -kMaxMagnitude,
                  double high = kMaxMagnitude) {
            const json* value = find(key);
            if (!value)
                return false;
            return pairValue(key, *value, out, low, high);
        }
        bool color(const std::string& key, Color3B& out) {
            const json* value = find(key);
            if (!value)
                return false;
            if (!value->is_array() || value->size() != 3) {
                wrong(key, "[r, g, b]", *value);
                return false;
            }
            uint8_t parts[3];
            for (size_t i = 0; i < 3; ++i) {
                const json& part = (*value)[i];
                // A value above the signed 64-bit range comes out negative here and is refused
                // with the rest. The parts are collected first, so out is written once all three
                // are good.
                if (!part.is_number_integer() || part.get<long long>() < 0 || part.get<long long>() > 255) {
                    mImpl.fault(path(key), "colour parts are integers 0..255");
                    return false;
                }
                parts[i] = static_cast<uint8_t>(part.get<long long>());
            }
            out = Color3B(parts[0], parts[1], parts[2]);
            return true;
        }
        // "points" (default) or "fraction".
        bool unit(const std::string& key) {
            // True means fraction; absent, wrong or unknown text reads as points.
            std::string text;
            if (!string(key, text))
                return false;
            if (text == "fraction")
                return true;
            if (text != "points")
                mImpl.fault(path(key), "expected \"points\" or \"fraction\", found " + inQuotes(text));
            return false;
        }

        bool numberValue(const std::string& key, const json& value, float& out, double low, double high) {
            if (!value.is_number()) {
                wrong(key, "a number", value);
                return false;
            }
            const double number = value.get<double>();
            // Tested as a double, before the narrowing to float; both limits are inclusive.
            if (!std::isfinite(number) || number < low || number > high) {
                mImpl.fault(path(key), "number out of range");
                return false;
            }
            out = static_cast<float>(number);
            return true;
        }
        bool pairValue(const std::string& key, const json& value, Vec2& out, double low, double high) {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
                wrong(key, "[number, number]", value);
                return false;
            }
            float x = 0, y = 0;
            // Both numbers are checked before out is written, so a pair is taken whole or not at
            // all.
            if (!numberValue(key, value[0], x, low, high) || !numberValue(key, value[1], y, low, high))
                return false;
            out = Vec2(x, y);
            return true;
        }

        // Every key nobody asked for is a fault of the file (a typo, or a key of another kind).
        void reportUnused(const std::string& what) {
            // Call this after the last read from the object, since a key not yet asked for would
            // be reported as unknown.
            for (auto it = mObject.begin(); it != mObject.end(); ++it) {
                if (!mUsed.count(it.key()))
                    mImpl.fault(path(it.key()), "unknown key " + inQuotes(it.key()) + " for " + what);
            }
        }

    private:
        Impl& mImpl;
        const json& mObject;
        std::string mPath;
        std::set<std::string> mUsed;
    };

    // A picture that exists, or "" (the fault logged).
    std::string picture(Keys& keys, const std::string& key) {
        std::string name;
        // An absent or empty name means no picture and is no fault; a wrong type was already
        // reported by string().
        if (!keys.string(key, name) || name.empty())
            return "";
        return checkedPicture(keys.path(key), name);
    }
    std::string checkedPicture(const std::string& path, const std::string& name) {
        if (FileUtils::getInstance().isFileExist(name))
            return name;
        fault(path, "picture " + inQuotes(name) + " not found, skipped");
        return "";
    }

    // --- nodes

    Node* buildNode(const json& entry, const std::string& path, const Size& parentSize, int depth,
                    bool isRoot) {
        if (!entry.is_object()) {
            fault(path, std::string("a node is an object, found ") + typeName(entry));
            return nullptr;
        }
        if (depth > kMaxDepth) {
            fault(path, "nodes nested too deeply, skipped");
            return nullptr;
        }
        Keys keys(*this, entry, path);
        std::string className;
        if (!keys.string("class", className)) {
            // A "class" of the wrong type was reported by string(), so the message here is kept
            // for an absent one.
            if (!entry.contains("class"))
                fault(path, "node without a class, skipped");
            return nullptr;
        }
        // The library is asked first. When it has a loader that makes no node, there is no fall
        // back to the built-in class: the node is skipped, and its children with it.
        NodeLoader* loader = reader.mLibrary ? reader.mLibrary->getNodeLoader(className) : nullptr;
        Node* node = loader ? loader->createNode(nullptr, &reader) : createBuiltIn(className);
        if (!node) {
            fault(keys.path("class"), (loader ? "loader made no node for class " : "unknown class ") +
                                          inQuotes(className) + ", node skipped");
            return nullptr;
        }
        // Holds the node while the owner, the loader and the listener are called, so it stays
        // alive whatever they do with it.
        RefPtr<Node> keep(node);
        // Done before names and selectors are read, so the root's own name and selector already
        // reach the root when it is its own owner.
        if (isRoot)
            bindOwnerToRoot(node);

        // The order counts: size, scale and colour from the file are set after the pictures and
        // text, so they have the last word, and the size must stand before buildChildren measures
        // fractions against it.
        applyContent(keys, node);
        applyGeometry(keys, node, parentSize);
        applyAppearance(keys, node);

        std::string name;
        if (keys.string("name", name) && !name.empty()) {
            node->setName(name);
            namedNodes.emplace(name, node);
            assignMember(keys.path("name"), name, node);
        }
        applySelector(keys, node);
        applyCustomProperties(keys, node, loader);
        buildChildren(keys, node, depth);
        // Read by the parent in buildChildren, which needs it for addChild; marked here so it is
        // not reported.
        keys.ignore("z");
        keys.reportUnused(inQuotes(className));

        // Comes after the children are built, so a child hears of it before its parent. Timelines
        // are not read yet at this point.
        if (auto* listener = dynamic_cast<NodeLoaderListener*>(node))
            listener->onNodeLoaded(node, loader);
        return node;
    }

    void bindOwnerToRoot(Node* root) {
        // An owner passed by the caller stays; otherwise the root receives names, selectors and
        // custom properties.
        if (target)
            return;
        target = root;
        assigner = dynamic_cast<MemberVariableAssigner*>(root);
        resolver = dynamic_cast<SelectorResolver*>(root);
    }

    void applyContent(Keys& keys, Node* node) {
        if (auto* button = dynamic_cast<Button*>(node)) {
            // The normal picture is passed on even when empty, while an empty pressed or disabled
            // one leaves the button as it is.
            button->loadTextureNormal(picture(keys, "image"));
            const std::string pressed = picture(keys, "pressedImage");
            if (!pressed.empty())
                button->loadTexturePressed(pressed);
            const std::string disabled = picture(keys, "disabledImage");
            if (!disabled.empty())
                button->loadTextureDisabled(disabled);
        } else if (auto* item = dynamic_cast<MenuItemImage*>(node)) {
            applyMenuItemImages(keys, item);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            const std::string image = picture(keys, "image");
            if (!image.empty())
                sprite->setTexture(image);
        } else if (auto* box = dynamic_cast<CheckBox*>(node)) {
            applyCheckBoxImages(keys, box);
        } else if (auto* dial = dynamic_cast<ControlPotentiometer*>(node)) {
            applyPotentiometer(keys, dial);
        }
        if (auto* label = dynamic_cast<Label*>(node)) {
            applyLabel(keys, label);
        } else if (auto* item = dynamic_cast<MenuItemLabel*>(node)) {
            // A new label, filled before the item gets it, takes the place of the one the item was
            // made with.
            Label* label = Label::create();
            applyLabel(keys, label);
            item->setLabel(label);
        }
    }

    void applyMenuItemImages(Keys& keys, MenuItemImage* item) {
        const std::string normal = picture(keys, "image");
        // Without a usable picture the item's sprite for that state is left untouched.
        if (!normal.empty())
            item->setNormalImage(Sprite::create(normal));
        const std::string selected = picture(keys, "selectedImage");
        if (!selected.empty())
            item->setSelectedImage(Sprite::create(selected));
        const std::string disabled = picture(keys, "disabledImage");
        if (!disabled.empty())
            item->setDisabledImage(Sprite::create(disabled));
    }

    void applyCheckBoxImages(Keys& keys, CheckBox* box) {
        const json* images = keys.find("checkBoxImages");
        if (!images)
            return;
        if (!images->is_array() || images->size() != 5) {
            keys.wrong("checkBoxImages", "5 picture names", *images);
            return;
        }
        std::string names[5];
        // One bad entry leaves its own slot empty and the others still load. An empty string is
        // accepted as an empty slot without a fault, so ["a.png", "", "b.png", "", ""] loads two
        // pictures when both exist.
        for (size_t i = 0; i < 5; ++i) {
            const json& name = (*images)[i];
            if (!name.is_string()) {
                fault(pathOf(keys.path("checkBoxImages"), i), "expected a string");
                continue;
            }
            if (!name.get<std::string>().empty())
                names[i] = checkedPicture(pathOf(keys.path("checkBoxImages"), i), name.get<std::string>());
        }
        box->loadTextures(names[0], names[1], names[2], names[3], names[4]);
    }

    void applyPotentiometer(Keys& keys, ControlPotentiometer* dial) {
        const std::string track = picture(keys, "trackImage");
        const std::string progress = picture(keys, "progressImage");
        const std::string thumb = picture(keys, "thumbImage");
        dial->loadImages(track, progress, thumb);
        // The dial's present values stand in for keys that are absent or wrong.
        float minimum = dial->getMinimumValue(), maximum = dial->getMaximumValue(), value = dial->getValue();
        keys.number("min", minimum);
        keys.number("max", maximum);
        keys.number("value", value);
        // The test covers a mix of file and default values too. With min 5 and max 2 the maximum
        // is raised to 5, giving a range of one value.
        if (maximum < minimum) {
            fault(keys.path("max"), "maximum below minimum, ignored");
            maximum = minimum;
        }
        dial->setMinimumValue(minimum);
        dial->setMaximumValue(maximum);
        // Set last, when both bounds are already in place.
        dial->setValue(value);
    }

    void applyLabel(Keys& keys, Label* label) {
        std::string font;
        // A font file that is missing is no fault of the layout: the label draws in the default
        // font, and the font cache says so once for the whole run.
        if (keys.string("font", font) && !font.empty())
            label->setFontFile(font);
        float fontSize = 0;
        // 0 passes the range test without a fault but leaves the size unchanged.
        if (keys.number("fontSize", fontSize, 0.0, kMaxFontSize) && fontSize > 0)
            label->setFontSize(fontSize);
        Vec2 dimensions;
        if (keys.pair("dimensions", dimensions, 0.0, kMaxMagnitude))
            label->setDimensions(dimensions.x, dimensions.y);
        // Starts from the label's present alignment, as setAlignment takes both and the file may
        // give just one.
        TextHAlignment h = label->getHorizontalAlignment();
        TextVAlignment v = label->getVerticalAlignment();
        std::string align;
        if (keys.string("hAlign", align)) {
            if (align == "left" || align == "center" || align == "right")
                h = align == "left" ? TextHAlignment::LEFT
                                    : (align == "center" ? TextHAlignment::CENTER : TextHAlignment::RIGHT);
            else
                fault(keys.path("hAlign"), "expected left, center or right, found " + inQuotes(align));
        }
        if (keys.string("vAlign", align)) {
            if (align == "top" || align == "center" || align == "bottom")
                v = align == "top" ? TextVAlignment::TOP
                                   : (align == "center" ? TextVAlignment::CENTER : TextVAlignment::BOTTOM);
            else
                fault(keys.path("vAlign"), "expected top, center or bottom, found " + inQuotes(align));
        }
        label->setAlignment(h, v);
        std::string text;
        if (keys.string("text", text))
            label->setString(text);
        Color3B color;
        if (keys.color("color", color))
            label->setTextColor(Color4B(color, 255));
        Color3B outline;
        float outlineWidth = kDefaultOutlineWidth;
        // Read even without an outline, so that the key counts as known; it takes effect together
        // with "outline".
        keys.number("outlineWidth", outlineWidth, 0.0, kMaxOutlineWidth);
        if (keys.color("outline", outline))
            label->enableOutline(Color4B(outline, 255), outlineWidth);
    }

    void applyGeometry(Keys& keys, Node* node, const Size& parentSize) {
        Vec2 size;
        const bool sizeFraction = keys.unit("sizeUnit");
        if (keys.pair("size", size, 0.0, kMaxMagnitude)) {
            // A size of [0.5, 0.25] in a parent of 800 x 600 becomes 400 x 150.
            if (sizeFraction)
                size = Vec2(size.x * parentSize.width, size.y * parentSize.height);
            node->setContentSize(Size(size.x, size.y));
        }
        Vec2 anchor;
        if (keys.pair("anchor", anchor))
            node->setAnchorPoint(anchor);
        const bool positionFraction = keys.unit("positionUnit");
        // Recorded whether or not a position is given, since a timeline may move a node that has
        // none in the file.
        placements[node] = Placement{positionFraction, parentSize};
        Vec2 position;
        if (keys.pair("position", position)) {
            if (positionFraction)
                position = Vec2(position.x * parentSize.width, position.y * parentSize.height);
            node->setPosition(position);
        }
        // The JSON type picks the form: a number scales both axes, anything else must be a pair
        // and is reported if it is not.
        if (const json* scale = keys.find("scale")) {
            float uniform = 1;
            Vec2 pair;
            if (scale->is_number() &&
                keys.numberValue("scale", *scale, uniform, -kMaxMagnitude, kMaxMagnitude))
                node->setScale(uniform);
            else if (!scale->is_number() &&
                     keys.pairValue("scale", *scale, pair, -kMaxMagnitude, kMaxMagnitude))
                node->setScale(pair.x, pair.y);
        }
        float rotation = 0;
        if (keys.number("rotation", rotation))
            node->setRotation(rotation);
    }

    void applyAppearance(Keys& keys, Node* node) {
        bool visible = true;
        if (keys.boolean("visible", visible))
            node->setVisible(visible);
        Color3B color;
        if (!isLabelKind(node) && keys.color("color", color))
            node->setColor(color);
        int opacity = 255;
        if (keys.integer("opacity", opacity, 0, 255))
            node->setOpacity(static_cast<uint8_t>(opacity));
        int tag = 0;
        if (keys.integer("tag", tag, INT32_MIN, INT32_MAX))
            node->setTag(tag);
        bool overlay = false;
        if (keys.boolean("overlay", overlay))
            node->setOverlay(overlay);
        bool enabled = true;
        // Each of these kinds has its own setEnabled, hence the chain of casts. On another node
        // the key is a fault, even when it says true.
        if (keys.boolean("enabled", enabled)) {
            if (auto* item = dynamic_cast<MenuItem*>(node))
                item->setEnabled(enabled);
            else if (auto* widget = dynamic_cast<Widget*>(node))
                widget->setEnabled(enabled);
            else if (auto* control = dynamic_cast<Control*>(node))
                control->setEnabled(enabled);
            else if (auto* menu = dynamic_cast<Menu*>(node))
                menu->setEnabled(enabled);
            else
                fault(keys.path("enabled"),
                      "only menus, menu items, widgets and controls are enabled or not");
        }
    }

    void assignMember(const std::string& path, const std::string& name, Node* node) {
        // With nobody to bind them, names are plain node names and no fault.
        if (!assigner)
            return;
        if (!assigner->onAssignCCBMemberVariable(target, name.c_str(), node))
            fault(path,
                  "the owner does not bind " + inQuotes(name) + " (" + node->getClassName() + "), skipped");
    }

    void applySelector(Keys& keys, Node* node) {
        std::string selector;
        if (!keys.string("selector", selector) || selector.empty())
            return;
        if (auto* item = dynamic_cast<MenuItem*>(node)) {
            // The name is stored even without a resolver, so the item still carries its selector
            // when no callback could be attached.
            item->setSelectorName(selector);
            if (!resolver)
                return;
            MenuCallback callback = resolver->onResolveCCBCCMenuItemSelector(target, selector.c_str());
            if (callback)
                item->setCallback(callback);
            else
                fault(keys.path("selector"), "no handler for menu selector " + inQuotes(selector));
            return;
        }
        const bool control =
            dynamic_cast<Button*>(node) || dynamic_cast<CheckBox*>(node) || dynamic_cast<Control*>(node);
        // Checked before the resolver, so a selector on a kind that cannot use it is reported even
        // when nobody resolves selectors.
        if (!control) {
            fault(keys.path("selector"), std::string("a ") + node->getClassName() + " has no selector");
            return;
        }
        if (!resolver)
            return;
        Control::Handler handler = resolver->onResolveCCBCCControlSelector(target, selector.c_str());
        if (!handler) {
            fault(keys.path("selector"), "no handler for control selector " + inQuotes(selector));
            return;
        }
        if (auto* button = dynamic_cast<Button*>(node)) {
            // The handler speaks control events, so widget events are translated: a touch that
            // ends counts as TOUCH_UP_INSIDE, and other touch stages are dropped. The lambda holds
            // its own copy of the handler.
            button->addTouchEventListener([handler](Ref* sender, Widget::TouchEventType type) {
                if (type == Widget::TouchEventType::ENDED)
                    handler(sender, Control::EventType::TOUCH_UP_INSIDE);
            });
        } else if (auto* box = dynamic_cast<CheckBox*>(node)) {
            // Whatever the box event, the handler gets VALUE_CHANGED and must read the new state
            // from the sender.
            box->addEventListener([handler](Ref* sender, CheckBox::EventType) {
                handler(sender, Control::EventType::VALUE_CHANGED);
            });
        } else if (auto* value = dynamic_cast<Control*>(node)) {
            value->addTargetWithActionForControlEvents(handler, Control::EventType::VALUE_CHANGED);
        }
    }

    void applyCustomProperties(Keys& keys, Node* node, NodeLoader* loader) {
        const json* custom = keys.find("custom");
        if (!custom)
            return;
        if (!custom->is_object()) {
            keys.wrong("custom", "an object", *custom);
            return;
        }
        auto* nodeAssigner = dynamic_cast<MemberVariableAssigner*>(node);
        // Each usable property is offered to the loader, then the node, then the owner, and the
        // first to return true ends the search.
        for (auto it = custom->begin(); it != custom->end(); ++it) {
            const std::string path = pathOf(keys.path("custom"), it.key());
            LayoutValue value;
            // JSON integers are handed over as doubles, so a property 3 arrives as 3.0.
            if (it->is_boolean())
                value = it->get<bool>();
            else if (it->is_number() && std::isfinite(it->get<double>()))
                value = it->get<double>();
            else if (it->is_string())
                value = it->get<std::string>();
            else {
                fault(path,
                      std::string("a custom property is a bool, number or string, found ") + typeName(*it));
                continue;
            }
            if (loader && loader->onHandleCustomProperty(node, it.key(), value))
                continue;
            // Set when a node or owner was asked. A property that neither could be asked about
            // passes without a fault.
            bool asked = false;
            if (nodeAssigner) {
                asked = true;
                if (nodeAssigner->onAssignCCBCustomProperty(node, it.key().c_str(), value))
                    continue;
            }
            // A root that is its own owner is the same assigner twice; this keeps it from being
            // asked again.
            if (assigner && assigner != nodeAssigner) {
                asked = true;
                if (assigner->onAssignCCBCustomProperty(node, it.key().c_str(), value))
                    continue;
            }
            if (asked)
                fault(path, "custom property " + inQuotes(it.key()) + " not taken, skipped");
        }
    }

    void buildChildren(Keys& keys, Node* node, int depth) {
        const json* children = keys.find("children");
        if (!children)
            return;
        if (!children->is_array()) {
            keys.wrong("children", "an array of nodes", *children);
            return;
        }
        for (size_t i = 0; i < children->size(); ++i) {
            const json& childSpec = (*children)[i];
            const std::string childPath = pathOf(keys.path("children"), i);
            // Children measure their fractions against the content size the parent has now. A
            // child that could not be built is left out and its siblings go on.
            Node* child = buildNode(childSpec, childPath, node->getContentSize(), depth + 1, false);
            if (!child)
                continue;
            int z = 0;
            if (childSpec.contains("z")) {
                // The child is an object for sure, since buildNode made a node from it. A separate
                // Keys is needed as the child's own is gone by now.
                Keys childKeys(*this, childSpec, childPath);
                childKeys.integer("z", z, -1000000, 1000000);
            }
            node->addChild(child, z);
        }
    }

    // --- timelines

    void readTimelines(const json& list, const std::string& path, AnimationManager& manager) {
        if (!list.is_array()) {
            fault(path, std::string("expected an array of timelines, found ") + typeName(list));
            return;
        }
        // Chains are checked once the list is read, so a timeline may chain to a later one. An
        // unknown chain is reported but stays in the sequence, and running it later just logs that
        // the name is missing.
        std::vector<std::pair<std::string, std::string>> chains; // chain name, its path
        for (size_t i = 0; i < list.size(); ++i) {
            AnimationManager::Sequence sequence;
            std::string chainPath;
            if (readTimeline(list[i], pathOf(path, i), sequence, chainPath)) {
                if (!sequence.chainedSequence.empty())
                    chains.emplace_back(sequence.chainedSequence, chainPath);
                // A repeated name replaces the earlier timeline.
                manager.addSequence(std::move(sequence));
            }
        }
        for (const auto& [chain, chainPath] : chains) {
            if (!manager.hasSequence(chain))
                fault(chainPath, "no timeline named " + inQuotes(chain) + " to chain to");
        }
    }

    bool readTimeline(const json& entry, const std::string& path, AnimationManager::Sequence& sequence,
                      std::string& chainPath) {
        if (!entry.is_object()) {
            fault(path, std::string("a timeline is an object, found ") + typeName(entry));
            return false;
        }
        Keys keys(*this, entry, path);
        if (!keys.string("name", sequence.name) || sequence.name.empty()) {
            if (!entry.contains("name"))
                fault(path, "timeline without a name, skipped");
            keys.reportUnused("a timeline");
            return false;
        }
        // -1 stands for no duration given, as valid ones start at 0.
        float duration = -1;
        keys.number("duration", duration, 0.0, kMaxMagnitude);
        keys.string("chain", sequence.chainedSequence);
        chainPath = keys.path("chain");
        float lastTime = 0;
        if (const json* tracks = keys.find("tracks")) {
            if (!tracks->is_array()) {
                keys.wrong("tracks", "an array of tracks", *tracks);
            } else {
                for (size_t i = 0; i < tracks->size(); ++i) {
                    AnimationManager::Track track;
                    if (readTrack((*tracks)[i], pathOf(keys.path("tracks"), i), track)) {
                        // readTrack returns true with at least one keyframe and in time order, so
                        // back() exists and is the latest.
                        lastTime = std::max(lastTime, track.keyframes.back().time);
                        sequence.tracks.push_back(std::move(track));
                    }
                }
            }
        }
        // Without a duration the last keyframe decides: tracks ending at 0.8 and 1.5 give 1.5. A
        // given duration is kept even when tracks run past it.
        sequence.duration = duration >= 0 ? duration : lastTime;
        keys.reportUnused("a timeline");
        return true;
    }

    bool readTrack(const json& entry, const std::string& path, AnimationManager::Track& track) {
        if (!entry.is_object()) {
            fault(path, std::string("a track is an object, found ") + typeName(entry));
            return false;
        }
        Keys keys(*this, entry, path);
        std::string nodeName;
        TimelineProperty property = TimelineProperty::POSITION;
        // Carried on rather than returned at once, so a bad node and a bad property are both
        // reported in one read.
        bool usable = true;
        if (!keys.string("node", nodeName) || !namedNodes.count(nodeName)) {
            fault(keys.path("node"), "no node named " + inQuotes(nodeName) + ", track skipped");
            usable = false;
        }
        if (!keys.string("property", track.property) || !timelinePropertyFromName(track.property, property)) {
            fault(keys.path("property"), "unknown property " + inQuotes(track.property) + ", track skipped");
            usable = false;
        }
        const json* keyframes = keys.find("keyframes");
        keys.reportUnused("a track");
        if (!usable)
            return false;
        // The count() above guarantees the entry, so [] adds nothing.
        track.node = namedNodes[nodeName];
        if (!keyframes || !keyframes->is_array()) {
            fault(keys.path("keyframes"), "expected an array of keyframes, track skipped");
            return false;
        }
        for (size_t i = 0; i < keyframes->size(); ++i) {
            AnimationManager::Keyframe keyframe;
            const std::string keyPath = pathOf(keys.path("keyframes"), i);
            if (!readKeyframe((*keyframes)[i], keyPath, property, track.node, keyframe))
                continue;
            // Compared with the last keyframe kept: times 0, 2, 1, 3 lose the 1. Equal times are
            // allowed and make a jump when played.
            if (!track.keyframes.empty() && keyframe.time < track.keyframes.back().time) {
                fault(keyPath, "keyframe out of time order, skipped");
                continue;
            }
            track.keyframes.push_back(std::move(keyframe));
        }
        if (track.keyframes.empty()) {
            fault(keys.path("keyframes"), "track without keyframes, skipped");
            return false;
        }
        return true;
    }

    bool readKeyframe(const json& entry, const std::string& path, TimelineProperty property, Node* node,
                      AnimationManager::Keyframe& keyframe) {
        if (!entry.is_object()) {
            fault(path, std::string("a keyframe is an object, found ") + typeName(entry));
            return false;
        }
        Keys keys(*this, entry, path);
        // An unusable time does not end the read, so the other faults of the keyframe are reported
        // too.
        bool usable = keys.number("time", keyframe.time, 0.0, kMaxMagnitude);
        if (!usable && !entry.contains("time"))
            fault(path, "keyframe without a time, skipped");
        std::string easing;
        if (keys.string("easing", easing)) {
            EasingType type;
            if (easingFromName(easing, type))
                keyframe.easing = easing;
            else
                fault(keys.path("easing"), "unknown easing " + inQuotes(easing) + ", linear used");
        }
        // A rate outside 0.01 to 100 is reported and the keyframe keeps its default rate, staying
        // usable.
        keys.number("rate", keyframe.easingRate, 0.01, 100.0);
        if (const json* value = keys.find("value")) {
            // The value is read first in this expression; with usable in front, a bad time would
            // hide a bad value.
            usable = readKeyframeValue(keys, *value, property, node, keyframe.values) && usable;
        } else {
            fault(path, "keyframe without a value, skipped");
            usable = false;
        }
        keys.reportUnused("a keyframe");
        return usable;
    }

    bool readKeyframeValue(Keys& keys, const json& value, TimelineProperty property, Node* node,
                           std::vector<float>& out) {
        // The number of floats is fixed by the property: two for position and scale, one for the
        // rest.
        switch (property) {
        case TimelineProperty::POSITION: {
            Vec2 position;
            if (!keys.pairValue("value", value, position, -kMaxMagnitude, kMaxMagnitude))
                return false;
            // The entry exists, as namedNodes holds nodes that went through applyGeometry. A
            // fraction of [0.5, 1] with a parent of 800 x 600 becomes 400, 600; the parent size is
            // the one at build time.
            const Placement& placement = placements[node];
            if (placement.fraction)
                position =
                    Vec2(position.x * placement.parentSize.width, position.y * placement.parentSize.height);
            out = {position.x, position.y};
            return true;
        }
        case TimelineProperty::SCALE: {
            float uniform = 1;
            Vec2 pair;
            if (value.is_number()) {
                if (!keys.numberValue("value", value, uniform, -kMaxMagnitude, kMaxMagnitude))
                    return false;
                // A single number is spread to both axes, 2 becoming {2, 2}.
                out = {uniform, uniform};
                return true;
            }
            if (!keys.pairValue("value", value, pair, -kMaxMagnitude, kMaxMagnitude))
                return false;
            out = {pair.x, pair.y};
            return true;
        }
        case TimelineProperty::ROTATION:
        case TimelineProperty::OPACITY: {
            float number = 0;
            const double low = property == TimelineProperty::OPACITY ? 0.0 : -kMaxMagnitude;
            const double high = property == TimelineProperty::OPACITY ? 255.0 : kMaxMagnitude;
            if (!keys.numberValue("value", value, number, low, high))
                return false;
            out = {number};
            return true;
        }
        case TimelineProperty::VISIBLE:
            if (!value.is_boolean()) {
                keys.wrong("value", "true or false", value);
                return false;
            }
            // Keyframe values are floats, so a flag is carried as 1 or 0.
            out = {value.get<bool>() ? 1.0f : 0.0f};
            return true;
        }
        return false;
    }

    // --- file

    Node* readDocument(const json& document, const Size& rootParentSize) {
        if (!document.is_object()) {
            fault("/", std::string("a layout is an object, found ") + typeName(document));
            return nullptr;
        }
        Keys keys(*this, document, "");
        std::string format;
        // A wrong format name is reported and the read goes on; a missing one is accepted. The
        // same goes for the version below.
        if (keys.string("format", format) && format != kFormatName)
            fault(keys.path("format"), "expected " + inQuotes(kFormatName) + ", found " + inQuotes(format));
        int version = kFormatVersion;
        if (keys.integer("version", version, 0, INT32_MAX) && version != kFormatVersion)
            fault(keys.path("version"), "version " + std::to_string(version) + " read as version 1");
        const json* rootSpec = keys.find("root");
        Node* root = rootSpec ? buildNode(*rootSpec, keys.path("root"), rootParentSize, 0, true) : nullptr;
        if (!rootSpec)
            fault("/", "no root node");
        // Holds the root through the rest of the read, as buildNode's own reference ended with it.
        RefPtr<Node> keepRoot(root);

        AnimationManager* manager = reader.mAnimationManager.get();
        manager->setRootNode(root);
        // Must follow buildNode, which fills namedNodes. It runs even without a root, so faults in
        // the timelines are still reported.
        if (const json* timelines = keys.find("timelines"))
            readTimelines(*timelines, keys.path("timelines"), *manager);
        std::string autoPlay;
        if (keys.string("autoPlay", autoPlay) && !autoPlay.empty()) {
            if (manager->hasSequence(autoPlay))
                manager->setAutoPlaySequenceName(autoPlay);
            else
                fault(keys.path("autoPlay"), "no timeline named " + inQuotes(autoPlay));
        }
        keys.reportUnused("a layout");
        if (!root)
            return nullptr;
        // This is where AnimationManager::fromNode looks for the manager.
        root->setUserObject(manager);
        // Timeline actions wait, paused, until the root enters the stage.
        manager->runAutoPlaySequence();
        return root;
    }
};

LayoutReader::LayoutReader(NodeLoaderLibrary* library) : mLibrary(library) {}

LayoutReader::~LayoutReader() = default;

Node* LayoutReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner, const Size& parentSize) {
    mLastPath = FileUtils::getInstance().fullPathForFilename(fileName);
    if (mLastPath.empty()) {
        // The same reset as in readNodeGraphFromString, which is not reached here, so results of
        // an earlier read do not linger.
        mErrors.clear();
        mAnimationManager = AnimationManager::create();
        const std::string line = fileName + ": layout file not found";
        log("%s", line.c_str());
        mErrors.push_back(line);
        return nullptr;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(mLastPath);
    // The name as passed in, not the full path, heads the fault lines.
    return readNodeGraphFromString(text, fileName, owner, parentSize);
}

Node* LayoutReader::readNodeGraphFromString(const std::string& text, const std::string& sourceName,
                                            Ref* owner, const Size& parentSize) {
    mErrors.clear();
    // A new manager for each read, so timelines of an earlier layout are not mixed in.
    mAnimationManager = AnimationManager::create();
    Impl impl(*this, sourceName);
    if (owner) {
        // The owner may implement both interfaces, one or neither; a failed cast leaves that part
        // off.
        impl.target = owner;
        impl.assigner = dynamic_cast<MemberVariableAssigner*>(owner);
        impl.resolver = dynamic_cast<SelectorResolver*>(owner);
    }
    // One positive side is enough for parentSize to be used as given; (0, 0) falls back to the
    // director's visible size.
    const Size rootParentSize = parentSize.width > 0 || parentSize.height > 0
                                    ? parentSize
                                    : Director::getInstance()->getVisibleSize();

    PartialJson parsed = parsePartialJson(text);
    if (!parsed.complete) {
        // Reported as file:line:column, then whatever was read before the fault is built.
        const std::string line = sourceName + ":" + std::to_string(parsed.errorLine) + ":" +
                                 std::to_string(parsed.errorColumn) + ": " + parsed.errorMessage;
        log("%s", line.c_str());
        mErrors.push_back(line);
        // Nothing was read before the fault, so there is no document to build from.
        if (parsed.value.is_null())
            return nullptr;
    }
    Node* root = impl.readDocument(parsed.value, rootParentSize);
    return root;
}

} // namespace engine
