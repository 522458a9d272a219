// Box2D times every phase of every step, and every island, with the wall clock for its step profile
// (b2World::GetProfile), which the game never reads: a few dozen clock reads per step, most of a
// step's cost on a stage of many small islands. These definitions take the place of the shared
// library's (the executable's own symbols come first), so its timers cost nothing and its profile
// reads zero. Box2DTimersWeb.cpp says why the browser keeps the library's.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
