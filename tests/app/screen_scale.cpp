// Puts the test program on a screen scaled by CONTOURA_SCREEN_SCALE. Qt reads QT_SCALE_FACTOR
// only when the application starts, so it is set while static objects are made, before main
// creates the QApplication; the environment CTest gives a test cannot carry it reliably next
// to the others.

#include <QByteArray>

namespace {

[[maybe_unused]] const bool g_bScaleSet =
    qputenv("QT_SCALE_FACTOR", QByteArray(CONTOURA_SCREEN_SCALE));

}  // namespace
