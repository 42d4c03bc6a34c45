// RemovableDisks: disks for the test environment's removable drive R:, each a folder of its own
// (named by a label file at its root, ".windows-label"), put into the drive and taken out as a person changes disks. Every disk
// in the drive reports the drive's one volume serial, and the file numbers of two disks may meet,
// as they do on real drives. The drive gets its own folder back when the object goes.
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
    // The disk's folder, to read it from outside the drive.
    std::string FolderOf(const std::string& disk) const;
    // The drive's own folder, as the test reaches it whatever disk is in the drive (a folder of
    // the build tree, drive Y:); empty when it lies elsewhere. The environment may mount a small
    // file system there, for disks that fill up.
    std::string OwnFolder() const;

private:
    // Points the drive at the host folder and waits until it shows so.
    bool Point(const std::string& unixFolder, const std::function<bool()>& shows);

    std::string m_folder;
    std::string m_link;        // the drive's link in the Wine prefix
    std::string m_ownFolder;   // the folder the drive had
};
