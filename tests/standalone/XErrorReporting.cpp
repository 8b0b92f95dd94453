#include "XErrorReporting.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace StandaloneTest
{
namespace
{
// The first error only: the same one repeats with every window that is moved or resized.
int reportError (Display*, XErrorEvent* event)
{
    static bool reported = false;

    if (! reported)
        std::fprintf (stderr, "X error %d (request %d) ignored, and any after it\n", event->error_code, event->request_code);

    reported = true;
    return 0;
}
} // namespace

void reportXErrorsAndGoOn()
{
    XSetErrorHandler (reportError);
}
} // namespace StandaloneTest
