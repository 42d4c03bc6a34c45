// CStandInEvent: something a stand-in disc writer reports while it writes or erases, before the
// control turns it into its own event (a DISPID with arguments). Numbers of bytes are given in
// 2048-byte blocks, which keep even a full DVD within the controls' 32-bit arguments.
#pragma once

#include "mfc/String.h"

struct CStandInEvent
{
    enum Kind
    {
        phase1,
        phase2,
        cacheTotal,      // n1: blocks to cache
        cacheProgress,   // n1: blocks cached, n2: of so many
        started,         // n1: blocks to write
        creatingFolders,
        file,            // strText: the name on the disc, n1: its number from 1, n2: its blocks
        progress,        // n1: blocks written, n2: of so many
        closing,
        finished,
        aborted,
        writeError,      // n1: code, n2: sense code, strText, strText2: the device's words
        fileError,       // n1: code, strText: the source file
        eraseProgress,   // n1: percent
        eraseDone,
    };

    Kind kind;
    long n1;
    long n2;
    CString strText;
    CString strText2;
};
