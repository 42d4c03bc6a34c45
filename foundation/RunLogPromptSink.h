// CRunLogPromptSink: writes each question that an unattended run answered without asking into the
// run log. Called on whichever thread asked.
#pragma once

#include "mfc/PromptLogSink.h"

class CRunLogPromptSink : public CPromptLogSink
{
public:
    void Log(const CPromptQuestion& q) override;
};
