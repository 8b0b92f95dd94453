#pragma once

// Without an application object the framework leaves Xlib's default error handler in place, which
// ends the process on the first error (a window property asked for on a display without a window
// manager is one). The Standalone application reports such errors and goes on; so do the tests.
namespace StandaloneTest
{
void reportXErrorsAndGoOn();
} // namespace StandaloneTest
