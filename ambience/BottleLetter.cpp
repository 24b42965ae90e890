// A message bottle whose tap opens the letter panel and types one of its messages.
#include "ambience/BottleLetter.h"

#include "engine/physics/TapTest.h"
#include "engine/world/World.h"
#include "state/DataManager.h"

// Each frame a press outside the UI either closes the open panel or, when it is closed, is tested
// against the collider and may open it. Opening picks a text into fullText, shows the panel and
// starts a routine that writes ever longer prefixes to the label. Lengths and prefixes are counted
// in UTF-16 units by walking the UTF-8 bytes one character at a time.
ENGINE_REFLECT(BottleLetter) {
    r.Field("msgUI", &BottleLetter::msgUI)
        .Field("bottleMsgText", &BottleLetter::bottleMsgText)
        .Field("tapDetectCollider", &BottleLetter::tapDetectCollider)
        .Field("msgContents", &BottleLetter::msgContents)
        .Field("delay", &BottleLetter::delay);
}

namespace {

// The byte length of the UTF-8 character starting at `at` and the UTF-16 units it takes; a
// malformed byte is a character of its own.
struct Utf8Char {
    std::size_t bytes;
    std::size_t units;
};

// The lead byte gives the expected length: 0xE2 asks for three bytes, 0xF0 for four. Stray
// continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up keep length 1, so a caller's loop moves
// on by at least one byte and ends.
Utf8Char ReadChar(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t bytes = 1;
    if (lead >= 0xF0 && lead < 0xF8) bytes = 4;
    else if (lead >= 0xE0) bytes = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0) bytes = 2;
    // This must come before the loop below, which would otherwise read past the end of a text cut
    // off inside a character.
    if (at + bytes > text.size()) return {1, 1};
    for (std::size_t i = 1; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return {1, 1};
    return {bytes, bytes == 4 ? 2u : 1u};
}

}  // namespace

std::string BottleLetter::Utf16Prefix(const std::string& text, std::size_t units) {
    std::size_t at = 0, taken = 0;
    while (at < text.size()) {
        const Utf8Char c = ReadChar(text, at);
        // For "a" followed by a four-byte character, a limit of 2 stops here because 1 + 2 > 2,
        // and the result is "a"; a limit of 3 returns both.
        if (taken + c.units > units) break;
        taken += c.units;
        at += c.bytes;
    }
    return text.substr(0, at);
}

std::size_t BottleLetter::Utf16Length(const std::string& text) {
    std::size_t at = 0, units = 0;
    while (at < text.size()) {
        const Utf8Char c = ReadChar(text, at);
        units += c.units;
        at += c.bytes;
    }
    return units;
}

void BottleLetter::EachFrame() {
    const bool pressed = world().input().PointerDown();
    if (!pressed || DataManager::IsPointerOverUIObject(world())) return;
    if (isMsgShown) HideMsg();
    else if (tapDetectCollider && engine::Tapped(world(), *tapDetectCollider)) BottleTapped();
}

void BottleLetter::BottleTapped() {
    if (isMsgShown) HideMsg();
    else ShowMsg();
}

void BottleLetter::ShowMsg() {
    if (msgContents.empty()) return;
    fullText = msgContents[static_cast<std::size_t>(
        world().random().Range(0, static_cast<int>(msgContents.size())))];
    isMsgShown = true;
    if (engine::GameObject* panel = msgUI.get()) panel->SetActive(true);
    // A closed panel may still have its typing under way; without this stop two routines would
    // write to the same label.
    StopAllRoutines();
    StartRoutine(ShowText());
}

void BottleLetter::HideMsg() {
    isMsgShown = false;
    if (engine::GameObject* panel = msgUI.get()) panel->SetActive(false);
}

engine::Routine BottleLetter::ShowText() {
    currentText.clear();
    const std::size_t length = Utf16Length(fullText);
    for (std::size_t i = 0; i <= length; ++i) {
        currentText = Utf16Prefix(fullText, i);
        if (engine::Text* label = bottleMsgText.get()) label->text = currentText;
        co_await engine::Seconds{delay};
    }
}
