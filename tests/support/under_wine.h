// Whether the tests run under Wine, for the few that skip what Wine's own libraries cannot do
// (each naming what, so that the skip stays honest) and still run on Windows.
#pragma once

// True in a Windows program that Wine runs; false on Windows itself and in the Linux build.
bool RunningUnderWine();
