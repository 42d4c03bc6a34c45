// CVolumeChangeHandler: the engine's disk-change functor, which the archive engine calls on the
// thread of the job when it needs another volume of a backup: a new disk to write to (codes of 1
// and more, -1, -3, -4), a file of the archive's name already on the inserted disk (-2), a missing
// split volume file (-5) or a missing copy of a volume set (-6). It asks the user through the
// prompt layer (unattended runs take the safe answer: the operation is aborted) and, for a volume
// set burned onto discs volume by volume, burns the volume just finished first. (A one-file backup
// writes its parts as archives of their own and copies them to discs itself.) A member of the
// backup manager, installed into its archive by every start operation.
#pragma once

#include "zip/ZipSpanCallback.h"

class CBackupManger;

class CVolumeChangeHandler : public CZipSpanCallback
{
public:
    explicit CVolumeChangeHandler(CBackupManger& engine) : m_engine(engine) {}

    // TRUE to go on, FALSE to abort the archive operation (cause 104). Code -6 answered Abort
    // posts status 26 and throws cause 117 with the file's name.
    bool Callback(int iCode) override;

private:
    bool AskForMissingCopy();
    bool AskForNextVolume(const CString& strPrompt);
    // The volume of the set just finished onto the disc, and a new volume in the catalog; FALSE
    // when the burn failed.
    bool BurnFinishedVolume();

    CBackupManger& m_engine;
};
