// The main program: its application object and the steps it hands it.
#include "engine/JobReportPromptSink.h"
#include "foundation/VaultraApp.h"
#include "mfc/PromptLayer.h"
#include "platform/StandInDiscWriters.h"
#include "transfer/DiscWriterServices.h"
#include "ui/VaultraStartup.h"

#include <memory>

namespace {

CVaultraStartup g_startup;
CVaultraApp theApp(g_startup);

}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // What an unattended run answers without asking goes to the run log and the job's report.
    CPromptLayer::SetLogSink(std::make_shared<CJobReportPromptSink>());
    // The disc writer controls this platform lacks: stand-ins that write into the CD-ROM drives.
    CStandInDiscWriters::Register();
    // The engine writes discs through the burn dialog and the writer controls.
    g_startup.SetDiscServices(&GetDiscWriterServices());
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
