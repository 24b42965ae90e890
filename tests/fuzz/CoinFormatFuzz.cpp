// The coin amount format over any int64 and any float, in both decimal separators: always a short
// text of digits, separator and suffix letters, the plain number up to 999, never a crash.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "state/DataManager.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

using fuzz_support::Require;

// Checks size and characters only. An empty text passes because the loop never runs, so each
// caller decides for itself whether empty is allowed.
void RequireShape(const std::string& text, char separator, std::string_view what) {
    Require(text.size() <= 48, std::string(what) + " is too long: \"" + text + "\"");
    for (std::size_t i = 0; i < text.size(); ++i) {
        // std::isdigit and std::isalpha are undefined for negative values, which a plain char can
        // hold for bytes above 127.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the separator chosen for this input counts, so a '.' fails while ',' is set, and a
        // minus is accepted only as the first character.
        const bool allowed = std::isdigit(c) || std::isalpha(c) ||
                             c == static_cast<unsigned char>(separator) || (c == '-' && i == 0);
        Require(allowed, std::string(what) + " has a stray character: \"" + text + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::ByteReader input(data, size);
    // Bit 0 picks the separator and bit 1 the pop-up form, so flags 3 means ',' in a pop-up. An
    // input that runs out reads as zeros.
    const std::uint8_t flags = input.Byte();
    const char separator = (flags & 1) ? ',' : '.';
    const bool popUp = (flags & 2) != 0;
    const auto whole = input.Take<std::int64_t>();
    const auto amount = input.Take<float>();
    DataManager::SetDecimalSeparator(separator);

    const std::string wholeText = DataManager::CoinFormatting(whole);
    RequireShape(wholeText, separator, "CoinFormatting(int64)");
    Require(!wholeText.empty(), "CoinFormatting(int64) is empty");
    // Negative numbers take this branch too: -5000 must come out as "-5000", with no suffix.
    if (whole <= 999)
        Require(wholeText == std::to_string(whole),
                "CoinFormatting(int64) up to 999 is the plain number");
    else
        Require(std::isdigit(static_cast<unsigned char>(wholeText[0])) != 0,
                "CoinFormatting(int64) above 999 starts with a digit");

    const std::string amountText = DataManager::CoinFormatting(amount, popUp);
    RequireShape(amountText, separator, "CoinFormatting(float)");
    if (!std::isfinite(amount))
        Require(amountText == "0", "CoinFormatting(float) of a non-finite value is \"0\"");
    // A pop-up may give an empty text, so only the other form is held to this.
    if (!popUp)
        Require(!amountText.empty(), "CoinFormatting(float) outside a pop-up is never empty");
    return 0;
}
