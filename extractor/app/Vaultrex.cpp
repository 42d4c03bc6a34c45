// The self-extracting restore program: its application object.
#include "extractor/VaultrexApp.h"
#include "foundation/RunLogPromptSink.h"
#include "mfc/PromptLayer.h"

#include <memory>

namespace {

// Constructing this global registers it with MFC, and AfxWinMain relies on that.
CVaultrexApp theApp;

}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // Set before AfxWinMain, which returns only when the program ends.
    CPromptLayer::SetLogSink(std::make_shared<CRunLogPromptSink>());
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
