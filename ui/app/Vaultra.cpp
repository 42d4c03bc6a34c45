// The main program: its application object and the steps it hands it.
#include "foundation/VaultraApp.h"
#include "ui/VaultraStartup.h"

namespace {

CVaultraStartup g_startup;
CVaultraApp theApp(g_startup);

}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
