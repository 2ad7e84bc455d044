/* Times how long the player's mallet takes to move on the screen after the
 * pointer jumped: the pointer is warped between two points of the screen; once
 * the mallet has come to rest at one (its middle, as it showed at the first
 * point, is there, a pixel either way as the sprite sits at the pointer less
 * 16 or 17, and its pixels stay for 150 ms), the pointer jumps to the other, and the X server's pixels are
 * read until the mallet's middle is no longer where it was. Prints one line
 * per jump and the least, the median, the 90th percentile and the most, in
 * milliseconds.
 *   pointer_probe X1 Y1 X2 Y2 JUMPS          (screen coordinates) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { SIDE = 6, SLACK = 2, WIDE = SIDE + 2 * SLACK };

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void Pause(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - 1000 * (long)(ms / 1000)) * 1e6)};
    nanosleep(&t, NULL);
}

/* The pixels of a square of the root window, row by row. */
static void Grab(Display* d, int x, int y, int side, unsigned long* out) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, side, side, AllPlanes, ZPixmap);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) out[j * side + i] = image ? XGetPixel(image, i, j) : 0;
    if (image) XDestroyImage(image);
}

/* Whether the mallet's middle shows around (x, y). */
static int Shows(Display* d, int x, int y, const unsigned long* middle) {
    unsigned long wide[WIDE * WIDE];
    Grab(d, x - SIDE / 2 - SLACK, y - SIDE / 2 - SLACK, WIDE, wide);
    for (int oy = 0; oy <= 2 * SLACK; ++oy)
        for (int ox = 0; ox <= 2 * SLACK; ++ox) {
            int same = 1;
            for (int j = 0; j < SIDE && same; ++j)
                for (int i = 0; i < SIDE && same; ++i) same = wide[(oy + j) * WIDE + ox + i] == middle[j * SIDE + i];
            if (same) return 1;
        }
    return 0;
}

static int Compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: %s X1 Y1 X2 Y2 JUMPS\n", argv[0]);
        return 2;
    }
    const int x[2] = {atoi(argv[1]), atoi(argv[3])}, y[2] = {atoi(argv[2]), atoi(argv[4])};
    const int jumps = atoi(argv[5]);
    Display* d = XOpenDisplay(NULL);
    if (!d || jumps < 1 || jumps > 1000) return 2;
    Window root = DefaultRootWindow(d);
    XWarpPointer(d, None, root, 0, 0, 0, 0, x[0], y[0]);
    XSync(d, False);
    Pause(500);
    unsigned long middle[SIDE * SIDE];
    Grab(d, x[0] - SIDE / 2, y[0] - SIDE / 2, SIDE, middle);
    if (Shows(d, x[1], y[1], middle)) {
        fprintf(stderr, "the second point already looks like the mallet\n");
        return 1;
    }
    double* took = calloc((size_t)jumps, sizeof *took);
    int missed = 0;
    srand(7);
    for (int k = 0; k < jumps; ++k) {
        const int from = k % 2, to = (k + 1) % 2;
        const double settling = Now();
        while (!Shows(d, x[from], y[from], middle) && Now() - settling < 3000) Pause(5);
        /* At rest: the same pixels for 150 ms (the mallet eases into place). */
        unsigned long was[SIDE * SIDE], is[SIDE * SIDE];
        Grab(d, x[from] - SIDE / 2, y[from] - SIDE / 2, SIDE, was);
        for (double still = Now(); Now() - still < 150 && Now() - settling < 3000;) {
            Pause(5);
            Grab(d, x[from] - SIDE / 2, y[from] - SIDE / 2, SIDE, is);
            if (memcmp(is, was, sizeof is) != 0) {
                memcpy(was, is, sizeof was);
                still = Now();
            }
        }
        /* A rest of a varying length, so the jumps fall at every point of a frame. */
        Pause(20 + rand() % 50);
        unsigned long there[SIDE * SIDE], now[SIDE * SIDE];
        Grab(d, x[from] - SIDE / 2, y[from] - SIDE / 2, SIDE, there);
        const double start = Now();
        XWarpPointer(d, None, root, 0, 0, 0, 0, x[to], y[to]);
        XSync(d, False);
        double seen = -1;
        while (Now() - start < 1000) {
            Grab(d, x[from] - SIDE / 2, y[from] - SIDE / 2, SIDE, now);
            if (memcmp(now, there, sizeof now) != 0) {
                seen = Now() - start;
                break;
            }
        }
        if (seen < 0) ++missed;
        took[k] = seen < 0 ? 1000 : seen;
        printf("jump %d: %.1f ms\n", k + 1, took[k]);
    }
    qsort(took, (size_t)jumps, sizeof *took, Compare);
    printf("pointer jump to mallet moved on screen: least %.1f  median %.1f  90th %.1f  most %.1f ms (%d jumps, %d missed)\n",
           took[0], took[jumps / 2], took[(jumps * 9) / 10 < jumps ? (jumps * 9) / 10 : jumps - 1], took[jumps - 1],
           jumps, missed);
    XCloseDisplay(d);
    return missed > jumps / 4;
}
