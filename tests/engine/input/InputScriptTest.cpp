// Tests of reading input scripts: every kind of step, comments, and messages with file and line.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {
namespace {

// Feeds script text to ParseInputScript and compares the events and error messages it returns with
// the expected ones. Both come back together: a bad line adds a message instead of an event, and
// the lines after it are still read. An event also carries its origin, the file name and line
// number, so expected events are made with the ScriptedEvent factories and completed by From and
// WithTarget. The last test uses random text, where only the start of each message can be
// predicted.
ScriptedEvent From(ScriptedEvent event, std::string origin) {
    event.origin = std::move(origin);
    return event;
}

// Names the target of a press or move built with an empty position; for a tap, TapTarget does the
// same in one call.
ScriptedEvent WithTarget(ScriptedEvent event, std::string target) {
    event.target = std::move(target);
    return event;
}

TEST(InputScriptTest, ReadsEachKindOfStep) {
    struct Case {
        std::string_view line;
        ScriptedEvent expected;
    };
    // Numbers may be negative or have an exponent, so 2e2 reads as 200. Action and key names
    // ignore case. Quotes let a target name hold a space, and a '#' inside a name belongs to it,
    // while one after a space starts a comment. Tabs, leading spaces and a carriage return at the
    // end are passed over.
    const Case cases[] = {
        {"0.5 tap 540 960", ScriptedEvent::Tap(0.5, {540.0f, 960.0f})},
        {"1 press 100 200", ScriptedEvent::Press(1.0, {100.0f, 200.0f})},
        {"1.2 move -3.5 2e2", ScriptedEvent::Move(1.2, {-3.5f, 200.0f})},
        {"1.4 release", ScriptedEvent::Release(1.4)},
        {"2 key Alpha1", ScriptedEvent::KeyPress(2.0, Key::Alpha1)},
        {"2 KEY space", ScriptedEvent::KeyPress(2.0, Key::Space)},
        {"3 tap @/Canvas/UpgradeButton", ScriptedEvent::TapTarget(3.0, "/Canvas/UpgradeButton")},
        {"3 Press @\"/Island/Palm Tree\"",
         WithTarget(ScriptedEvent::Press(3.0, {}), "/Island/Palm Tree")},
        {"4 move @/Shop#CustomerManager",
         WithTarget(ScriptedEvent::Move(4.0, {}), "/Shop#CustomerManager")},
        {"  5\ttap 1 2   # a trailing comment", ScriptedEvent::Tap(5.0, {1.0f, 2.0f})},
        {"6 tap 1 2\r", ScriptedEvent::Tap(6.0, {1.0f, 2.0f})},
    };
    for (const Case& c : cases) {
        const InputScript script = ParseInputScript(c.line, "t.txt");
        EXPECT_TRUE(script.ok()) << c.line << ": "
                                 << (script.errors.empty() ? "" : script.errors[0]);
        // Stops the test here if the count is wrong, as the next check reads events[0].
        ASSERT_EQ(script.events.size(), 1u) << c.line;
        EXPECT_EQ(script.events[0], From(c.expected, "t.txt:1")) << c.line;
    }
}

TEST(InputScriptTest, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const InputScript script = ParseInputScript(
        "# advert take 3\n"
        "\n"
        "0.5  tap 540 960\r\n"
        "   # the upgrade\n"
        "0.5  key F5\n",
        "demo.txt");
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.events, (std::vector<ScriptedEvent>{
                                 From(ScriptedEvent::Tap(0.5, {540.0f, 960.0f}), "demo.txt:3"),
                                 From(ScriptedEvent::KeyPress(0.5, Key::F5), "demo.txt:5")}));
    EXPECT_TRUE(ParseInputScript("", "empty.txt").ok());
}

