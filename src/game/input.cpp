#include "game/input.h"

#include "platform/scale.h"

FrameInput g_input;
bool g_inputReplayed;

void ResetInput() {
    g_input = FrameInput{};
    g_inputReplayed = false;
}

FrameInput MakeFrameInput(POINT screenCursor, POINT clientOrigin, int32_t scale, bool pressed, bool released) {
    const int32_t x = screenCursor.x - clientOrigin.x;
    const int32_t y = screenCursor.y - clientOrigin.y;
    return {{DivideDown(x, scale), DivideDown(y, scale)}, pressed, released};
}
