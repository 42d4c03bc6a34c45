/*
 * Puts every question through one decision. Each entry point packs its arguments into a
 * CPromptQuestion and passes it to AnswerUnasked together with a check of what counts as a valid
 * answer. FALSE from there means interactive mode, and only then does the entry point open the
 * system's dialog or call the caller's showDialog. Otherwise the question comes back answered, by
 * the responder or with the safe answer, and the entry point turns that into its own result. Mode,
 * responder, sink and caption live in one PromptState behind a mutex.
 */
#include "mfc/PromptLayer.h"

#include "mfc/OpenFileName.h"

#include <mutex>

namespace {

// Writes each unattended answer to the debugger output until the run log plugs in its own sink.
class CDebugOutputSink : public CPromptLogSink
{
public:
    void Log(const CPromptQuestion& q) override { ::OutputDebugStringA(CPromptLayer::Describe(q) + "\n"); }
};

struct PromptState
{
    // Guards the fields below; it is not recursive, so nothing called while it is held may call
    // back into the prompt layer.
    std::mutex lock;
    CPromptLayer::Mode mode = CPromptLayer::modeInteractive;
    std::shared_ptr<CPromptResponder> pResponder;
    // Never null: SetLogSink replaces nullptr with a default sink, and AnswerUnasked calls the
    // sink without testing it.
    std::shared_ptr<CPromptLogSink> pSink = std::make_shared<CDebugOutputSink>();
    CString strCaption;
    bool bCaptionSet = false;
};

// A function-local static is built on first use, by one thread only, so a question asked while
// other globals are still being constructed already finds a working state.
PromptState& State()
{
    static PromptState s_state;
    return s_state;
}

// What a question is answered with, taken under the lock and used outside it: responders and sinks
// may take locks of their own, and a sink (the run log) may itself be the one asking.
struct Answerer
{
    CPromptLayer::Mode mode;
    std::shared_ptr<CPromptResponder> pResponder;
    std::shared_ptr<CPromptLogSink> pSink;
};

// Copies the shared pointers, so a responder or sink stays alive until its call ends even if
// another thread replaces it meanwhile.
Answerer TakeAnswerer()
{
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    Answerer a{s.mode, s.pResponder, s.pSink};
    // Changes the copy alone; the stored mode stays scripted, so a responder installed later takes
    // effect with the next question.
    if (a.mode == CPromptLayer::modeScripted && a.pResponder == nullptr)
        a.mode = CPromptLayer::modeUnattended;
    return a;
}

// Each type of box with its buttons; the first is the unattended answer.
struct BoxType
{
    UINT nType;
    // Rows with fewer than three buttons are filled up with 0, which is no button's id; IsButtonOf
    // turns 0 away for this reason.
    int buttons[3];
};
// The order within a row matters, since SafeAnswer takes the first entry: MB_YESNO has no Cancel,
// so IDNO leads there.
const BoxType kBoxTypes[] = {
    {MB_OK, {IDOK}},
    {MB_OKCANCEL, {IDCANCEL, IDOK}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDCANCEL, IDYES, IDNO}},
    {MB_YESNO, {IDNO, IDYES}},
    {MB_RETRYCANCEL, {IDCANCEL, IDRETRY}},
    {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
};

const BoxType* FindBoxType(UINT nType)
{
    for (const BoxType& t : kBoxTypes) {
        // The mask drops icon and default-button flags: MB_YESNO | MB_ICONQUESTION is 0x24, and
        // 0x24 & MB_TYPEMASK gives 0x4, the MB_YESNO row.
        if (t.nType == (nType & MB_TYPEMASK))
            return &t;
    }
    return nullptr;
}

LPCSTR AnswerName(int nAnswer)
{
    // Indexed by the button's id, from IDOK = 1 to IDCONTINUE = 11; the null entries at 8 and 9
    // make AnswerText fall back to the number.
    static const LPCSTR names[] = {nullptr, "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No",
                                   nullptr, nullptr, "Try Again", "Continue"};
    if (nAnswer > 0 && nAnswer < (int)(sizeof(names) / sizeof(names[0])) && names[nAnswer] != nullptr)
        return names[nAnswer];
    return nullptr;
}

// A text in double quotes on one line: line breaks are shown as \n.
CString Quoted(const CString& text)
{
    CString q = text;
    q.Replace("\r", "\\r");
    q.Replace("\n", "\\n");
    return "\"" + q + "\"";
}

CString ModuleCaption()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return equal to the buffer size means the path was cut off, so it counts as a failure and
    // gives an empty caption.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    CString name(path + COpenFileName::NameOffset(path));
    int nDot = name.ReverseFind('.');
    // Only the last extension goes: "tool.v2.exe" becomes "tool.v2". A name whose only dot comes
    // first is kept whole.
    return nDot > 0 ? name.Left(nDot) : name;
}

