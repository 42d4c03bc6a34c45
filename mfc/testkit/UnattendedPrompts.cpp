#include "mfc/testkit/UnattendedPrompts.h"

#include <mutex>

class UnattendedPrompts::Recorder : public CPromptLogSink
{
public:
    void Log(const CPromptQuestion& q) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_logged.push_back(q);
    }

    std::vector<CPromptQuestion> Logged() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_logged;
    }

private:
    mutable std::mutex m_lock;
    std::vector<CPromptQuestion> m_logged;
};

UnattendedPrompts::UnattendedPrompts() : m_pRecorder(std::make_shared<Recorder>())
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
