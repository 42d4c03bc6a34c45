// CZipActionCallback: the progress functor of one kind of archive action. The engine calls Init,
// SetTotal once, RequestCallback after every chunk (false asks it to stop) and End once.
#pragma once

#include "mfc/String.h"

class CZipActionCallback
{
public:
    // Action kinds, one bit each; the archive keeps one functor per kind.
    enum CallbackType {
        cbNothing = 0x0000,
        cbAdd = 0x0001,           // adding a file
        cbAddTmp = 0x0002,        // copying a compressed entry from the temporary archive
        cbAddStore = 0x0004,      // storing a file again after compression did not pay
        cbExtract = 0x0008,
        cbDeleteCnt = 0x0010,     // counting the entries before deleting
        cbDelete = 0x0020,
        cbTest = 0x0040,
        cbSave = 0x0080,          // writing the central directory
        cbReserved1 = 0x0100,     // no operation of the engine reports these two
        cbReserved2 = 0x0200,
        cbReplace = 0x0400,       // moving data to make room for a replaced entry
        cbAll = 0x07FF,
    };

    CZipActionCallback() = default;
    virtual ~CZipActionCallback() = default;

    // The reaction to a step; false asks the engine to stop.
    virtual bool Callback(int iProgress) = 0;

    virtual void Init(LPCSTR lpszFileInZip = nullptr, LPCSTR lpszExternalFile = nullptr)
    {
        m_szFileInZip = lpszFileInZip;
        m_szExternalFile = lpszExternalFile;
        m_uTotalToDo = 0;
        m_uTotalSoFar = 0;
    }
    virtual void SetTotal(ULONGLONG uTotalToDo) { m_uTotalToDo = uTotalToDo; }
    virtual void End() {}
    virtual bool RequestCallback(int iProgress)
    {
        m_uTotalSoFar += (ULONGLONG)(LONGLONG)iProgress;
        return Callback(iProgress);
    }

    CString m_szExternalFile;
    int m_iType = cbNothing;
    ULONGLONG m_uTotalToDo = 0;
    ULONGLONG m_uTotalSoFar = 0;
    CString m_szFileInZip;
};

// Ends the operation's callback, when one is set.
inline void EndCallback(CZipActionCallback* pCallback)
{
    if (pCallback != nullptr)
        pCallback->End();
}

// The name ending of the files the Blowfish mode enciphers.
constexpr char kBlowfishSuffix[] = ".bf0";
