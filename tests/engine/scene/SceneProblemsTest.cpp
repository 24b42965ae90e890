// Tests of scene problems: each named by file, object and field, once, and no crash on bad bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/LoaderComponents.h"

namespace {

// This file is not opened. The name is only handed to the reader so that its messages have a file
// to start with.
constexpr const char* kFile = "scenes/Bad.json";

// The scene comes from the text, but the fixture folder is still needed, because prefabs and
// sprites named in the text are looked up there.
engine::SceneReadResult Read(const std::string& text) {
    return engine::ReadSceneText(ISLAND_FIXTURE_DIR, text, kFile);
}

// Puts all messages into one string, to print when a check fails and to search for a part of a
// message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// One row of the table below: kind is a label for people, text the whole scene, and message must
// match to the letter.
struct BadScene {
    const char* kind;
    std::string text;
    std::string message;  // the whole expected message, file first
};

// GoogleTest prints a failing row with this operator; without it the row would appear as raw
// bytes. It has to be in the namespace of BadScene to be found.
std::ostream& operator<<(std::ostream& os, const BadScene& b) { return os << b.kind; }

class SceneProblemsTest : public ::testing::TestWithParam<BadScene> {};

// One kind of problem per row; each scene holds only that problem.
TEST_P(SceneProblemsTest, NamesTheFileTheObjectAndTheField) {
    // Asking for exactly one problem also checks that a mistake sets off no further messages about
    // the same place. The size is asserted first because indexing an empty list is undefined.
    engine::SceneReadResult read = Read(GetParam().text);
    EXPECT_FALSE(read.data);
    ASSERT_EQ(read.problems.size(), 1u) << Joined(read.problems);
    EXPECT_EQ(read.problems[0], GetParam().message);
}

// The fields are put straight after the type, so they must bring their own leading comma:
// Shop(R"(, "coin": 3)") gives a component { "type": "LoaderLedger", "coin": 3 }.
std::string Shop(const std::string& fields) {
    return R"({ "objects": [ { "name": "Shop", "components": [ { "type": "LoaderLedger")" + fields +
           " } ] } ] }";
}
// The scene around the stall gives its references something to hit or miss: a ledger on /Shop, an
// /Island without one, and two children named Twin that make a path ambiguous. The fields need a
// leading comma, and messages name the stall as /Island/Stall.
std::string Stall(const std::string& fields) {
    return R"({ "objects": [ { "name": "Shop", "components": [ { "type": "LoaderLedger" } ] },
                 { "name": "Island", "children": [ { "name": "Twin" }, { "name": "Twin" },
                   { "name": "Stall", "components": [ { "type": "LoaderStall")" +
           fields + " } ] } ] } ] }";
}
// The binding is the complete value of onClick, braces included, so unlike the fields above it
// takes no leading comma. It can aim at the ledger on /Shop or, with "#LoaderButton", at the
// button's own component.
std::string Button(const std::string& binding) {
    return R"({ "objects": [ { "name": "Shop", "components": [ { "type": "LoaderLedger" } ] },
                 { "name": "Sign", "components": [ { "type": "LoaderButton", "onClick": )" +
           binding + " } ] } ] }";
}
// Places the LoaderStall prefab under the name Pier, so messages start at /Pier and not at the
// prefab's own root name. The extra keys follow the prefab key and need a leading comma.
std::string Instance(const std::string& extra) {
    return R"({ "objects": [ { "name": "Shop", "components": [ { "type": "LoaderLedger" } ] },
                 { "name": "Pier", "prefab": "LoaderStall")" +
           extra + " } ] }";
}

// For problems in the scene file itself. Rows about a fault within a prefab start from kFile
// instead, because the prefab's path stands between the file name and the colon.
const std::string kIn = std::string(kFile) + ": ";

// Some rows rest on a count. In "int range", 3000000000 is above the int limit of 2147483647. In
// "too deep", the text before the brackets takes 13 columns, so column 77 holds the 64th bracket,
// which together with the outer object makes level 65, one more than allowed. In "inside a
// prefab", two instances use the same broken prefab and the problem is still reported once, at the
// first of them. In "prefab cycle", the message gives the whole chain back to the prefab that
// began it.
INSTANTIATE_TEST_SUITE_P(
    EachKind, SceneProblemsTest,
    ::testing::Values(
        BadScene{"syntax", "{ \"objects\": [\n  { \"name\": \"Shop\", }\n] }",
                 kIn + "JSON syntax error at line 2, column 21: syntax error while parsing object "
                       "key - unexpected '}'; "
                       "expected string literal"},
        BadScene{"duplicate key", R"({ "objects": [ { "name": "Shop", "name": "Shop2" } ] })",
                 kIn + "objects[0]: the key \"name\" is written twice"},
        BadScene{"unknown object key", R"({ "objects": [ { "name": "Shop", "colour": "#fff" } ] })",
                 kIn + "/Shop: unknown key \"colour\" (an object's keys: name, tag, active, "
                       "position, rotation, scale, "
                       "components, children, prefab, set)"},
        BadScene{"object property", R"({ "objects": [ { "name": "Shop", "position": [1, 2] } ] })",
                 kIn + "/Shop position: expected an array of 3 numbers, got an array of 2"},
        BadScene{
            "unknown class",
            R"({ "objects": [ { "name": "Shop", "components": [ { "type": "LoaderLedgr" } ] } ] })",
            kIn + "/Shop components[0]: no component class named \"LoaderLedgr\""},
        BadScene{
            "unknown field", Shop(R"(, "coin": 3)"),
            kIn +
                "/Shop LoaderLedger.coin: LoaderLedger has no field \"coin\" (its fields: coins)"},
        BadScene{"wrong type", Shop(R"(, "coins": "five")"),
                 kIn + "/Shop LoaderLedger.coins: expected a whole number, got \"five\""},
        BadScene{"not whole", Shop(R"(, "coins": 2.5)"),
                 kIn + "/Shop LoaderLedger.coins: the number 2.5 is not a whole number"},
        BadScene{
            "int range", Shop(R"(, "coins": 3000000000)"),
            kIn + "/Shop LoaderLedger.coins: the number 3000000000 is out of range for an int"},
        BadScene{"bad enum", Stall(R"(, "goods": "Coconutt")"),
                 kIn + "/Island/Stall LoaderStall.goods: \"Coconutt\" is not a LoaderGoods (one of "
                       "Coconut, Fish, Milk)"},
        BadScene{"enum by number", Stall(R"(, "goods": 1)"),
                 kIn + "/Island/Stall LoaderStall.goods: expected the name of a LoaderGoods (one "
                       "of Coconut, Fish, Milk), "
                       "got the number 1; enum values are written by name"},
        BadScene{"bad colour", Stall(R"(, "tint": "#ff80")"),
                 kIn + "/Island/Stall LoaderStall.tint: \"#ff80\" is not a colour (write "
                       "\"#rrggbb\" or \"#rrggbbaa\")"},
        BadScene{"struct key", Stall(R"(, "prices": [ { "level": 1 }, { "lvl": 2 } ])"),
                 kIn + "/Island/Stall LoaderStall.prices[1]: PriceRow has no field \"lvl\" (its "
                       "fields: level, price)"},
        BadScene{"missing target", Stall(R"(, "points": ["/Shop", "/Island/Dock"])"),
                 kIn + "/Island/Stall LoaderStall.points[1]: \"/Island/Dock\" names no object: "
                       "/Island has no child "
                       "named \"Dock\""},
        BadScene{"ambiguous target", Stall(R"(, "counter": "/Island/Twin")"),
                 kIn + "/Island/Stall LoaderStall.counter: \"/Island/Twin\" names no object: "
                       "/Island has 2 children "
                       "named \"Twin\", so the path is ambiguous"},
        BadScene{"lacks component", Stall(R"(, "ledger": "/Island")"),
                 kIn + "/Island/Stall LoaderStall.ledger: \"/Island\": /Island has no LoaderLedger "
                       "component"},
        BadScene{"component for object", Stall(R"(, "counter": "/Shop#LoaderLedger")"),
                 kIn + "/Island/Stall LoaderStall.counter: \"/Shop#LoaderLedger\" names a "
                       "component; the field holds an "
                       "object (leave out \"#LoaderLedger\")"},
        BadScene{"wrong component", Stall(R"(, "ledger": "#LoaderStall")"),
                 kIn + "/Island/Stall LoaderStall.ledger: \"#LoaderStall\" is a LoaderStall, not a "
                       "LoaderLedger"},
        BadScene{"dot in scene", Stall(R"(, "counter": ".")"),
                 kIn + "/Island/Stall LoaderStall.counter: \".\" names the scene root, which is "
                       "not an object"},
        BadScene{
            "missing asset", Stall(R"(, "icon": "gem")"),
            kIn + "/Island/Stall LoaderStall.icon: no sprite named \"gem\" in fixtures/sprites"},
        BadScene{"missing method", Button(R"({ "target": "/Shop", "method": "Explodes" })"),
                 kIn + "/Sign LoaderButton.onClick.target: no component of /Shop has a method "
                       "\"Explodes\""},
        BadScene{"argument kind",
                 Button(R"({ "target": "/Shop", "method": "AddCoins", "arg": "three" })"),
                 kIn + "/Sign LoaderButton.onClick.arg: expected a whole number, got \"three\""},
        BadScene{"missing argument", Button(R"({ "target": "/Shop", "method": "AddCoins" })"),
                 kIn + "/Sign LoaderButton.onClick.arg: LoaderLedger.AddCoins takes an int: give "
                       "it as \"arg\""},
        BadScene{"unwanted argument",
                 Button(R"({ "target": "/Shop#LoaderLedger", "method": "Reset", "arg": 1 })"),
                 kIn + "/Sign LoaderButton.onClick.arg: LoaderLedger.Reset takes no argument, got "
                       "the number 1"},
        BadScene{"object argument",
                 Button(R"({ "target": "#LoaderButton", "method": "Point", "arg": "/Nowhere" })"),
                 kIn + "/Sign LoaderButton.onClick.arg: \"/Nowhere\" names no object: the scene "
                       "root has no child "
                       "named \"Nowhere\""},
        BadScene{"missing prefab",
                 R"({ "objects": [ { "name": "Pier", "prefab": "LoaderPier" } ] })",
                 kIn + "/Pier prefab: no prefab named \"LoaderPier\" (no file "
                       "fixtures/prefabs/LoaderPier.json)"},
        BadScene{"override path", Instance(R"(, "set": { "Slot9": { "active": false } })"),
                 kIn + "/Pier set \"Slot9\": the prefab \"LoaderStall\" has no object \"Slot9\": "
                       "/Pier has no child "
                       "named \"Slot9\""},
        BadScene{
            "override component",
            Instance(R"(, "set": { "Counter#LoaderSlot": { "keystring": "x" } })"),
            kIn + "/Pier set \"Counter#LoaderSlot\": /Pier/Counter has no LoaderSlot component"},
        BadScene{"override field",
                 Instance(R"(, "set": { "Slot1#LoaderSlot": { "home": "Nowhere" } })"),
                 kIn + "/Pier/Slot1 LoaderSlot.home: \"Nowhere\" names no object: the scene root "
                       "has no child named "
                       "\"Nowhere\""},
        BadScene{"prefab cycle",
                 R"({ "objects": [ { "name": "Loop", "prefab": "LoaderLoopA" } ] })",
                 std::string(kFile) + " (prefab fixtures/prefabs/LoaderLoopB.json): /Loop/B/A "
                                      "prefab: the prefab \"LoaderLoopA\" uses "
                                      "itself: LoaderLoopA -> LoaderLoopB -> LoaderLoopA"},
        BadScene{"inside a prefab", R"({ "objects": [ { "name": "Shop" },
                 { "name": "One", "prefab": "LoaderBrokenStall" }, { "name": "Two", "prefab": "LoaderBrokenStall" } ] })",
                 std::string(kFile) +
                     " (prefab fixtures/prefabs/LoaderBrokenStall.json): /One LoaderStall.counter: "
                     "\"Till\" names no object: /One has no child named \"Till\""},
        BadScene{"too deep",
                 "{ \"objects\": " + std::string(100, '[') + std::string(100, ']') + " }",
                 kIn + "at line 1, column 77: the data nests deeper than 64 levels"}));

TEST(SceneProblems, EveryProblemIsReportedOnceAndNothingIsReturned) {
    // Six mistakes in one scene: the coins, the unknown class, the goods, the two missing points
    // and the object without a name. Reading must go on past each of them to reach the count of
    // six.
    engine::SceneReadResult read = Read(R"({ "objects": [
        { "name": "Shop", "components": [ { "type": "LoaderLedger", "coins": "x" }, { "type": "Nope" } ] },
        { "name": "Stall", "components": [ { "type": "LoaderStall", "goods": "Eggs", "points": ["/A", "/B"] } ] },
        { "position": [0, 0, 0] } ] })");
    EXPECT_FALSE(read.data);
    EXPECT_EQ(read.problems.size(), 6u) << Joined(read.problems);
    // An object without a name has no path, so the message uses its place in the list, counted
    // from 0.
    EXPECT_NE(Joined(read.problems).find("/<objects[2]>: an object needs a \"name\""),
              std::string::npos)
        << Joined(read.problems);
}

// Whatever the bytes, reading ends with data or problems, never a crash or an exception.
TEST(SceneProblems, SurvivesEveryTruncationAndCorruptionOfAGoodScene) {
    // The scene uses a prefab, an override, a child, a binding and references, so that the cuts
    // and changed bytes below fall in the parts of the reader that handle them.
    std::string good =
        R"({ "objects": [ { "name": "Shop", "components": [ { "type": "LoaderLedger", "coins": 5 } ] },
        { "name": "Pier", "prefab": "LoaderStall", "set": { "Slot1#LoaderSlot": { "home": "/Pier" } },
          "children": [ { "name": "Sign", "components": [ { "type": "LoaderButton",
            "onClick": { "target": "/Shop", "method": "AddCoins", "arg": 3 } } ] } ] } ] })";
    // The unchanged text has to load first; otherwise the loop would prove nothing, since a scene
    // that is bad from the start fails at any length.
    ASSERT_TRUE(Read(good).data) << Joined(Read(good).problems);
    // Each position is used twice: once as the length of a cut text, from empty up to one
    // character short, and once as the place of a single changed byte.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The brace that closes the document is the last character, so no shorter piece is
        // complete JSON and none may give data.
        EXPECT_FALSE(Read(good.substr(0, n)).data);
        std::string corrupt = good;
        // The exclusive or with a value other than zero changes the byte every time: "{" becomes
        // "!", for example. The copy is made afresh in each round, so only one byte differs from
        // the good text.
        corrupt[n] = static_cast<char>(corrupt[n] ^ 0x5a);
        engine::SceneReadResult read = Read(corrupt);
        // A changed byte can leave a good scene, so data is allowed here: the "i" of "Sign"
        // becomes "3", which is only another name. What may not happen is a result with neither
        // data nor a problem, as the caller would not learn why nothing was loaded.
        EXPECT_TRUE(read.data || !read.problems.empty());
    }
}

}  // namespace
