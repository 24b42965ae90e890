// Tests of the fade-in: from zero to its amount keeping the colour, and a missing image.
#include "effects/FadeInControl.h"
#include "engine/ui/Image.h"
#include "tests/effects/EffectTest.h"

namespace {

class FadeInControlTest : public effects_testing::EffectTest {
protected:
    FadeInControl& fade = Make<FadeInControl>(glm::vec3(1.0f), "Dimmer");
    engine::Image& image = world.CreateObject("DimImage").AddComponent<engine::Image>();

    FadeInControlTest() {
        // The image starts opaque, so a fade that began from the present alpha instead of 0 would
        // show. The three different colour values reveal any channel that is overwritten.
        image.colour = {0.2f, 0.3f, 0.4f, 1.0f};
        fade.FadeInImage = image;
        fade.fadeInAmount = 0.6f;
        fade.speed = 2.0f;
        Warm();
    }
};

TEST_F(FadeInControlTest, FadesFromZeroToItsAmountKeepingTheImagesColour) {
    Show(fade);
    // Show() takes the first quarter step: 0.6 × 0.25 = 0.15. Two more give 0.6 × 0.75 = 0.45.
    EXPECT_FLOAT_EQ(image.colour.a, 0.15f) << "from 0, whatever the image showed before";
    Frames(2);
    EXPECT_FLOAT_EQ(image.colour.a, 0.45f);
    Frames(10);
    EXPECT_EQ(image.colour, (engine::Colour{0.2f, 0.3f, 0.4f, 0.6f}));

    Show(fade, false);
    Show(fade);
    EXPECT_FLOAT_EQ(image.colour.a, 0.15f) << "every enable fades in afresh";
}

TEST_F(FadeInControlTest, WithoutAnImageOrWhenItGoesAwayMidFadeNothingBreaks) {
    Show(fade);
    // The image goes away while the routine is still fading it, so the fixture's reference must
    // not be used after this.
    world.Destroy(image.gameObject());
    Frames(8);
    // The second case: an enable that has no image from the start.
    fade.FadeInImage = nullptr;
    Show(fade, false);
    Show(fade);
    Frames(2);
    EXPECT_TRUE(testing_support::Complaints(world).empty());
}

}  // namespace
