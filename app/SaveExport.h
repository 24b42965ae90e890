// The text form of a saved game, as `island save export` writes it and import reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"

// The text form of a saved game, as `island save export` writes it and `island save import` reads
// it:
//
//   {"format":"island-save","version":1,
//    "keys":{"Coins":{"type":"int","value":120},"Music":{"type":"float","value":0.5},
//            "Name":{"type":"string","value":"Ana"}}}
//
// ParseSaveExport never throws and accepts any bytes: a file that is not valid UTF-8 JSON, has the
// wrong format tag or version, or holds a key whose type and value do not match (an int outside
// 32 bits, a fraction for an int, a non-finite float, an unknown type, an empty key, a duplicated
// key, a key or string that is not plain text, a string longer than kMaxSaveValueBytes, one of the
// game's own keys in another type than the game saves it as) yields one error line per problem
// naming the key. Entries are filled only when there are no errors, so a
// caller can import all of a file or nothing of it. The file is read as a stream of events, never
// as a whole document, so a large file costs its values once and its parse stays linear in the
// number of keys.
struct SaveExportParse {
    engine::PrefsStore::Values entries;
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
};

// The largest export file an import reads, and the longest string value it takes: far above what
// the game saves (numbers and dates, a few hundred keys), low enough that an import stays small.
inline constexpr std::size_t kMaxSaveFileBytes = 64u << 20;
inline constexpr std::size_t kMaxSaveValueBytes = 1u << 20;

SaveExportParse ParseSaveExport(std::string_view text);

// The export text for a set of values: keys in sorted order, one per line, ending with a newline.
// ParseSaveExport(FormatSaveExport(v)).entries == v whenever every key and string value is plain
// text (bytes that are not UTF-8 are written as U+FFFD, so callers refuse to export such values)
// and the game's own keys hold their own types, as every write of the game leaves them.
std::string FormatSaveExport(const engine::PrefsStore::Values& values);

// Plain text: valid UTF-8 with no control character (U+0000-U+001F, U+007F-U+009F), so it prints
// as itself on a terminal. Names the first character that is not, else empty.
std::string NotPlainText(std::string_view text);

// Text for a terminal: control characters and bytes that are not UTF-8 as escapes (\n, \t, \r,
// \u0001, \xff), quotes and backslashes escaped; everything else as it is.
std::string EscapedText(std::string_view text);
