#include "engine/platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <iterator>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <GL/glx.h>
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

// The driver's first framebuffer config for the window's format, as SDL takes it, has the deepest
// depth buffer on offer (the order puts depth larger-first); of the configs equal to it but for the
// depth buffer, the one with the fewest depth bits, at least 16, is taken instead.
unsigned long ChooseSmallDepthVisual(Display* display) {
    const int wanted[] = {GLX_X_RENDERABLE,
                          True,
                          GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DOUBLEBUFFER,
                          True,
                          GLX_RED_SIZE,
                          8,
                          GLX_GREEN_SIZE,
                          8,
                          GLX_BLUE_SIZE,
                          8,
                          GLX_DEPTH_SIZE,
                          16,
                          None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    if (!configs || count <= 0) {
        if (configs) XFree(configs);
        return 0;
    }
    auto value = [&](int index, int attribute) {
        int result = 0;
        return glXGetFBConfigAttrib(display, configs[index], attribute, &result) == Success ? result : -1;
    };
    const int kept[] = {GLX_RED_SIZE,      GLX_GREEN_SIZE, GLX_BLUE_SIZE,      GLX_ALPHA_SIZE,
                        GLX_STENCIL_SIZE,  GLX_SAMPLES,    GLX_ACCUM_RED_SIZE, GLX_CONFIG_CAVEAT,
                        GLX_X_VISUAL_TYPE, GLX_STEREO};
    int first[std::size(kept)];
    for (size_t k = 0; k < std::size(kept); ++k) first[k] = value(0, kept[k]);
    int bestDepth = value(0, GLX_DEPTH_SIZE);
    int best = value(0, GLX_VISUAL_ID);
    for (int i = 1; i < count; ++i) {
        const int depth = value(i, GLX_DEPTH_SIZE);
        if (depth < 16 || depth >= bestDepth) continue;
        bool same = true;
        for (size_t k = 0; k < std::size(kept) && same; ++k) same = value(i, kept[k]) == first[k];
        const int visual = value(i, GLX_VISUAL_ID);
        if (same && visual > 0) {
            best = visual;
            bestDepth = depth;
        }
    }
    XFree(configs);
    return best > 0 ? static_cast<unsigned long>(best) : 0;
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

unsigned long SmallDepthGLVisual() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return 0;
    // SDL names its connection only through a window; one without GL has no visual to fix.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return 0;
    Display* display = nullptr;
    ::Window xwindow = 0;
    int glxError = 0, glxEvent = 0;
    unsigned long visualId = 0;
    if (X11Handles(probe, display, xwindow) && glXQueryExtension(display, &glxError, &glxEvent))
        visualId = ChooseSmallDepthVisual(display);
    SDL_DestroyWindow(probe);
    return visualId;
#else
    return 0;
#endif
}