int CALLBACK BrowseCallback(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    // The start folder can be selected only once the dialog's window exists; TRUE tells the shell
    // that lpData is a path string and not an item id list.
    if (uMsg == BFFM_INITIALIZED)
        ::SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, lpData);
    return 0;
}

// Lets unique_ptr release the item id list, which the shell allocates with the COM task allocator
// and leaves to the caller to free.
struct CoTaskMemDeleter
{
    void operator()(void* p) const { ::CoTaskMemFree(p); }
};

BOOL ShowFolderBrowser(HWND hOwner, LPCSTR lpszTitle, UINT nFlags, CString& strFolder)
{
    char display[MAX_PATH] = "";
    BROWSEINFOA bi = {};
    bi.hwndOwner = hOwner;
    bi.pszDisplayName = display;
    bi.lpszTitle = lpszTitle;
    bi.ulFlags = nFlags;
    if (!strFolder.IsEmpty()) {
        bi.lpfn = BrowseCallback;
        // The callback reads strFolder's own buffer while the dialog is open, so strFolder must
        // not be changed before SHBrowseForFolderA returns.
        bi.lParam = (LPARAM)(LPCSTR)strFolder;
    }
    std::unique_ptr<ITEMIDLIST, CoTaskMemDeleter> pidl(::SHBrowseForFolderA(&bi));
    char path[MAX_PATH];
    // A null list means the dialog was cancelled; the path lookup fails for folders outside the
    // file system. Either way strFolder keeps its old value.
    if (pidl == nullptr || !::SHGetPathFromIDListA(pidl.get(), path))
        return FALSE;
    strFolder = path;
    return TRUE;
}

}  // namespace

CPromptLayer::Mode CPromptLayer::SetMode(Mode mode)
{
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    Mode old = s.mode;
    s.mode = mode;
    return old;
}

CPromptLayer::Mode CPromptLayer::GetMode()
{
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.mode;
}

std::shared_ptr<CPromptResponder> CPromptLayer::SetResponder(std::shared_ptr<CPromptResponder> pResponder)
{
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // After the swap the parameter holds the previous responder, which leaves as the return value;
    // its last reference is therefore never dropped under the lock.
    s.pResponder.swap(pResponder);
    return pResponder;
}

std::shared_ptr<CPromptLogSink> CPromptLayer::SetLogSink(std::shared_ptr<CPromptLogSink> pSink)
{
    if (pSink == nullptr)
        pSink = std::make_shared<CDebugOutputSink>();
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.pSink.swap(pSink);
    return pSink;
}

void CPromptLayer::SetDefaultCaption(LPCSTR lpszCaption)
{
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.strCaption = lpszCaption;
    s.bCaptionSet = true;
}

CString CPromptLayer::GetDefaultCaption()
{
    PromptState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A flag and not an empty string marks the caption as set, so an empty caption chosen through
    // SetDefaultCaption stays, and the module name is looked up at most once.
    if (!s.bCaptionSet) {
        s.strCaption = ModuleCaption();
        s.bCaptionSet = true;
    }
    return s.strCaption;
}

int CPromptLayer::SafeAnswer(UINT nType)
{
    const BoxType* pType = FindBoxType(nType);
    // A type without a row in the table is answered with IDCANCEL.
    return pType != nullptr ? pType->buttons[0] : IDCANCEL;
}

BOOL CPromptLayer::IsButtonOf(UINT nType, int nAnswer)
{
    const BoxType* pType = FindBoxType(nType);
    if (pType == nullptr || nAnswer == 0)
        return FALSE;
    for (int button : pType->buttons) {
        if (button == nAnswer)
            return TRUE;
    }
    return FALSE;
}

