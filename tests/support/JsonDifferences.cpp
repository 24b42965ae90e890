// The entry-by-entry walk over two JSON documents.
#include "tests/support/JsonDifferences.h"

#include <algorithm>

namespace testing_support {

namespace {

using engine::JsonValue;

// Counts bytes of the JSON text before the dots: a value of 100 bytes is shown as its first 80 and
// "...".
constexpr std::size_t kValueShown = 80;

std::string Shown(const JsonValue* value) {
    if (!value) return "nothing";
    std::string text = value->Dump();
    return text.size() <= kValueShown ? text : text.substr(0, kValueShown) + "...";
}

// Compare sends matching containers to Members or Items, which call it again with a longer path;
// only Differs writes to the result.
class Walk {
public:
    Walk(const std::set<std::string>& leftOut, std::size_t shown, JsonDifferences& out)
        : leftOut_(leftOut), shown_(shown), out_(out) {}

    // A null pointer means that side lacks the entry. A missing object, or an object facing an
    // array, counts as one difference at its own path, not one for each member inside.
    void Compare(const std::string& path, const JsonValue* expected, const JsonValue* got) {
        if (expected && got && expected->kind() == got->kind() && expected->isObject())
            return Members(path, *expected, *got);
        if (expected && got && expected->kind() == got->kind() && expected->isArray())
            return Items(path, *expected, *got);
        // A leaf: its text is the same exactly when the value is (numbers are written to
        // round-trip).
        if (!expected || !got || expected->Dump() != got->Dump()) Differs(path, expected, got);
    }

private:
    void Members(const std::string& path, const JsonValue& expected, const JsonValue& got) {
        const std::string prefix = path.empty() ? "" : path + ".";
        for (const JsonValue::Member& m : expected.members())
            if (!leftOut_.contains(m.key)) Compare(prefix + m.key, &m.value, got.Find(m.key));
        // The second pass takes only members that expected lacks, or shared ones would count
        // twice. For {a:1, b:2} against {b:2, c:3} the first pass reports a, this one c.
        for (const JsonValue::Member& m : got.members())
            if (!leftOut_.contains(m.key) && !expected.Find(m.key))
                Compare(prefix + m.key, nullptr, &m.value);
    }

    // Items are paired by position, so an item missing at the front shifts the rest: [1, 2]
    // against [2] gives two differences, at [0] and [1].
    void Items(const std::string& path, const JsonValue& expected, const JsonValue& got) {
        const std::size_t count = std::max(expected.items().size(), got.items().size());
        for (std::size_t i = 0; i < count; ++i)
            Compare(path + "[" + std::to_string(i) + "]",
                    i < expected.items().size() ? &expected.items()[i] : nullptr,
                    i < got.items().size() ? &got.items()[i] : nullptr);
    }

    void Differs(const std::string& path, const JsonValue* expected, const JsonValue* got) {
        if (out_.shown.size() < shown_)
            out_.shown.push_back((path.empty() ? "the document" : path) + ": expected " +
                                 Shown(expected) + ", got " + Shown(got));
        // Counted even when the line was not kept, which lets Text work out how many are hidden:
        // 11 differences with 8 shown end in "and 3 more".
        ++out_.total;
    }

    // Both references belong to the caller of the walk and must outlive it; CompareJson uses it
    // within a single statement.
    const std::set<std::string>& leftOut_;
    std::size_t shown_;
    JsonDifferences& out_;
};

}  // namespace

std::string JsonDifferences::Text() const {
    std::string text;
    for (const std::string& line : shown) text += "  " + line + "\n";
    if (total > shown.size())
        text += "  ... and " + std::to_string(total - shown.size()) + " more\n";
    return text;
}

JsonDifferences CompareJson(const JsonValue& expected, const JsonValue& got,
                            const std::set<std::string>& leftOut, std::size_t shown) {
    JsonDifferences out;
    Walk(leftOut, shown, out).Compare("", &expected, &got);
    return out;
}

}  // namespace testing_support
