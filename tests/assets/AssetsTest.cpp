// Checks the resource folder the build assembles: every picture the game names in every display
// class folder at the right scale, the shared pictures, the fonts with their licences and the sounds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A display class folder under Assets/ and the size of its pictures relative to those in ipad.
struct ScaledFolder {
    const char* name;
    double scale;
};

// The scales follow the design widths checked further down: 1080 / 768 = 1.40625 and 1536 / 768 =
// 2. The ipad folder is the base, so it has to stay at 1.0.
constexpr std::array<ScaledFolder, 3> SCALED_FOLDERS{
    {{"ipad", 1.0}, {"widescreen", 1.40625}, {"retina", 2.0}}};

// Pictures loaded by name from the display class folders.
const std::vector<std::string> SCALED_PICTURES = {"tile",
                                                  "edge",
                                                  "edge_b",
                                                  "strike_empty",
                                                  "strike_full",
                                                  "big_x",
                                                  "x_used",
                                                  "x_invalid",
                                                  "x_required",
                                                  "x_two",
                                                  "hint",
                                                  "tutor",
                                                  "bell",
                                                  "shuffle",
                                                  "eraser",
                                                  "book",
                                                  "bus",
                                                  "apple",
                                                  "star",
                                                  "help",
                                                  "locker",
                                                  "locker_small",
                                                  "circle_lock2",
                                                  "segment_wheel2",
                                                  "centerButton2",
                                                  "blank",
                                                  "dialog2",
                                                  "close",
                                                  "check_box_normal",
                                                  "check_box_normal_press",
                                                  "check_box_active",
                                                  "check_box_normal_disable",
                                                  "check_box_active_disable",
                                                  "apple_basket",
                                                  "shopping",
                                                  "error",
                                                  "mute",
                                                  "mute_on",
                                                  "trophy",
                                                  "sign_in",
                                                  "sign_out",
                                                  "gamecenter",
                                                  "facebook",
                                                  "achievement",
                                                  "progress1",
                                                  "progress2",
                                                  "progress3",
                                                  "used_words_box",
                                                  "letter_box",
                                                  "top_rectangle",
                                                  "bottom_grid",
                                                  "counter",
                                                  "use_stars",
                                                  "use_apples",
                                                  "html_bar",
                                                  "banner_letter",
                                                  "report_card",
                                                  "p1_front",
                                                  "p1_jump",
                                                  "p1_hurt",
                                                  "p2_front",
                                                  "p2_jump",
                                                  "p2_hurt",
                                                  "p3_front",
                                                  "p3_jump",
                                                  "p3_hurt",
                                                  "p4_front",
                                                  "p4_jump",
                                                  "p4_hurt",
                                                  "p5_front",
                                                  "p5_jump",
                                                  "p5_hurt",
                                                  "hud_p1Alt",
                                                  "hud_p2Alt",
                                                  "hud_p3Alt",
                                                  "hud_p4Alt",
                                                  "hud_p5Alt"};

// Drawn to each folder's design shape, so they fill the screen without stretching.
const std::vector<std::string> FULL_SCREEN_PICTURES = {"bg_game", "bg_menu", "bg_results", "bg_trophy",
                                                       "resume_bg"};

// Each name stands for two pictures, the button itself and one with "_pressed" added.
const std::vector<std::string> BUTTONS = {
    "btn_confirm", "btn_pause", "btn_resume",       "btn_new_game",     "btn_continue",
    "btn_menu",    "btn_next",  "btn_redo",         "btn_play",         "btn_solo",
    "btn_versus",  "btn_back",  "btn_leaderboards", "btn_achievements", "btn_start"};

// Pictures the code names with the "Assets/" prefix.
const std::vector<std::string> SHARED_PICTURES = {"apple", "bell",    "book",  "bus",    "eraser",
                                                  "hint",  "shuffle", "rules", "rules2", "rules3"};

// Paths are relative to the resource root, not to Assets/.
const std::vector<std::string> SOUNDS = {
    "click.mp3",        "196106_ding.mp3",           "205951_alarm.mp3", "97980_winner.mp3",
    "lockerOpen.mp3",   "173246_closeLocker.mp3",    "shuffle.mp3",      "217486_bell.mp3",
    "116637_erase.mp3", "ThePathoftheGoblinKing.mp3"};

// Returns at most count bytes from the start of the file, or the whole file by default. A missing
// or unreadable file gives an empty vector, so callers check the size to find out.
std::vector<uint8_t> readBytes(const fs::path& file, size_t count = SIZE_MAX) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes;
    char c;
    // The size is tested first, so a header check on a large file stops after the few bytes it
    // asked for.
    while (bytes.size() < count && in.get(c))
        bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

struct PngSize {
    uint32_t width = 0, height = 0;
};

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 03 00 gives 3 * 256 =
// 768. The caller must make sure that at + 3 is inside the vector. Each byte is widened before the
// shift, because a byte of 0x80 or more moved up by 24 would overflow an int.
uint32_t bigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

