#include "tests/support/test_application.h"

// Windows need no object made before them.
struct TestApplication::Backend {};

TestApplication::TestApplication(int&, char**) {}

TestApplication::~TestApplication() = default;
