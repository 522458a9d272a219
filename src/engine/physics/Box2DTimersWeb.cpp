// Box2D's step-profile timers in the browser: the library's own. The page links a Box2D built with it
// into a static archive (scripts/web-libs.sh), where the desktop's way of replacing them (the
// executable's definitions coming before a shared library's, Box2DTimersDesktop.cpp) does not apply.
