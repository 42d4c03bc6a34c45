// UnattendedPrompts: while it lives the prompt layer answers every question as in an unattended
// run, and what the run log would receive is recorded here instead.
#pragma once

#include "mfc/PromptLayer.h"

#include <memory>
#include <vector>

class UnattendedPrompts
{
public:
    // countOnly keeps no question, only their number: for tests that count allocations.
    enum Keep { keepQuestions, countOnly };

    explicit UnattendedPrompts(Keep keep = keepQuestions);
    ~UnattendedPrompts();
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;

    // The questions logged so far, with the answers given (none kept with countOnly).
    std::vector<CPromptQuestion> Logged() const;
    size_t Count() const;

private:
    class Recorder;
    std::shared_ptr<Recorder> m_pRecorder;
    CPromptLayer::Mode m_oldMode;
    std::shared_ptr<CPromptLogSink> m_pOldSink;
};
