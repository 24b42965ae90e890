#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"

// The text form of a saved game, as `island save export` writes it and `island save import` reads it:
//
//   {"format":"island-save","version":1,
//    "keys":{"Coins":{"type":"int","value":120},"Music":{"type":"float","value":0.5},
//            "Name":{"type":"string","value":"Ana"}}}
//
// ParseSaveExport never throws and accepts any bytes: a file that is not valid UTF-8 JSON, has the
// wrong format tag or version, or holds a key whose type and value do not match (an int outside
// 32 bits, a fraction for an int, a non-finite float, an unknown type, an empty key, a duplicated
// key) yields one error line per problem naming the key. Entries are filled only when there are no
// errors, so a caller can import all of a file or nothing of it.
struct SaveExportParse {
    engine::PrefsStore::Values entries;
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
};

SaveExportParse ParseSaveExport(std::string_view text);

// The export text for a set of values: keys in sorted order, one per line, ending with a newline.
// ParseSaveExport(FormatSaveExport(v)).entries == v whenever every key and string value is valid
// UTF-8 (bytes that are not are written as U+FFFD, so callers refuse to export such values).
std::string FormatSaveExport(const engine::PrefsStore::Values& values);