// Gets the size from the header without decoding the picture. A PNG opens with an 8-byte
// signature, then the first chunk's 4-byte length and 4-byte type, so the width sits at 16 and the
// height at 20, and 24 bytes are enough. A missing, shorter or different file gives nullopt. The
// rest of the picture is not looked at, so a file cut off later still passes.
std::optional<PngSize> pngSize(const fs::path& file) {
    const std::vector<uint8_t> head = readBytes(file, 24);
    static constexpr std::array<uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() < 24 || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), head.begin()))
        return std::nullopt;
    return PngSize{bigEndian32(head, 16), bigEndian32(head, 20)};
}

// Finds the assembled resource folder through the environment; the tests build their paths from
// root.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("QUILLORY_RESOURCES");
        // A fatal failure in SetUp() keeps the test body from running, so the tests can count on
        // root being an existing folder.
        ASSERT_NE(dir, nullptr) << "set QUILLORY_RESOURCES (run through ctest)";
        root = dir;
        ASSERT_TRUE(fs::is_directory(root)) << root;
    }
    fs::path root;
};

// Measures the ipad picture and holds each folder's copy against it, ipad included, which then
// compares with itself. The ASSERTs return from this function alone, so after a missing picture
// the caller still goes on to the next name.
void expectScaledSet(const fs::path& root, const std::string& name) {
    const auto base = pngSize(root / "Assets/ipad" / (name + ".png"));
    ASSERT_TRUE(base) << "Assets/ipad/" << name << ".png missing or not a PNG";
    // With a width of zero, the scaled width expected below would be zero too, and empty pictures
    // could pass.
    EXPECT_GT(base->width, 0u) << name;
    for (const ScaledFolder& folder : SCALED_FOLDERS) {
        const fs::path file = root / "Assets" / folder.name / (name + ".png");
        const auto size = pngSize(file);
        ASSERT_TRUE(size) << file << " missing or not a PNG";
        // rsvg rounds each side up to whole pixels.
        EXPECT_NEAR(size->width, base->width * folder.scale, folder.scale + 0.5) << file;
        // The base may already be up to a pixel too large, and scaling enlarges that error, so the
        // slack grows with the scale. A drawing 100.2 wide becomes 101 in ipad and 201 in retina;
        // the test expects 202, and the difference of 1 is within 2.5.
        EXPECT_NEAR(size->height, base->height * folder.scale, folder.scale + 0.5) << file;
    }
}

TEST_F(AssetsTest, everyNamedPictureInEveryDisplayClassAtItsScale) {
    for (const std::string& name : SCALED_PICTURES)
        expectScaledSet(root, name);
    for (const std::string& name : BUTTONS) {
        expectScaledSet(root, name);
        // The pressed picture has to exist at the right scale in each folder as well.
        expectScaledSet(root, name + "_pressed");
        // A pressed picture swapped in for the normal one must not change the button's size.
        EXPECT_EQ(pngSize(root / "Assets/ipad" / (name + ".png"))->width,
                  pngSize(root / "Assets/ipad" / (name + "_pressed.png"))->width)
            << name;
    }
}

// These sizes are exact and do not come from SCALED_FOLDERS, because the shapes differ: ipad and
// retina are 3:4 and widescreen is 9:16. Scaling the ipad height by 1.40625 would give 1440, not
// the 1920 needed here.
TEST_F(AssetsTest, fullScreenPicturesHaveEachFoldersDesignSize) {
    struct Design {
        const char* folder;
        uint32_t width, height;
    };
    for (const Design& design :
         {Design{"ipad", 768, 1024}, Design{"widescreen", 1080, 1920}, Design{"retina", 1536, 2048}}) {
        for (const std::string& name : FULL_SCREEN_PICTURES) {
            const fs::path file = root / "Assets" / design.folder / (name + ".png");
            const auto size = pngSize(file);
            // In the test body an ASSERT ends the whole test, so the first missing background
            // hides the state of the ones after it.
            ASSERT_TRUE(size) << file << " missing or not a PNG";
            EXPECT_EQ(size->width, design.width) << file;
            EXPECT_EQ(size->height, design.height) << file;
        }
    }
}

TEST_F(AssetsTest, sharedPicturesAtTheRootOfAssets) {
    // Presence is checked for the full list first. The comparison below needs that, since two
    // missing files would both read as empty and count as equal.
    for (const std::string& name : SHARED_PICTURES)
        EXPECT_TRUE(pngSize(root / "Assets" / (name + ".png"))) << "Assets/" << name << ".png";
    // Assets/ is searched before the display class folders, so a shared picture must be the
    // same drawing as its scaled twin: the widescreen rendering of the same source.
    for (const char* name : {"apple", "bus", "book", "hint"}) {
        const auto shared = readBytes(root / "Assets" / (std::string(name) + ".png"));
        const auto wide = readBytes(root / "Assets/widescreen" / (std::string(name) + ".png"));
        // Compares whole files byte for byte, so the same drawing encoded in another way fails
        // too. The shared file has to be a copy of the widescreen one or come from the same
        // rendering step.
        EXPECT_EQ(shared, wide) << name;
    }
}

