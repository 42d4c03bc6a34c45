// CPromptLogSink: where an unattended run writes each question it answered without asking.
#pragma once

#include "mfc/PromptQuestion.h"

class CPromptLogSink
{
public:
    virtual ~CPromptLogSink() = default;

    // q.nAnswer (and q.paths) hold the answer given. Called on the thread that asked, outside any
    // lock of the prompt layer, so the sink may take its own.
    virtual void Log(const CPromptQuestion& q) = 0;
};
