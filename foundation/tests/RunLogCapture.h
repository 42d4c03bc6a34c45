// The run log switched on into a temporary file for one test, then switched off and unnamed, so
// that tests can read the lines the code under test logged.
#pragma once

#include "foundation/RunLog.h"
#include "mfc/tests/TempFolder.h"

#include <string>

class RunLogCapture
{
public:
    RunLogCapture()
    {
        GetRunLog().InitFullPath(m_folder.PathOf("run.log").c_str());
        GetRunLog().Enable(TRUE);
    }
    ~RunLogCapture()
    {
        GetRunLog().Enable(FALSE);
        GetRunLog().InitFullPath("");
    }
    RunLogCapture(const RunLogCapture&) = delete;
    RunLogCapture& operator=(const RunLogCapture&) = delete;

    std::string Text() const { return ReadWholeFile(m_folder.PathOf("run.log")); }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    TempFolder m_folder;
};
