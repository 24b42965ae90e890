// The JSON event reader over nlohmann-json's SAX parser.
#include "engine/scene/JsonEvents.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> from
// "line".
std::string SyntaxMessage(const std::string& what) {
    // Cuts everything up to and including the 15 characters of "parse error at ". A message
    // without that phrase, such as the one for a number overflow, is kept whole.
    std::size_t at = what.find("parse error at ");
    std::string rest = at == std::string::npos ? what : what.substr(at + 15);
    return "JSON syntax error at " + rest;
}

// Forwards the parser's callbacks to the JsonEvents handlers and passes their results back, since
// false from a callback ends the parse. Syntax errors don't reach the handlers; they go to
// syntaxError_.
class SaxAdapter final : public nlohmann::json_sax<nlohmann::json> {
public:
    SaxAdapter(JsonEvents& events, std::string& syntaxError)
        : events_(events), syntaxError_(syntaxError) {}

    bool null() override { return events_.Null(); }
    bool boolean(bool v) override { return events_.Bool(v); }
    bool number_integer(number_integer_t v) override { return events_.Int(v); }
    // The library reports whole numbers without a minus sign as unsigned, so 5 arrives here and is
    // passed on as Int; 9223372036854775808, one above INT64_MAX, goes to Unsigned.
    bool number_unsigned(number_unsigned_t v) override {
        return v <= static_cast<std::uint64_t>(INT64_MAX)
                   ? events_.Int(static_cast<std::int64_t>(v))
                   : events_.Unsigned(v);
    }
    bool number_float(number_float_t v, const string_t&) override { return events_.Float(v); }
    bool string(string_t& v) override { return events_.String(v); }
    bool binary(binary_t&) override { return false; }  // text JSON has none
    bool start_object(std::size_t) override { return events_.StartObject(); }
    bool end_object() override { return events_.EndObject(); }
    bool start_array(std::size_t) override { return events_.StartArray(); }
    bool end_array() override { return events_.EndArray(); }
    bool key(string_t& k) override { return events_.Key(k); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Written only here, so a handler's stop leaves the caller's string as it was, which lets
        // the caller tell the two failures apart.
        syntaxError_ = SyntaxMessage(e.what());
        return false;
    }

private:
    JsonEvents& events_;
    std::string& syntaxError_;
};

}  // namespace

bool ReadJsonEvents(std::string_view text, JsonEvents& events, std::string& syntaxError) {
    SaxAdapter adapter(events, syntaxError);
    return nlohmann::json::sax_parse(text.begin(), text.end(), &adapter);
}

}  // namespace engine
