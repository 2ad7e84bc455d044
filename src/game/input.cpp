#include "game/input.h"

FrameInput g_input;
bool g_inputReplayed;

void ResetInput() {
    g_input = FrameInput{};
    g_inputReplayed = false;
}

namespace {

int32_t DivideDown(int32_t value, int32_t divisor) {
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

FrameInput MakeFrameInput(POINT screenCursor, POINT clientOrigin, int32_t scale, bool pressed, bool released) {
    const int32_t x = screenCursor.x - clientOrigin.x;
    const int32_t y = screenCursor.y - clientOrigin.y;
    return {{DivideDown(x, scale), DivideDown(y, scale)}, pressed, released};
}
