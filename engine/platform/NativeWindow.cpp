#include "engine/platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Handles(SDL_Window* window, Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display && xwindow;
}

// The window a running manager names on the root window (EWMH), or 0.
::Window SupportingWindow(Display* display, ::Window of, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return found;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}
#endif

}  // namespace

bool MeasureDrawableSize(SDL_Window* window, int& width, int& height) {
    if (!window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (X11Handles(window, display, xwindow)) {
        // Whatever was asked of the server has been carried out or refused once this returns.
        XSync(display, False);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, xwindow, &attributes)) return false;
        width = attributes.width;
        height = attributes.height;
        return width > 0 && height > 0;
    }
#endif
    SDL_GL_GetDrawableSize(window, &width, &height);
    return width > 0 && height > 0;
}

bool WindowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Handles(window, display, xwindow)) return true;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    // A manager that died leaves its property behind; its window then names itself no more.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreErrors);
    ::Window supporting = SupportingWindow(display, DefaultRootWindow(display), check);
    bool running = supporting && SupportingWindow(display, supporting, check) == supporting;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
#else
    (void)window;
    return true;
#endif
}