// Returns FALSE with q unanswered in interactive mode; otherwise TRUE with q.nAnswer final. In
// scripted mode check runs once on the responder's answer and may have effects, as AskFileName's
// does by filling the caller's buffer. The safe answer itself is not checked.
BOOL CPromptLayer::AnswerUnasked(CPromptQuestion& q, int nSafeAnswer,
                                 const std::function<CString(const CPromptQuestion&)>& check)
{
    Answerer a = TakeAnswerer();
    if (a.mode == modeInteractive)
        return FALSE;
    if (a.mode == modeScripted) {
        // Set beforehand, so a responder that leaves nAnswer alone gives the safe answer.
        q.nAnswer = nSafeAnswer;
        a.pResponder->Answer(q);
        CString why = check(q);
        if (why.IsEmpty())
            return TRUE;
        // Told before the reset below, so the responder still sees the answer that was refused.
        a.pResponder->Refused(q, why);
    }
    // Reached by unattended questions and refused scripts alike; clearing paths and reply keeps
    // parts of a refused answer from reaching the caller.
    q.nAnswer = nSafeAnswer;
    q.paths.clear();
    q.strReply.Empty();
    // A refused script is not logged here, as its responder has already been told.
    if (a.mode == modeUnattended)
        a.pSink->Log(q);
    return TRUE;
}

int CPromptLayer::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, HWND hOwner, UINT nIDHelp)
{
    CPromptQuestion q;
    q.kind = promptMessageBox;
    q.strText = lpszText;
    // Only a null caption selects the default; an empty one is kept as given.
    q.strCaption = lpszCaption != nullptr ? CString(lpszCaption) : GetDefaultCaption();
    q.nType = nType;
    q.nIDHelp = nIDHelp;
    // A box without an owner would leave the window that asked working beneath it (and a dialog
    // ended there could not close while the box stood): the thread's active window holds it, as
    // AfxMessageBox's does. A worker thread has none.
    q.hOwner = hOwner != nullptr ? hOwner : ::GetActiveWindow();
    auto check = [](const CPromptQuestion& answered) -> CString {
        if (IsButtonOf(answered.nType, answered.nAnswer))
            return CString();
        CString why;
        why.Format("%d is not a button of a box of type 0x%X", answered.nAnswer, answered.nType);
        return why;
    };
    if (AnswerUnasked(q, SafeAnswer(nType), check))
        return q.nAnswer;
    // The indirect call is used because its parameters include a help context id, which
    // MessageBoxA does not take.
    MSGBOXPARAMSA params = {};
    params.cbSize = sizeof(params);
    params.hwndOwner = q.hOwner;
    params.lpszText = q.strText;
    params.lpszCaption = q.strCaption;
    params.dwStyle = nType;
    params.dwContextHelpId = nIDHelp;
    return ::MessageBoxIndirectA(&params);
}

BOOL CPromptLayer::AskFileName(OPENFILENAMEA& ofn, PromptKind kind)
{
    CPromptQuestion q;
    q.kind = kind;
    COpenFileName::ToQuestion(ofn, q);
    // The answer is written while it is checked, so a script's answer that cannot be written is refused.
    auto check = [&ofn](const CPromptQuestion& answered) -> CString {
        if (answered.nAnswer == IDCANCEL)
            return CString();
        if (answered.nAnswer != IDOK)
            return "a file dialog ends with IDOK or IDCANCEL";
        if (answered.kind == promptSaveFile && answered.paths.size() > 1)
            return "a save-file dialog gives one file";
        return COpenFileName::WriteAnswer(answered.paths, ofn);
    };
    if (AnswerUnasked(q, IDCANCEL, check))
        return q.nAnswer == IDOK;
    // Interactive mode hands over the caller's own structure, so the system writes the chosen
    // files and flags straight into it.
    return kind == promptOpenFile ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
}

BOOL CPromptLayer::GetOpenFileName(OPENFILENAMEA& ofn)
{
    return AskFileName(ofn, promptOpenFile);
}

BOOL CPromptLayer::GetSaveFileName(OPENFILENAMEA& ofn)
{
    return AskFileName(ofn, promptSaveFile);
}

