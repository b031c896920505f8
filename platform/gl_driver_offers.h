// What the entry-point lookup shares between the backends: whether the current context's
// driver offers a function the program looks up. Internal to the platform layer; each backend's
// RealGLProcAddress asks it before it asks the driver.
#pragma once

// False when the name is one of the program's functions and the current context's GL version
// or extension string lacks it; true otherwise, also for names the program does not use,
// whose lookup is left to the driver. Needs a current context.
bool DriverOffersGLFunction(const char* name);