TEST(InputScriptTest, ReportsWhatIsWrongWithFileAndLine) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // A line is given up at its first mistake, so '1 release 4 5' complains of the 4 and not of
    // the 5. 1e999 overflows a double and counts as not finite, while -1e300 is a finite double
    // but far outside the range of a float position, so it has a message of its own. Bytes that
    // cannot be printed are shown as hex escapes, which keeps messages readable.
    const Case cases[] = {
        {"0.5 tapp 1 2",
         "demo.txt:1: unknown action 'tapp' (expected tap, press, move, release or key)"},
        {"2 key Alpah1", "demo.txt:1: unknown key 'Alpah1'"},
        {"2 key", "demo.txt:1: key needs a key name, e.g. 'key Space'"},
        {"2 key A B", "demo.txt:1: unexpected 'B' after key A"},
        {"abc tap 1 2", "demo.txt:1: time 'abc' is not a finite number"},
        {"nan tap 1 2", "demo.txt:1: time 'nan' is not a finite number"},
        {"1e999 tap 1 2", "demo.txt:1: time '1e999' is not a finite number"},
        {"-1 tap 1 2", "demo.txt:1: time '-1' is before the start of the run"},
        {"2 tap 1 2\n1 tap 1 2", "demo.txt:2: time '1' is earlier than the step before it, at '2'"},
        {"1", "demo.txt:1: missing action after the time (tap, press, move, release or key)"},
        {"1 tap", "demo.txt:1: tap needs x y or @target"},
        {"1 press 5", "demo.txt:1: press needs x y or @target"},
        {"1 tap x 2", "demo.txt:1: x 'x' is not a finite number"},
        {"1 move 1 inf", "demo.txt:1: y 'inf' is not a finite number"},
        {"1 move 1 -1e300", "demo.txt:1: y '-1e300' is too far off screen"},
        {"1 tap 1 2 3", "demo.txt:1: unexpected '3' after tap x y"},
        {"1 tap @a b", "demo.txt:1: unexpected 'b' after tap @target"},
        {"1 release 4 5", "demo.txt:1: unexpected '4' after release"},
        {"1 tap @", "demo.txt:1: empty target name after '@'"},
        {"1 tap @\"\"", "demo.txt:1: empty target name after '@'"},
        {"1 tap @\"Palm Tree", "demo.txt:1: target name '@\"Palm Tree' has no closing quote"},
        {"1 tap @\"Palm\"Tree",
         "demo.txt:1: unexpected text after the closing quote of a target name"},
        {"1 tap \x01\xff 2", "demo.txt:1: x '\\x01\\xFF' is not a finite number"},
    };
    for (const Case& c : cases) {
        const InputScript script = ParseInputScript(c.text, "demo.txt");
        // The whole list is compared, so a second message for the same text fails as well.
        EXPECT_EQ(script.errors, std::vector<std::string>{std::string(c.error)}) << c.text;
    }
}

TEST(InputScriptTest, ReportsEveryBadLineAndKeepsTheGoodOnes) {
    const InputScript script = ParseInputScript("x\n1 tap 1 2\n2 tapp\n3 release\n", "demo.txt");
    EXPECT_EQ(script.errors,
              (std::vector<std::string>{"demo.txt:1: time 'x' is not a finite number",
                                        "demo.txt:3: unknown action 'tapp' (expected tap, press, "
                                        "move, release or key)"}));
    EXPECT_EQ(script.events.size(), 2u);
    // One bad line is enough to make ok() false even though usable events were returned, so a
    // caller that looks at events alone would play a script with steps left out.
    EXPECT_FALSE(script.ok());

    std::string manyBad;
    for (int i = 0; i < 30; ++i) manyBad += "oops\n";
    const InputScript flood = ParseInputScript(manyBad, "demo.txt");
    // The list is capped: 30 bad lines give 20 messages and a closing one that counts the other
    // 10.
    ASSERT_EQ(flood.errors.size(), 21u);
    EXPECT_EQ(flood.errors.back(), "demo.txt: 10 more errors not listed");
}

// A smoke run of what the fuzzer does at scale: script-shaped garbage never crashes the parser
// (the dev build runs it under the sanitizers) and every message names the file.
TEST(InputScriptTest, AnyBytesAreSafe) {
    // The newline is listed twice so that it is drawn twice as often and texts get more lines. The
    // zero byte needs its length spelled out, since a view made from the bare literal would be
    // empty.
    const std::string_view pieces[] = {
        "1",    "0.5",     "-2",  "1e309", "1e300", "tap", "press",
        "move", "release", "key", "Space", "@",     "@\"", "\"",
        "#",    " ",       "\t",  "\r",    "\n",    "\n",  std::string_view("\0", 1),
        "\xff", "nan"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 generator(11);
    for (int run = 0; run < 3000; ++run) {
        std::string text;
        // From 0 to 39 pieces, so empty text is among the inputs.
        const int length = static_cast<int>(generator() % 40);
        for (int i = 0; i < length; ++i) {
            // About one piece in eight is a random byte; the others are script words, which get
            // past the first checks more often than pure noise would.
            if (generator() % 8 == 0) {
                text += static_cast<char>(generator() % 256);
            } else {
                text += pieces[generator() % std::size(pieces)];
            }
        }
        const InputScript script = ParseInputScript(text, "fuzz.txt");
        // The prefix stops at the colon after the file name because the closing message of a
        // capped list has no line number.
        for (const std::string& error : script.errors)
            ASSERT_EQ(error.rfind("fuzz.txt:", 0), 0u) << error;
    }
}

}  // namespace
}  // namespace engine
