#include "app/frame_pacing.h"

FramePacing::Step FramePacing::NextStep(uint32_t now, bool framesStopped, bool atRest) {
    if (mustShow) {
        mustShow = false;
        return {SHOW, 0};
    }
    if (mustLook) {
        mustLook = false;
        looked = true;
        return {LOOK, 0};
    }
    if (framesStopped || atRest) {
        // Only a message can make a frame run or change what it does.
        stopped = stopped || framesStopped;
        mustLook = true;
        if (woke && now - wokeAt <= FRAME_MS) {
            // The last wait ended for nothing that counts: under Wine a wait
            // ends for every mouse move the display sends, whatever it asks
            // for. The moves of the rest of the step are read together, so a
            // moving pointer costs one pass a step.
            woke = false;
            return {SLEEP, FRAME_MS + 1 - (now - wokeAt)};
        }
        return {WAIT, 0};
    }
    uint32_t elapsed = now - lastFrame;
    if (stopped) {
        // The frame clock moved in its steps meanwhile, as if each had been
        // looked at: the time stopped does not pile up.
        stopped = false;
        if (elapsed > FRAME_MS) {
            lastFrame = now - (elapsed - 1) % (FRAME_MS + 1) - 1;
            elapsed = now - lastFrame;
        }
    }
    if (elapsed <= FRAME_MS) {
        // Only the frame's tasks read input: the loop sleeps to the frame's
        // time, and whatever came meanwhile (mouse moves merged into one) goes
        // before it. A wait would end for each mouse move under Wine,
        // whatever it asks for.
        mustLook = true;
        return {SLEEP, FRAME_MS + 1 - elapsed};
    }
    if (!looked) {
        looked = true;
        return {LOOK, 0};
    }
    lastFrame = now;  // the leftover of the step is dropped
    return {FRAME, 0};
}

void FramePacing::Woke(uint32_t now) {
    woke = true;
    wokeAt = now;
}

void FramePacing::FrameRan() {
    woke = false;
    looked = false;
    mustShow = true;
}
