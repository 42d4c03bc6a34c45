// The program-definition compiler: its application object.
#include "compiler/CompilerApp.h"

namespace {

CCompilerApp theApp;

}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
