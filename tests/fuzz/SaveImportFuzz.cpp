// The save import over any bytes: it never throws or crashes, imports all of a file or nothing,
// and what it accepts is a valid set of values that survives an export and a second import.
// The same bytes also serve as a set of values to export, which must read back unchanged whenever
// every name and string is plain text (valid UTF-8 with no control character) and every one of
// the game's own keys holds its own type.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/SaveExport.h"
#include "engine/prefs/PrefsKey.h"
#include "state/SaveKeys.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

using fuzz_support::ByteReader;
using fuzz_support::Require;
using Values = engine::PrefsStore::Values;

bool IsPlainText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                              (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            return false;  // a control character is no plain text
        i += length;
    }
    return true;
}

void CheckImport(std::string_view text) {
    const SaveExportParse parsed = ParseSaveExport(text);
    if (!parsed.ok()) {
        Require(parsed.entries.empty(), "a file with errors imports nothing");
        return;
    }
    for (const auto& [key, value] : parsed.entries) {
        Require(!key.empty(), "an imported key has a name");
        if (const auto* real = std::get_if<float>(&value))
            Require(std::isfinite(*real), "an imported float is finite");
    }
    const SaveExportParse again = ParseSaveExport(FormatSaveExport(parsed.entries));
    Require(again.ok(), "an accepted file exports to text that imports again");
    Require(again.entries == parsed.entries,
            "an accepted file survives export and import unchanged");
}

std::string TakeText(ByteReader& input) {
    std::string text;
    for (std::uint8_t length = input.Byte() % 24; length > 0 && !input.empty(); --length)
        text.push_back(static_cast<char>(input.Byte()));
    return text;
}

// Each record: a type byte, a name, and an int, a float or a string.
void CheckExport(ByteReader input) {
    Values values;
    bool allValid = true;
    while (!input.empty()) {
        const std::uint8_t type = input.Byte() % 3;
        std::string key = TakeText(input);
        engine::PrefsStore::Value value;
        if (type == 0) value = input.Take<std::int32_t>();
        if (type == 1) {
            const float real = input.Take<float>();
            value = std::isfinite(real) ? real : 0.5f;
        }
        if (type == 2) {
            std::string text = TakeText(input);
            allValid = allValid && IsPlainText(text);
            value = std::move(text);
        }
        // The game's own keys hold the type the game reads them as; another one is refused.
        const save_keys::Entry* own = save_keys::OwnEntry(key);
        const bool ownType = !own || !own->type || *own->type == engine::PrefsTypeOf(value);
        allValid = allValid && !key.empty() && IsPlainText(key) && ownType;
        values.insert_or_assign(std::move(key), std::move(value));
    }
    const SaveExportParse parsed = ParseSaveExport(FormatSaveExport(values));
    if (!allValid) return;
    Require(parsed.ok(), "an export of valid values imports without errors");
    Require(parsed.entries == values, "an export of valid values imports unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckImport(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckExport(ByteReader(data, size));
    return 0;
}
