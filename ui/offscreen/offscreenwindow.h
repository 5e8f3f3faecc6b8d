#pragma once

// The parent a host hands to IPlugView::attached with the platform type "OffscreenImage":
// a window without a screen. The editor draws into an image that the host reads through
// these functions, and the host feeds it input. Plain C, so that it crosses the module's
// boundary unchanged. Every function is called on the host's UI thread.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UI_OFFSCREEN_PLATFORM_TYPE "OffscreenImage"

// Button and modifier bits for the input functions (the toolkit's CButtonState values).
enum
{
    UiOffscreenLeftButton = 1 << 1,
    UiOffscreenMiddleButton = 1 << 2,
    UiOffscreenRightButton = 1 << 3,
    UiOffscreenShift = 1 << 4,
    UiOffscreenControl = 1 << 5,
    UiOffscreenAlt = 1 << 6,
    UiOffscreenButton4 = 1 << 8,
    UiOffscreenButton5 = 1 << 9,
    UiOffscreenDoubleClick = 1 << 10,
};

typedef struct UiOffscreenWindow
{
    // Set by the host before attached().
    uint32_t structSize;  // sizeof(UiOffscreenWindow)
    void* host;
    // Optional: called when a view starts a drag, with the first item's type (0 file path,
    // 1 text, 2 binary) and bytes; answers whether the drag started.
    int (*startDrag)(void* host, int32_t type, const void* data, uint32_t size);

    // Set by the editor in attached(); all null again after removed().
    void* window;
    // The picture's size in pixels.
    void (*getPixelSize)(void* window, int32_t* width, int32_t* height);
    // Draws what is invalid and copies the picture (premultiplied ARGB, 32 bits a pixel in
    // native byte order, stride bytes a row) into pixels, which holds width x height pixels
    // of the picture's size. Answers the number of rectangles drawn, or -1 when the size
    // does not match.
    int32_t (*render)(void* window, uint8_t* pixels, int32_t width, int32_t height, int32_t stride);
    // Input at a position in pixels; each answers the toolkit's mouse result (1 handled).
    int32_t (*mouseDown)(void* window, double x, double y, uint32_t buttons);
    int32_t (*mouseMoved)(void* window, double x, double y, uint32_t buttons);
    int32_t (*mouseUp)(void* window, double x, double y, uint32_t buttons);
    // distance > 0 scrolls up; answers 1 when a view took it.
    int32_t (*wheel)(void* window, double x, double y, float distance, uint32_t buttons);
    // Runs the tasks waiting for the UI thread, as a host's run loop would; the number run.
    int32_t (*idle)(void* window);
} UiOffscreenWindow;

#ifdef __cplusplus
}
#endif
