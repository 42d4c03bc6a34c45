// CStartArgument: the backup file the program was started with. Every running instance keeps the
// argument in one shared buffer, as the program always has; each new instance clears that buffer,
// so an instance copies its argument into its own state at start-up and reads it only from there
// (a scheduled job started later must not take away the backup an open instance restores from).
#pragma once

#include "mfc/String.h"

class CStartArgument
{
public:
    // The shared buffer's size, its NUL included.
    static const int kSharedSize = 264;

    enum Kind
    {
        kindNone,       // no argument
        kindPath,       // an existing file or folder, or a folder's main.zbm: the backup to open
        kindSwitches,   // anything else: the command line holds switches
    };

    // Clears the shared buffer, then copies the arguments (the text after the program path) into
    // it, cut to what it holds, and whole into this instance.
    void Take(LPCSTR pszArguments);
    // Without its quotes, an argument that names an existing file or folder is kept as the path
    // (and written back to the shared buffer); so is a whole path to a folder's main.zbm that is
    // not there, the shell's way to open a backup kept as a folder, which the window that opens
    // it may put back under its name (a run killed while it renamed its folders). Any other is
    // dropped and read as switches. A text cut to fit the shared buffer is never taken for a
    // path: the name is checked whole.
    Kind Resolve();

    // The backup this instance was started with; empty when none.
    const CString& GetPath() const { return m_strPath; }

    // What the shared buffer holds now (written by whichever instance started last).
    static CString ReadShared();

private:
    static void WriteShared(LPCSTR pszText);

    CString m_strArgument;
    CString m_strPath;
};

// The start argument of this process.
CStartArgument& GetStartArgument();