BOOL CPromptLayer::PrintDialog(PRINTDLGA& pd)
{
    CPromptQuestion q;
    q.kind = promptPrint;
    q.nType = pd.Flags;
    q.hOwner = pd.hwndOwner;
    auto check = [](const CPromptQuestion& answered) -> CString {
        return answered.nAnswer == IDCANCEL ? CString() : CString("only a person chooses a printer");
    };
    // The check accepts nothing but IDCANCEL, so once this returns TRUE the result is always a
    // cancel, and pd is left untouched.
    if (AnswerUnasked(q, IDCANCEL, check))
        return FALSE;
    return ::PrintDlgA(&pd);
}

BOOL CPromptLayer::BrowseForFolder(HWND hOwner, LPCSTR lpszTitle, UINT nFlags, CString& strFolder)
{
    CPromptQuestion q;
    q.kind = promptFolder;
    q.strText = lpszTitle;
    q.nType = nFlags;
    q.hOwner = hOwner;
    q.strInitial = strFolder;
    auto check = [](const CPromptQuestion& answered) -> CString {
        if (answered.nAnswer == IDCANCEL)
            return CString();
        // Requiring exactly one path is what allows paths[0] to be read below and after
        // AnswerUnasked.
        if (answered.nAnswer != IDOK || answered.paths.size() != 1)
            return "a folder dialog ends with IDOK and one folder, or IDCANCEL";
        // MAX_PATH, 260, counts the terminating NUL, so the longest folder accepted has 259
        // characters.
        if (answered.paths[0].GetLength() >= MAX_PATH)
            return "the folder is longer than a path may be";
        return CString();
    };
    if (AnswerUnasked(q, IDCANCEL, check)) {
        if (q.nAnswer != IDOK)
            return FALSE;
        strFolder = q.paths[0];
        return TRUE;
    }
    return ShowFolderBrowser(hOwner, lpszTitle, nFlags, strFolder);
}

int CPromptLayer::Ask(LPCSTR lpszId, LPCSTR lpszText, int nSafeAnswer, const std::function<int()>& showDialog,
                      CString* pReply)
{
    CPromptQuestion q;
    q.kind = promptDialog;
    q.strId = lpszId;
    q.strText = lpszText;
    // The check accepts any code, because only the caller knows what its dialog can return.
    if (AnswerUnasked(q, nSafeAnswer, [](const CPromptQuestion&) { return CString(); })) {
        // Unattended and refused questions give an empty reply. When the real dialog is shown,
        // this method does not write pReply.
        if (pReply != nullptr)
            *pReply = q.strReply;
        return q.nAnswer;
    }
    return showDialog();
}

// A Yes/No box answered No reads: Message box "Delete?" (caption "Tool", type 0x4): No. Chosen
// paths follow in quotes. strReply is left out, as it may hold a password.
CString CPromptLayer::Describe(const CPromptQuestion& q)
{
    CString line;
    switch (q.kind) {
    case promptMessageBox:
        // Format takes variable arguments, so each CString is cast to a plain pointer; the
        // temporaries last until the call ends.
        line.Format("Message box %s (caption %s, type 0x%X)", (LPCSTR)Quoted(q.strText), (LPCSTR)Quoted(q.strCaption),
                    q.nType);
        break;
    case promptOpenFile:
        line = "Open-file dialog " + Quoted(q.strText);
        break;
    case promptSaveFile:
        line = "Save-file dialog " + Quoted(q.strText);
        break;
    case promptFolder:
        line = "Folder dialog " + Quoted(q.strText);
        break;
    case promptDialog:
        line = "Dialog " + q.strId + " " + Quoted(q.strText);
        break;
    case promptPrint:
        line = "Print dialog";
        break;
    }
    // The program's own dialogs answer with codes of their own.
    CString answer;
    if (q.kind != promptDialog)
        answer = AnswerText(q.nAnswer);
    else
        answer.Format("%d", q.nAnswer);
    line += ": " + answer;
    for (const CString& path : q.paths)
        line += " " + Quoted(path);
    return line;
}

CString CPromptLayer::AnswerText(int nAnswer)
{
    LPCSTR name = AnswerName(nAnswer);
    CString answer;
    if (name != nullptr)
        answer = name;
    else
        answer.Format("%d", nAnswer);
    return answer;
}

int CPromptLayer::AfxMessageBoxHandler(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    // The null caption makes MessageBox use the default caption.
    return MessageBox(lpszText, nullptr, nType, ::GetActiveWindow(), nIDHelp);
}
