// The speech bubble over a customer point: the ordered product and the units still owed.
#include "island/OrderBubble.h"

#include <cstddef>
#include <string>

#include "island/CustomerControl.h"

// Shows a customer's order as a picture and a number. ShowBubble stores the customer, and
// ReduceAmount later rereads that customer's count.
ENGINE_REFLECT(OrderBubble) {
    r.Field("productSprites", &OrderBubble::productSprites)
        .Field("spriteRenderer", &OrderBubble::spriteRenderer)
        .Field("amountFrame", &OrderBubble::amountFrame)
        .Field("orderText", &OrderBubble::orderText)
        .Field("isDynamic", &OrderBubble::isDynamic)
        .Field("bubbleObj", &OrderBubble::bubbleObj);
}

void OrderBubble::ShowBubble(engine::Ref<CustomerControl> customer) {
    currentCustomer = customer;
    const auto product = static_cast<std::size_t>(customer->productType);
    // The product's enum value is the index into `productSprites`; a value past the end leaves the
    // previous picture.
    if (isDynamic && spriteRenderer && product < productSprites.size())
        spriteRenderer->sprite = productSprites[product];
    if (orderText) orderText->text = std::to_string(customer->productAmount);
    if (bubbleObj) bubbleObj->SetActive(true);
}

void OrderBubble::HideBubble() {
    if (bubbleObj) bubbleObj->SetActive(false);
}

// Nothing is subtracted here: the text copies `remainingAmount`, so the customer must have lowered
// it first.
void OrderBubble::ReduceAmount() {
    if (orderText && currentCustomer)
        orderText->text = std::to_string(currentCustomer->remainingAmount);
}
