// The installed program of the program tests: it does nothing; what matters is its version
// resource (5.2.3), which install detection reads.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
