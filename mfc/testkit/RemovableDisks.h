// RemovableDisks: disks for the test environment's removable drive R:, each a folder of its own
// (named by a label file at its root, ".windows-label"), put into the drive and taken out as a person changes disks. Every disk
// in the drive reports the drive's one volume serial, and the file numbers of two disks may meet,
// as they do on real drives. A disk out of the drive is out of reach of what the programs named
// on it while it was in (the system deleting a file when its handle closes, say): each time it
// is put in, its folder takes a name of that insertion, and gets its own back when it comes out.
// The drive gets its own folder back when the object goes.
// The test's thread only; the drive is the whole environment's, so tests that use it run alone.
#pragma once

#include "mfc/Afx.h"

#include <functional>
#include <string>

class RemovableDisks
{
public:
    // The disks' folders go below the folder (a Windows path of the test's).
    explicit RemovableDisks(const std::string& folder);
    ~RemovableDisks();
    RemovableDisks(const RemovableDisks&) = delete;
    RemovableDisks& operator=(const RemovableDisks&) = delete;

    // Puts the disk (made blank when new) into the drive; false when the drive does not show it
    // in time.
    bool Insert(const std::string& disk);
    // Takes the disk out: the drive shows none.
    bool Eject();
    // The disk's folder where it lies now, to read it from outside the drive.
    std::string FolderOf(const std::string& disk) const;
    // The drive's own folder, as the test reaches it whatever disk is in the drive (a folder of
    // the build tree, drive Y:); empty when it lies elsewhere. The environment may mount a small
    // file system there, for disks that fill up.
    std::string OwnFolder() const;

private:
    // Points the drive at the host folder and waits until it shows so.
    bool Point(const std::string& unixFolder, const std::function<bool()>& shows);
    // The disk in the drive back under its own name; true when none is in.
    bool TakeOut();
    // Moves a folder by the host's own command, as a disk moves: whatever the programs hold
    // open inside it goes along.
    static bool Move(const std::string& from, const std::string& to);

    std::string m_folder;
    std::string m_link;        // the drive's link in the Wine prefix
    std::string m_ownFolder;   // the folder the drive had
    std::string m_inDrive;     // the disk in the drive; empty when none is
    int m_nInsertions = 0;
};
