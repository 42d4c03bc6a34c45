// PromptScript: answers the program's questions in a test from a list of expected ones. While it
// lives the prompt layer is in scripted mode and every question is recorded with its answer. A
// question that is not the next one expected fails the test and gets the unattended answer, so a
// test never blocks on a window; expected questions never asked fail the test at the end.
#pragma once

#include "mfc/PromptLayer.h"

#include <functional>
#include <memory>
#include <vector>

class PromptScript
{
public:
    PromptScript();
    ~PromptScript();
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;

    // A message box whose text contains lpszTextPart (NULL: any text), answered with nAnswer.
    PromptScript& ExpectMessageBox(int nAnswer, LPCSTR lpszTextPart = nullptr);
    // File dialogs answered with the full paths of the chosen files, a folder dialog with a folder.
    PromptScript& ExpectOpenFile(const std::vector<CString>& paths);
    PromptScript& ExpectSaveFile(LPCSTR lpszPath);
    PromptScript& ExpectFolder(LPCSTR lpszFolder);
    // A file or folder dialog, or any own dialog, that the person cancels (IDCANCEL).
    PromptScript& ExpectCancel(PromptKind kind);
    // The program's own dialog lpszId (CPromptLayer::Ask), answered with nAnswer and the text typed.
    PromptScript& ExpectDialog(LPCSTR lpszId, int nAnswer, LPCSTR lpszReply = nullptr);
    // A message box as ExpectMessageBox, but first, on the thread that asks, the action runs (the
    // person does something, e.g. puts a file back, before answering).
    PromptScript& ExpectMessageBoxAfter(const std::function<void()>& action, int nAnswer, LPCSTR lpszTextPart = nullptr);
    // An own dialog as ExpectDialog, the action first (e.g. the next disc put into the drive).
    PromptScript& ExpectDialogAfter(const std::function<void()>& action, LPCSTR lpszId, int nAnswer,
                                    LPCSTR lpszReply = nullptr);

    // Every question asked so far, with the answer it got.
    std::vector<CPromptQuestion> Asked() const;
    size_t Remaining() const;

private:
    class Responder;
    std::shared_ptr<Responder> m_pResponder;
    CPromptLayer::Mode m_oldMode;
    std::shared_ptr<CPromptResponder> m_pOldResponder;
};
