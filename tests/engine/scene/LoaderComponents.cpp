// Test-only component classes with fields of every kind the scene reader handles.
#include "tests/engine/scene/LoaderComponents.h"

namespace loader_test {

// These names are the keys of a record inside "prices", and a message about an unknown key lists
// them in this order.
void PriceRow::Reflect(engine::StructReflector<PriceRow>& r) {
    r.Field("level", &PriceRow::level).Field("price", &PriceRow::price);
}

// Records the counter's path and the name of the ledger's object, such as
// "/Island/FishStall/Counter Shop", with "none" for a reference that is not set.
void LoaderStall::OnCreate() {
    seenOnCreate = (counter ? counter->path() : std::string("none")) + " " +
                   (ledger ? ledger->gameObject().name() : "none");
}

// Registering a method by name is what lets a binding find it. Explode throws, so a test can see
// what a binding does with a fault.
ENGINE_REFLECT(LoaderLedger) {
    r.Field("coins", &LoaderLedger::coins)
        .Method("AddCoins", &LoaderLedger::AddCoins)
        .Method("Reset", &LoaderLedger::Reset)
        .Method("Explode", &LoaderLedger::Explode);
}

ENGINE_REFLECT(LoaderSlot) {
    r.Field("keystring", &LoaderSlot::keystring).Field("home", &LoaderSlot::home);
}

// seenOnCreate is left out because OnCreate writes it; it is not a field for scenes to set.
ENGINE_REFLECT(LoaderStall) {
    r.Field("goods", &LoaderStall::goods)
        .Field("keystring", &LoaderStall::keystring)
        .Field("counter", &LoaderStall::counter)
        .Field("ledger", &LoaderStall::ledger)
        .Field("points", &LoaderStall::points)
        .Field("prices", &LoaderStall::prices)
        .Field("tint", &LoaderStall::tint)
        .Field("icon", &LoaderStall::icon)
        .Field("facing", &LoaderStall::facing)
        .Field("total", &LoaderStall::total)
        .Field("size", &LoaderStall::size);
}

ENGINE_REFLECT(LoaderButton) {
    r.Field("onClick", &LoaderButton::onClick)
        .Field("onHold", &LoaderButton::onHold)
        .Method("Say", &LoaderButton::Say)
        .Method("Point", &LoaderButton::Point);
}

}  // namespace loader_test
