/*
 * Constructs the application object before main hands control to AfxWinMain.
 */
#include "app/contoura_app.h"

CContouraApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
