// The engine's JSON document built in code and written out, and the event reader under it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/JsonEvents.h"
#include "engine/scene/JsonValue.h"

namespace {

using engine::JsonValue;

// Holds one value of each kind the writer has to tell apart, including an unsigned number too
// large for a signed 64-bit integer and an empty object. Set and Push can be chained, and the
// order of the calls here is the order the tests expect in the text.
JsonValue Report() {
    JsonValue report = JsonValue::Object();
    report.Set("scene", "GameScene")
        .Set("seed", std::uint64_t{7})
        .Set("big", std::numeric_limits<std::uint64_t>::max())
        .Set("coins", -12)
        .Set("seconds", 60.0)
        .Set("share", 0.1)
        .Set("done", true)
        .Set("nothing", JsonValue());
    JsonValue minutes = JsonValue::Array();
    minutes.Push(0).Push(15);
    report.Set("by_minute", minutes).Set("empty", JsonValue::Object());
    return report;
}

TEST(JsonValueTest, WritesWhatWasBuiltInTheOrderItWasBuilt) {
    // 60.0 keeps its ".0", so it reads back as a float and not as an integer, and the largest
    // unsigned value is written with all 20 digits instead of being rounded through a double.
    EXPECT_EQ(
        Report().Dump(),
        R"({"scene":"GameScene","seed":7,"big":18446744073709551615,"coins":-12,"seconds":60.0,)"
        R"("share":0.1,"done":true,"nothing":null,"by_minute":[0,15],"empty":{}})");
    JsonValue small = JsonValue::Object();
    small.Set("seed", 7).Set("scene", "GameScene").Set("seed", 8);  // set again: in its place
    EXPECT_EQ(small.Dump(2), "{\n  \"seed\": 8,\n  \"scene\": \"GameScene\"\n}");
    // With indentation on, an empty array still closes on its own line as "[]".
    EXPECT_EQ(JsonValue::Array().Push(1).Push(JsonValue::Array()).Dump(2), "[\n  1,\n  []\n]");
}

TEST(JsonValueTest, WhatItWritesReadsBackTheSame) {
    std::vector<std::string> problems;
    // The comparison is made on text: the report is written, parsed and written again with the
    // same indentation, so a lost member, a changed order or a number that became another kind
    // would show as a difference.
    const std::string text = Report().Dump(2);
    std::optional<JsonValue> read = JsonValue::Parse(text, problems);
    ASSERT_TRUE(read) << problems.front();
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(read->Dump(2), text);
    // 18446744073709551615 is above the signed limit of 9223372036854775807, so it has to be kept
    // as unsigned to stay exact.
    EXPECT_EQ(read->Find("big")->kind(), JsonValue::Kind::Unsigned);
    EXPECT_EQ(read->Find("coins")->integer(), -12);

    // Parse keeps both members of the same name, while Set replaces the value in place, as the
    // test above shows.
    std::optional<JsonValue> twins = JsonValue::Parse(R"({"a": 1, "a": 2})", problems);
    ASSERT_TRUE(twins);
    EXPECT_EQ(twins->Dump(), R"({"a":1,"a":2})") << "written as read, the twin kept";
}

// Whatever a caller puts in, the text is JSON: bad bytes and numbers that JSON has no word for.
TEST(JsonValueTest, WritesJsonEvenOfBytesAndNumbersJsonCannotHold) {
    JsonValue odd = JsonValue::Array();
    // The literal is split after \xff because a hex escape takes in all the hex digits that
    // follow, and "b" is one. The byte 0xff cannot occur in UTF-8, so it is written as the
    // replacement character U+FFFD, the three bytes ef bf bd; the newline and the quote are
    // escaped, and both numbers become null.
    odd.Push(std::string("a\xff"
                         "b\n\""))
        .Push(std::nan(""))
        .Push(std::numeric_limits<double>::infinity());
    EXPECT_EQ(odd.Dump(),
              "[\"a\xef\xbf\xbd"
              "b\\n\\\"\",null,null]");
}

// Writes down every event, and stops at the one named.
class Recorder final : public engine::JsonEvents {
public:
    // The name to stop at is compared with the whole recorded text, prefix included, so a key is
    // given as "key b" and not as "b".
    explicit Recorder(std::string stopAt = "") : stopAt_(std::move(stopAt)) {}
    std::vector<std::string> seen;

    bool Null() override { return Saw("null"); }
    bool Bool(bool v) override { return Saw(v ? "true" : "false"); }
    bool Int(std::int64_t v) override { return Saw("int " + std::to_string(v)); }
    bool Unsigned(std::uint64_t v) override { return Saw("unsigned " + std::to_string(v)); }
    // std::to_string writes six decimals, so 0.5 is recorded as "float 0.500000".
    bool Float(double v) override { return Saw("float " + std::to_string(v)); }
    bool String(std::string& v) override { return Saw("string " + v); }
    bool Key(std::string& k) override { return Saw("key " + k); }
    bool StartObject() override { return Saw("{"); }
    bool EndObject() override { return Saw("}"); }
    bool StartArray() override { return Saw("["); }
    bool EndArray() override { return Saw("]"); }

private:
    // The event is recorded before the comparison, so the one that stops the reading is the last
    // entry in seen. Returning false is what asks the reader to stop.
    bool Saw(const std::string& event) {
        seen.push_back(event);
        return event != stopAt_;
    }
    std::string stopAt_;
};

TEST(JsonEventsTest, HandsOutTheTextInOrderAndStopsWhenAskedOrAtBadSyntax) {
    const std::string text =
        R"({"a": [1, -2, 18446744073709551615, 0.5, "s", null, true], "b": {}})";
    std::string syntax;
    Recorder all;
    EXPECT_TRUE(engine::ReadJsonEvents(text, all, syntax));
    // A whole number that fits a signed 64-bit integer arrives as Int even when it is positive;
    // the one that is too large arrives as Unsigned.
    EXPECT_EQ(all.seen,
              (std::vector<std::string>{"{", "key a", "[", "int 1", "int -2",
                                        "unsigned 18446744073709551615", "float 0.500000",
                                        "string s", "null", "true", "]", "key b", "{", "}", "}"}));
    EXPECT_TRUE(syntax.empty());

    Recorder stopping("key b");
    // Being stopped and meeting bad syntax both return false; the syntax text tells them apart,
    // since it stays empty when the handler asked for the stop.
    EXPECT_FALSE(engine::ReadJsonEvents(text, stopping, syntax));
    EXPECT_EQ(stopping.seen.back(), "key b");
    EXPECT_TRUE(syntax.empty()) << syntax;

    Recorder broken;
    EXPECT_FALSE(engine::ReadJsonEvents("{\n  \"a\": [1,,2]}", broken, syntax));
    EXPECT_EQ(syntax.rfind("JSON syntax error at line 2, column 11", 0), 0u) << syntax;
}

}  // namespace
