// Test helper: destroys, as another X client would, every top-level window
// whose title starts with the given text (XDestroyWindow, not a close
// request). Prints how many it destroyed; exit status 1 if none.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 2;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    int destroyed = 0;
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::strncmp(name, argv[1], std::strlen(argv[1])) == 0) {
                XDestroyWindow(display, children[i]);
                ++destroyed;
            }
            XFree(name);
        }
    }
    XFree(children);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("%d\n", destroyed);
    return destroyed > 0 ? 0 : 1;
}
