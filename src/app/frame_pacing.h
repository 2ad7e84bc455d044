// When the main loop looks at the queue, runs a frame, sleeps or waits: the
// loop's pacing as plain arithmetic on the frame clock, with no Win32. The
// loop asks for the next step, does it and reports a wait's end and a frame.
#pragma once

#include <cstdint>

// Frames run when more than this many milliseconds have passed since the last one.
constexpr uint32_t FRAME_MS = 20;

struct FramePacing {
    enum Action {
        LOOK,   // take every message in the queue
        SLEEP,  // sleep `ms`, whatever comes meanwhile
        WAIT,   // wait until a message other than a mouse move; then Woke()
        FRAME,  // a frame is due now; FrameRan() if it runs
        SHOW,   // show what the frame drew: a wait of no time that no input ends
    };
    struct Step {
        Action action;
        uint32_t ms;  // of a SLEEP
    };

    // `framesStopped`: no frame may run (the window is inactive or minimised);
    // `atRest`: a frame would change nothing until a message comes.
    Step NextStep(uint32_t now, bool framesStopped, bool atRest);
    void Woke(uint32_t now);
    void FrameRan();

    uint32_t lastFrame = 0;  // the first frame is due at the first pass
    // Each look at the queue is a trip to the window system: the loop looks
    // after each sleep or wait, and before a frame only if it has not since
    // the last one (a frame longer than a step is followed by the next).
    bool mustLook = true;
    // Under Wine what a frame drew reaches the screen only when the program
    // next looks at its messages or waits: a wait of no time for nothing
    // shows it at once rather than after the sleep to the next frame, and
    // reads no input (a look would take the mouse moves twice a frame).
    bool mustShow = false;
    bool looked = false;   // since the last frame
    bool stopped = false;  // the loop waited while no frame could run
    // A wait for a message ended less than a frame step ago, at wokeAt.
    bool woke = false;
    uint32_t wokeAt = 0;
};
