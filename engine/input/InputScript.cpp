// Reading an input script line by line, with a message naming the line and what is wrong.
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// Turns script text into timed steps plus a list of error messages. ParseInputScript cuts the text
// into lines and hands each one, with its number, to a ScriptReader, which splits it into words,
// checks the time and lets ReadAction fill in the rest of the step. The helpers return a problem
// as a string, empty when all went well, and the reader records it through Fail. Lines must go
// through in text order, because a time is checked against the last accepted one.
constexpr std::size_t kMaxErrorsListed = 20;
constexpr std::size_t kMaxQuotedLength = 40;
// Far beyond any screen, and well inside what a float holds.
constexpr double kLargestCoordinate = 1.0e7;

// Quotes a word for a message; bytes that would garble a terminal are shown as \xNN.
std::string Quoted(std::string_view word) {
    std::string out = "'";
    // The limit counts bytes of the word, not of the output: byte 0x07 takes four characters,
    // \x07.
    for (std::size_t i = 0; i < word.size() && i < kMaxQuotedLength; ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (word.size() > kMaxQuotedLength) out += "...";
    return out + "'";
}

// '\r' counts as space, so a script with CRLF line ends reads the same as one with LF.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Lowercase(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Splits a line into words. A word starting with '#' ends the line; @"..." is one word.
// Returns what is wrong, or an empty string.
std::string SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        // Checked only where a word starts, so a '#' inside a word, as in @Item#2, stays part of
        // it.
        if (i == line.size() || line[i] == '#') return {};
        const std::size_t start = i;
        if (line.substr(i, 2) == "@\"") {
            const std::size_t close = line.find('"', i + 2);
            if (close == std::string_view::npos) {
                return "target name " + Quoted(line.substr(i)) + " has no closing quote";
            }
            i = close + 1;
            // A quoted name must end its word: @"Dock"5 is refused rather than split in two.
            if (i < line.size() && !IsSpace(line[i]))
                return "unexpected text after the closing quote of a target name";
        } else {
            while (i < line.size() && !IsSpace(line[i])) ++i;
        }
        // Views into the line, with '@' and any quotes still on; ReadPoint strips them.
        words.push_back(line.substr(start, i - start));
    }
}

std::optional<double> ParseFinite(std::string_view word) {
    double value = 0.0;
    const char* const end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars accepts "inf" and "nan", and stops early on text such as "1.5s"; these are
    // refused here, as is a number too large for a double.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Unexpected(std::string_view word, std::string_view after) {
    return "unexpected " + Quoted(word) + " after " + std::string(after);
}

// Reads "x y" or "@target" for a pointer step. Returns what is wrong, or an empty string.
std::string ReadPoint(std::string_view action, const std::vector<std::string_view>& args,
                      ScriptedEvent& event) {
    std::string usage = std::string(action) + " needs x y or @target";
    if (args.empty()) return usage;
    if (args[0].front() == '@') {
        // SplitWords has already made sure a quoted name is closed, so the word has at least three
        // characters. For @"Palm Tree", 12 characters long, substr(2, 9) gives Palm Tree; @""
        // gives an empty name, refused below.
        const bool quoted = args[0].size() >= 2 && args[0][1] == '"';
        event.target =
            std::string(quoted ? args[0].substr(2, args[0].size() - 3) : args[0].substr(1));
        if (event.target.empty()) return "empty target name after '@'";
        if (args.size() > 1) return Unexpected(args[1], std::string(action) + " @target");
        return {};
    }
    if (args.size() < 2) return usage;
    float xy[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "x " : "y ";
        const std::optional<double> value = ParseFinite(args[i]);
        if (!value) return name + Quoted(args[i]) + " is not a finite number";
        if (std::abs(*value) > kLargestCoordinate)
            return name + Quoted(args[i]) + " is too far off screen";
        xy[i] = static_cast<float>(*value);
    }
    if (args.size() > 2) return Unexpected(args[2], std::string(action) + " x y");
    event.position = glm::vec2{xy[0], xy[1]};
    return {};
}

