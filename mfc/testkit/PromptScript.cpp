/*
 * Holds a queue of expected questions and plays the answers back to the prompt layer. The Expect
 * methods append steps to a responder that is shared with the layer; each question is compared
 * with the front step alone, and a match copies the step's answer into the question and removes
 * the step. Questions are recorded whether they matched or not. One mutex guards queue and record,
 * so the thread that asks need not be the test's.
 */
#include "mfc/testkit/PromptScript.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

// Named, not anonymous: the responder class below holds these steps.
namespace PromptScriptSteps {

struct Step
{
    PromptKind kind;
    CString strMatch;    // part of a message box's text, or the id of an own dialog
    int nAnswer;
    std::vector<CString> paths;
    CString strReply;
    // Being last and having a default, it can be left out of the braces by steps without an
    // action.
    std::function<void()> before = nullptr;   // what the person does before answering
};

CString Expected(const Step& step)
{
    // The kind is the index, so the names must stand in the order of the PromptKind values.
    static const LPCSTR kinds[] = {"message box", "open-file dialog", "save-file dialog", "folder dialog", "dialog",
                                   "print dialog"};
    return CString(kinds[step.kind]) + " " + step.strMatch;
}

bool Matches(const Step& step, const CPromptQuestion& q)
{
    // Without a text to match, the kind alone decides.
    if (step.kind != q.kind || step.strMatch.IsEmpty())
        return step.kind == q.kind;
    // An own dialog must have exactly the expected id, while for a message box a part is enough:
    // "full" matches "The disk is full".
    if (q.kind == promptDialog)
        return q.strId == step.strMatch;
    return q.kind != promptMessageBox || q.strText.Find(step.strMatch) >= 0;
}

}  // namespace PromptScriptSteps

using namespace PromptScriptSteps;

class PromptScript::Responder : public CPromptResponder
{
public:
    void Answer(CPromptQuestion& q) override
    {
        // The lock is held while the step's action runs, so an action must not call this script's
        // methods or ask a question itself: the same thread would lock the mutex twice.
        std::lock_guard<std::mutex> guard(m_lock);
        // A mismatch leaves the front step in the queue, to be compared with the next question,
        // and leaves the answer in q as it came.
        if (m_steps.empty() || !Matches(m_steps.front(), q)) {
            ADD_FAILURE() << "Unexpected question: " << (LPCSTR)CPromptLayer::Describe(q) << "\nExpected: "
                          << (m_steps.empty() ? "no more questions" : (LPCSTR)Expected(m_steps.front()));
        } else {
            const Step& step = m_steps.front();
            if (step.before)
                step.before();
            q.nAnswer = step.nAnswer;
            q.paths = step.paths;
            q.strReply = step.strReply;
            // The step is a reference into the queue, so it goes only after its answer has been
            // copied.
            m_steps.pop_front();
        }
        // Recorded last, so that the copy includes the answer.
        m_asked.push_back(q);
    }

    void Refused(const CPromptQuestion& q, LPCSTR lpszReason) override
    {
        ADD_FAILURE() << "The script's answer cannot be given: " << lpszReason << "\nQuestion: "
                      << (LPCSTR)CPromptLayer::Describe(q);
    }

    void Add(Step step)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_steps.push_back(std::move(step));
    }

    std::vector<CPromptQuestion> Asked() const
    {
        // The caller gets a copy made under the lock, which later questions do not change.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_asked;
    }

    size_t Remaining() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_steps.size();
    }

    void FailForLeftovers() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const Step& step : m_steps)
            ADD_FAILURE() << "Expected question never asked: " << (LPCSTR)Expected(step);
    }

private:
    mutable std::mutex m_lock;
    std::deque<Step> m_steps;
    std::vector<CPromptQuestion> m_asked;
};

PromptScript::PromptScript() : m_pResponder(std::make_shared<Responder>())
{
    // The responder is in place before scripted mode begins, and the destructor leaves that mode
    // before it takes the responder out.
    m_pOldResponder = CPromptLayer::SetResponder(m_pResponder);
    m_oldMode = CPromptLayer::SetMode(CPromptLayer::modeScripted);
}

PromptScript::~PromptScript()
{
    CPromptLayer::SetMode(m_oldMode);
    CPromptLayer::SetResponder(m_pOldResponder);
    // Reported last, when the layer's former state is already back.
    m_pResponder->FailForLeftovers();
}

PromptScript& PromptScript::ExpectMessageBox(int nAnswer, LPCSTR lpszTextPart)
{
    // A NULL text part becomes an empty string, which Matches takes as any text.
    m_pResponder->Add({promptMessageBox, lpszTextPart, nAnswer, {}, CString()});
    return *this;
}

PromptScript& PromptScript::ExpectOpenFile(const std::vector<CString>& paths)
{
    m_pResponder->Add({promptOpenFile, CString(), IDOK, paths, CString()});
    return *this;
}

PromptScript& PromptScript::ExpectSaveFile(LPCSTR lpszPath)
{
    m_pResponder->Add({promptSaveFile, CString(), IDOK, {CString(lpszPath)}, CString()});
    return *this;
}

PromptScript& PromptScript::ExpectFolder(LPCSTR lpszFolder)
{
    m_pResponder->Add({promptFolder, CString(), IDOK, {CString(lpszFolder)}, CString()});
    return *this;
}

PromptScript& PromptScript::ExpectCancel(PromptKind kind)
{
    // The match is empty, so with promptDialog the next own dialog is cancelled whatever its id.
    m_pResponder->Add({kind, CString(), IDCANCEL, {}, CString()});
    return *this;
}

PromptScript& PromptScript::ExpectDialog(LPCSTR lpszId, int nAnswer, LPCSTR lpszReply)
{
    m_pResponder->Add({promptDialog, lpszId, nAnswer, {}, CString(lpszReply)});
    return *this;
}

PromptScript& PromptScript::ExpectMessageBoxAfter(const std::function<void()>& action, int nAnswer,
                                                 LPCSTR lpszTextPart)
{
    // The sixth value fills the step's before, which Answer runs ahead of handing over the answer.
    m_pResponder->Add({promptMessageBox, lpszTextPart, nAnswer, {}, CString(), action});
    return *this;
}

PromptScript& PromptScript::ExpectDialogAfter(const std::function<void()>& action, LPCSTR lpszId, int nAnswer,
                                             LPCSTR lpszReply)
{
    m_pResponder->Add({promptDialog, lpszId, nAnswer, {}, CString(lpszReply), action});
    return *this;
}

std::vector<CPromptQuestion> PromptScript::Asked() const
{
    return m_pResponder->Asked();
}

size_t PromptScript::Remaining() const
{
    return m_pResponder->Remaining();
}
