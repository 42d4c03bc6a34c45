/*
 * Puts a recording sink and the unattended mode into the prompt layer while an object lives, then
 * hands back the mode and sink found there. Objects that overlap must end in reverse order of
 * creation, or the older settings return too early.
 */
#include "mfc/testkit/UnattendedPrompts.h"

#include <mutex>

class UnattendedPrompts::Recorder : public CPromptLogSink
{
public:
    explicit Recorder(Keep keep) : m_keep(keep) {}

    void Log(const CPromptQuestion& q) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The number goes up in both modes; with countOnly the vector stays untouched, so logging
        // allocates nothing here.
        ++m_nCount;
        if (m_keep == keepQuestions)
            m_logged.push_back(q);
    }

    size_t Count() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_nCount;
    }

    std::vector<CPromptQuestion> Logged() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_logged;
    }

private:
    const Keep m_keep;
    mutable std::mutex m_lock;
    size_t m_nCount = 0;
    std::vector<CPromptQuestion> m_logged;
};

UnattendedPrompts::UnattendedPrompts(Keep keep) : m_pRecorder(std::make_shared<Recorder>(keep))
{
    m_pOldSink = CPromptLayer::SetLogSink(m_pRecorder);
    m_oldMode = CPromptLayer::SetMode(CPromptLayer::modeUnattended);
}

UnattendedPrompts::~UnattendedPrompts()
{
    CPromptLayer::SetMode(m_oldMode);
    CPromptLayer::SetLogSink(m_pOldSink);
}

std::vector<CPromptQuestion> UnattendedPrompts::Logged() const
{
    return m_pRecorder->Logged();
}

size_t UnattendedPrompts::Count() const
{
    return m_pRecorder->Count();
}
