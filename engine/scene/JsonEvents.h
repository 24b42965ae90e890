// Reading a JSON text as a stream of events, for readers that keep only what they need of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// What a reader meets in a JSON text, in the order of the text. Each handler returns false to
// stop the reading there. A whole number fits Int when it can (any in int64 range) and comes as
// Unsigned only above INT64_MAX. Strings and keys are handed over to be moved from.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual bool Null() = 0;
    virtual bool Bool(bool value) = 0;
    virtual bool Int(std::int64_t value) = 0;
    virtual bool Unsigned(std::uint64_t value) = 0;
    virtual bool Float(double value) = 0;
    virtual bool String(std::string& value) = 0;
    virtual bool Key(std::string& key) = 0;
    virtual bool StartObject() = 0;
    virtual bool EndObject() = 0;
    virtual bool StartArray() = 0;
    virtual bool EndArray() = 0;
};

// Reads `text` (UTF-8 JSON, one document) into `events`; true when it was read to its end. False
// when a handler stopped it, or when the text is not JSON: then `syntaxError` says where and why
// ("JSON syntax error at line 1, column 5: ..."), and is left alone otherwise.
bool ReadJsonEvents(std::string_view text, JsonEvents& events, std::string& syntaxError);

}  // namespace engine
