/*
 * Gives the Qt build's fixed answer, no, without probing anything.
 */
#include "tests/support/under_wine.h"

bool RunningUnderWine() {
    return false;
}