std::string ReadKey(const std::vector<std::string_view>& args, ScriptedEvent& event) {
    if (args.empty()) return "key needs a key name, e.g. 'key Space'";
    const std::optional<Key> key = KeyFromName(args[0]);
    if (!key) return "unknown key " + Quoted(args[0]);
    if (args.size() > 1) return Unexpected(args[1], "key " + std::string(args[0]));
    event.key = *key;
    return {};
}

// Reads the action and its arguments (everything after the time). Returns what is wrong, or "".
std::string ReadAction(const std::vector<std::string_view>& words, ScriptedEvent& event) {
    using Action = ScriptedEvent::Action;
    if (words.size() < 2) return "missing action after the time (tap, press, move, release or key)";
    const std::string action = Lowercase(words[1]);
    // Skips the time and the action; the size check above keeps this range valid.
    const std::vector<std::string_view> args(words.begin() + 2, words.end());
    if (action == "tap" || action == "press" || action == "move") {
        event.action = action == "tap"     ? Action::Tap
                       : action == "press" ? Action::Press
                                           : Action::Move;
        return ReadPoint(action, args, event);
    }
    if (action == "release") {
        event.action = Action::Release;
        return args.empty() ? std::string{} : Unexpected(args[0], "release");
    }
    if (action == "key") {
        event.action = Action::KeyPress;
        return ReadKey(args, event);
    }
    return "unknown action " + Quoted(words[1]) + " (expected tap, press, move, release or key)";
}

class ScriptReader {
public:
    explicit ScriptReader(std::string_view fileName) : fileName_(fileName) {}

    // A failure returns before the step is stored, so a bad line adds no step and leaves the
    // previous time untouched.
    void ReadLine(std::string_view line, std::size_t number) {
        std::vector<std::string_view> words;
        if (std::string error = SplitWords(line, words); !error.empty()) return Fail(number, error);
        if (words.empty()) return;
        const std::optional<double> time = ParseFinite(words[0]);
        if (!time) return Fail(number, "time " + Quoted(words[0]) + " is not a finite number");
        if (*time < 0.0)
            return Fail(number, "time " + Quoted(words[0]) + " is before the start of the run");
        // Equal times pass. After an accepted 2.0, a line at 1.5 fails, and the next line is still
        // compared with 2.0.
        if (*time < previousTime_) {
            return Fail(number, "time " + Quoted(words[0]) +
                                    " is earlier than the step before it, at " +
                                    Quoted(previousTimeText_));
        }
        ScriptedEvent event;
        event.time = *time;
        event.origin = Where(number);
        if (std::string error = ReadAction(words, event); !error.empty())
            return Fail(number, error);
        previousTime_ = *time;
        // Kept as written, so a message quotes 1.50 and not a reformatted number.
        previousTimeText_ = std::string(words[0]);
        script_.events.push_back(std::move(event));
    }

    // Call once, after the last line, because the script is moved out. With 23 bad lines, 20
    // messages are listed and a last one counts the other 3.
    InputScript Finish() {
        if (unlisted_ > 0) {
            script_.errors.push_back(std::string(fileName_) + ": " + std::to_string(unlisted_) +
                                     " more errors not listed");
        }
        return std::move(script_);
    }

private:
    std::string Where(std::size_t number) const {
        return std::string(fileName_) + ":" + std::to_string(number);
    }

    void Fail(std::size_t number, const std::string& what) {
        if (script_.errors.size() < kMaxErrorsListed) {
            script_.errors.push_back(Where(number) + ": " + what);
        } else {
            ++unlisted_;
        }
    }

    // A view, so the caller's file name must outlive the reader.
    std::string_view fileName_;
    InputScript script_;
    double previousTime_ = 0.0;
    std::string previousTimeText_;
    std::size_t unlisted_ = 0;
};

}  // namespace

InputScript ParseInputScript(std::string_view text, std::string_view fileName) {
    ScriptReader reader(fileName);
    std::size_t number = 1;
    std::size_t start = 0;
    // With <= the piece after the last newline is read too, even when empty. For "a\nb" the lines
    // start at 0 and 2, then start becomes 4 and the loop ends.
    while (start <= text.size()) {
        // find gives npos when no newline is left; min turns that into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        reader.ReadLine(text.substr(start, end - start), number);
        start = end + 1;
        ++number;
    }
    return reader.Finish();
}

}  // namespace engine
