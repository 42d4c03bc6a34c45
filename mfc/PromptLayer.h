// CPromptLayer: the one road of every question the program asks a person: message boxes
// (AfxMessageBox included), file and folder dialogs and the program's own modal questions
// (passwords, disks, media). It answers in one of three modes:
// - interactive: the real window is shown;
// - scripted: a responder answers (tests); no window appears;
// - unattended: the safe answer is given (SafeAnswer; file and folder dialogs are cancelled) and
//   written to the log sink, and no window appears, so that a job never waits for a person.
// The state is process-wide and guarded: questions may come from any thread.
#pragma once

#include "mfc/PromptLogSink.h"
#include "mfc/PromptResponder.h"

#include <commdlg.h>
#include <shlobj.h>

#include <functional>
#include <memory>

class CPromptLayer
{
public:
    enum Mode
    {
        modeInteractive,
        modeScripted,
        modeUnattended,
    };

    // Both return what was set before. Scripted mode without a responder answers as unattended.
    static Mode SetMode(Mode mode);
    static Mode GetMode();
    static std::shared_ptr<CPromptResponder> SetResponder(std::shared_ptr<CPromptResponder> pResponder);
    // nullptr installs the default sink, which writes to the debugger output.
    static std::shared_ptr<CPromptLogSink> SetLogSink(std::shared_ptr<CPromptLogSink> pSink);
    // The caption of message boxes that bring none (the program's file name until set).
    static void SetDefaultCaption(LPCSTR lpszCaption);
    static CString GetDefaultCaption();

    // As ::MessageBox; with nIDHelp, the Help button (MB_HELP) sends that context to the owner.
    // Without an owner the box is owned by the calling thread's active window, when it has one.
    static int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK,
                          HWND hOwner = nullptr, UINT nIDHelp = 0);
    // As ::GetOpenFileNameA and ::GetSaveFileNameA: TRUE with the chosen files in ofn.lpstrFile.
    static BOOL GetOpenFileName(OPENFILENAMEA& ofn);
    static BOOL GetSaveFileName(OPENFILENAMEA& ofn);
    // The shell's folder chooser (BIF_* flags). strFolder: in, the folder to start at (may be empty);
    // out, the chosen one. FALSE when cancelled.
    static BOOL BrowseForFolder(HWND hOwner, LPCSTR lpszTitle, UINT nFlags, CString& strFolder);
    // As ::PrintDlgA: TRUE with the chosen printer's context in pd.hDC (with PD_RETURNDC). Only a
    // person chooses a printer: scripts and unattended runs get Cancel (a script answering OK is
    // refused).
    static BOOL PrintDialog(PRINTDLGA& pd);
    // A modal dialog of the program's own, named lpszId: showDialog shows it and returns its result.
    // Scripts answer it by id, with pReply getting the text typed; unattended runs get nSafeAnswer.
    static int Ask(LPCSTR lpszId, LPCSTR lpszText, int nSafeAnswer, const std::function<int()>& showDialog,
                   CString* pReply = nullptr);

    // The unattended answer of a message box of type nType: Cancel or No where the box has one,
    // Abort for Abort/Retry/Ignore, OK for a box with OK alone.
    static int SafeAnswer(UINT nType);
    static BOOL IsButtonOf(UINT nType, int nAnswer);
    // One line telling a question and its answer, for the run log.
    static CString Describe(const CPromptQuestion& q);
    // The answer as the button a person would have clicked ("OK", "Cancel", ...); its number when
    // no button has it.
    static CString AnswerText(int nAnswer);

    // The program's AfxMessageBox: a box owned by the thread's active window, captioned with the
    // default caption.
    static int AfxMessageBoxHandler(LPCSTR lpszText, UINT nType, UINT nIDHelp);

private:
    static BOOL AskFileName(OPENFILENAMEA& ofn, PromptKind kind);
    // Answers q without a person when the mode says so (FALSE: show the real window). check names
    // what is wrong with an answer, or returns empty.
    static BOOL AnswerUnasked(CPromptQuestion& q, int nSafeAnswer,
                              const std::function<CString(const CPromptQuestion&)>& check);
};
