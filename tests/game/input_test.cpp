// The frame's input record: the cursor moved into the client area and divided
// down to picture pixels, the latches copied.
#include "game/input.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameInput, MeasuresTheCursorFromTheClientOriginInPicturePixels) {
    const struct {
        POINT screen, origin;
        int32_t scale;
        POINT cursor;
    } cases[] = {
        {{700, 550}, {400, 250}, 1, {300, 300}},
        {{390, 240}, {400, 250}, 1, {-10, -10}},  // left of and above the window
        {{401, 251}, {400, 250}, 2, {0, 0}},
        {{402, 255}, {400, 250}, 2, {1, 2}},
        {{399, 249}, {400, 250}, 2, {-1, -1}},  // the pixel left of the window is not the first one inside
        {{397, 244}, {400, 250}, 3, {-1, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y << " at scale " << c.scale);
        const FrameInput input = MakeFrameInput(c.screen, c.origin, c.scale, false, false);
        EXPECT_EQ(input.cursor.x, c.cursor.x);
        EXPECT_EQ(input.cursor.y, c.cursor.y);
    }
}

TEST(FrameInput, KeepsThePressAndReleaseLatches) {
    for (bool pressed : {false, true})
        for (bool released : {false, true}) {
            const FrameInput input = MakeFrameInput({0, 0}, {0, 0}, 1, pressed, released);
            EXPECT_EQ(input.pressed, pressed);
            EXPECT_EQ(input.released, released);
        }
}

}  // namespace
