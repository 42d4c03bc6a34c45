// UnattendedPrompts: while it lives the prompt layer answers every question as in an unattended
// run, and what the run log would receive is recorded here instead.
#pragma once

#include "mfc/PromptLayer.h"

#include <memory>
#include <vector>

class UnattendedPrompts
{
public:
    UnattendedPrompts();
    ~UnattendedPrompts();
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;

    // The questions logged so far, with the answers given.
    std::vector<CPromptQuestion> Logged() const;

private:
    class Recorder;
    std::shared_ptr<Recorder> m_pRecorder;
    CPromptLayer::Mode m_oldMode;
    std::shared_ptr<CPromptLogSink> m_pOldSink;
};
