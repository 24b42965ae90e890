// A message bottle whose tap opens the letter panel and types one of its messages.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Text.h"

// A message bottle: a world tap on its collider opens the letter panel and types one of the
// authored messages into it; the next press outside the UI, anywhere, closes the panel.
//
// Contract:
// - Closing is tested only when the panel was already open at the start of the frame, so the
//   opening tap never closes it. Presses on UI (the panel itself included) do nothing.
// - Each opening picks a message at random and restarts the typing: the label starts empty and
//   gains one UTF-16 code unit of the message every `delay` seconds of game time, so a message
//   of n units takes (n + 1) × delay. A code unit that ends inside a character shows nothing of
//   that character until it is whole, so the label never holds a broken character.
// - Closing does not stop the typing; disabling the bottle does (the panel stays as it was).
// - The bottle pays nothing and saves nothing.
class BottleLetter : public engine::Behaviour {
    ENGINE_CLASS(BottleLetter);

public:
    engine::Ref<engine::GameObject> msgUI;
    engine::Ref<engine::Text> bottleMsgText;
    engine::Ref<engine::BoxCollider> tapDetectCollider;
    std::vector<std::string> msgContents;
    bool isMsgShown = false;  // run time
    float delay = 0.05f;
    std::string fullText;     // run time
    std::string currentText;  // run time

    // The first `units` UTF-16 code units of a UTF-8 text, cut back to whole characters; a byte
    // that starts no valid character counts as one unit.
    static std::string Utf16Prefix(const std::string& text, std::size_t units);
    static std::size_t Utf16Length(const std::string& text);

private:
    void EachFrame() override;
    void BottleTapped();
    void ShowMsg();
    void HideMsg();
    engine::Routine ShowText();
};