TEST_F(AssetsTest, fontsAreFontFilesWithTheirLicences) {
    // Paths from the resource root without an extension, so that the font and its licence can both
    // be named from one entry.
    for (const char* name : {"norwester", "Assets/EraserRegular", "Assets/EraserDust", "DefaultFont"}) {
        const fs::path font = root / (std::string(name) + ".ttf");
        const std::vector<uint8_t> head = readBytes(font, 4);
        // A missing or very short font file ends the test here, before its first bytes are
        // compared.
        ASSERT_EQ(head.size(), 4u) << font;
        // The first four bytes name the kind of font: 00 01 00 00 for TrueType outlines, and OTTO
        // for an OpenType font with CFF outlines.
        const bool trueType = head == std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00};
        const bool openType = head == std::vector<uint8_t>{'O', 'T', 'T', 'O'};
        EXPECT_TRUE(trueType || openType) << font << " is not a TrueType or OpenType face";
        const fs::path licence = root / (std::string(name) + ".LICENSE.txt");
        // file_size() throws for a missing file, so existence is asked first and a missing licence
        // counts as 0 bytes. The limit of 100 also turns down an empty or token file.
        EXPECT_GT(fs::exists(licence) ? fs::file_size(licence) : 0, 100u) << licence;
    }
}

TEST_F(AssetsTest, soundsAreMp3) {
    for (const std::string& name : SOUNDS) {
        const std::vector<uint8_t> head = readBytes(root / name, 3);
        // Fewer than three bytes means the file is missing or cut short, and the indexes below
        // would run past the end.
        ASSERT_EQ(head.size(), 3u) << name << " missing";
        // An MPEG audio frame starts with eleven set bits: a full 0xff, then the top three bits of
        // the next byte. For ff fb, 0xfb & 0xe0 is 0xe0, so it passes.
        const bool frame = head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
        // A file may begin with an ID3v2 tag instead, and the first frame then comes after it.
        const bool tagged = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        EXPECT_TRUE(frame || tagged) << name << " is not MP3";
    }
}

TEST_F(AssetsTest, backgroundTuneIsALoopOfHalfAMinute) {
    // Encoded at a constant 128 kbit/s, so the size gives the length.
    const double seconds = fs::file_size(root / "ThePathoftheGoblinKing.mp3") * 8.0 / 128000.0;
    // At 16,000 bytes a second, half a minute is 480,000 bytes, and the limits allow 320,000 to
    // 640,000. Encoding the tune at another bit rate would move the result even if its length
    // stayed the same, so the 128000 must follow the encoder's setting.
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
}

// Walks a JSON value to any depth and gathers the strings that end in ".png". The set keeps a
// picture named twice from being reported twice.
void collectPictures(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // The length test comes first so that the subtraction cannot wrap around on a short
        // string, and it leaves out a bare ".png" with no name.
        if (s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0)
            out.insert(s);
    } else if (value.is_structured()) {
        // Looping over an object visits its values, so a key that looks like a picture name is not
        // collected. Numbers, booleans and null match neither branch and end the recursion.
        for (const auto& item : value)
            collectPictures(item, out);
    }
}

TEST_F(AssetsTest, everyPictureALayoutNamesExists) {
    const fs::path scenes = root / "Scenes";
    // A resource folder without layouts skips this test instead of passing it with nothing
    // checked.
    if (!fs::is_directory(scenes))
        GTEST_SKIP() << "no layout files yet";
    for (const auto& entry : fs::directory_iterator(scenes)) {
        if (entry.path().extension() != ".ccbi")
            continue;
        std::ifstream in(entry.path());
        // The last argument turns exceptions off, so text that is not JSON gives a discarded
        // value, which the next test catches.
        const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
        if (layout.is_discarded())
            continue; // reported by the layout tests
        // A fresh set for each layout lets a failure name the layout that asks for the picture.
        std::set<std::string> pictures;
        collectPictures(layout, pictures);
        for (const std::string& picture : pictures) {
            // A name may be a full path from the resource root, such as Assets/apple.png, which is
            // found here at once.
            const bool shared = fs::exists(root / picture);
            // Otherwise the name is looked up in the display class folders, and it has to be in
            // all three. For tile.png those are Assets/ipad, Assets/widescreen and Assets/retina;
            // a single gap makes scaled false, as that display class would have no picture.
            bool scaled = true;
            for (const ScaledFolder& folder : SCALED_FOLDERS)
                scaled = scaled && fs::exists(root / "Assets" / folder.name / picture);
            EXPECT_TRUE(shared || scaled)
                << entry.path().filename() << " names " << picture << ", which the build does not make";
        }
    }
}

} // namespace
