#include "mfc/testkit/RemovableDisks.h"

#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/TestFiles.h"

namespace {

// The file at each disk's root that names it.
const char kLabelFile[] = ".windows-label";

// The name of the disk the drive shows; empty when it shows none, or its own folder.
std::string LabelOfDrive()
{
    std::string label = ReadWholeFile(std::string("R:\\") + kLabelFile);
    while (!label.empty() && (label.back() == '\n' || label.back() == '\r'))
        label.pop_back();
    return label;
}

}  // namespace

RemovableDisks::RemovableDisks(const std::string& folder) : m_folder(folder)
{
    // The prefix's devices lie beside its drive C:; the environment keeps R:'s folder beside the
    // prefix.
    std::string drives = CPeerServer::UnixPath("C:\\");
    while (!drives.empty() && drives.back() == '/')
        drives.pop_back();
    drives = drives.substr(0, drives.rfind('/'));
    m_link = drives + "/r:";
    const std::string prefix = drives.substr(0, drives.rfind('/'));
    m_ownFolder = prefix.substr(0, prefix.rfind('/')) + "/media_r";
}

RemovableDisks::~RemovableDisks()
{
    // The drive's own folder has no label.
    Point(m_ownFolder, [] { return ::GetFileAttributesA("R:\\") != INVALID_FILE_ATTRIBUTES && LabelOfDrive().empty(); });
    TakeOut();
}

std::string RemovableDisks::FolderOf(const std::string& disk) const
{
    if (disk == m_inDrive)
        return m_folder + "\\" + disk + ".in" + std::to_string(m_nInsertions);
    return m_folder + "\\" + disk;
}

std::string RemovableDisks::OwnFolder() const
{
    // The environment's folder, which holds the drive's folder beside the prefix, lies in the
    // build tree's root.
    const size_t nFolder = m_ownFolder.rfind('/');
    const size_t nEnvironment = nFolder == std::string::npos || nFolder == 0 ? std::string::npos : m_ownFolder.rfind('/', nFolder - 1);
    if (nEnvironment == std::string::npos)
        return std::string();
    std::string folder = "Y:" + m_ownFolder.substr(nEnvironment);
    for (char& c : folder) {
        if (c == '/')
            c = '\\';
    }
    return ::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : folder;
}

bool RemovableDisks::Insert(const std::string& disk)
{
    // A disk in the drive already stays there as it is.
    if (disk == m_inDrive && LabelOfDrive() == disk)
        return true;
    if (!TakeOut())
        return false;
    const std::string out = FolderOf(disk);
    ::CreateDirectoryA(out.c_str(), nullptr);
    if (ReadWholeFile(out + "\\" + kLabelFile) != disk + "\n" && !WriteWholeFile(out + "\\" + kLabelFile, disk + "\n"))
        return false;
    ++m_nInsertions;
    m_inDrive = disk;
    if (!Move(out, FolderOf(disk))) {
        m_inDrive.clear();
        return false;
    }
    return Point(CPeerServer::UnixPath(FolderOf(disk)), [&disk] { return LabelOfDrive() == disk; });
}

bool RemovableDisks::Eject()
{
    // The disk's folder back under its own name leaves the drive pointing at nothing.
    auto shows = [] { return ::GetFileAttributesA("R:\\") == INVALID_FILE_ATTRIBUTES; };
    if (!m_inDrive.empty())
        return TakeOut() && ProgramRun::WaitUntil(shows);
    return Point(CPeerServer::UnixPath(m_folder) + "/no disk", shows);
}

bool RemovableDisks::TakeOut()
{
    if (m_inDrive.empty())
        return true;
    const std::string in = FolderOf(m_inDrive);
    const std::string disk = m_inDrive;
    m_inDrive.clear();
    return Move(in, FolderOf(disk));
}

bool RemovableDisks::Move(const std::string& from, const std::string& to)
{
    std::string commandLine = "mv \"" + CPeerServer::UnixPath(from) + "\" \"" + CPeerServer::UnixPath(to) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA("\\\\?\\unix\\bin\\mv", &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process))
        return false;
    // As for the drive's link: the folder itself shows when the move is done.
    return ProgramRun::WaitUntil([&] {
        return ::GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
               ::GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES;
    });
}

bool RemovableDisks::Point(const std::string& unixFolder, const std::function<bool()>& shows)
{
    if (unixFolder.empty() || m_link.empty())
        return false;
    // A host program gets no process of its own here: the drive itself shows when it is done.
    std::string commandLine = "ln -sfn \"" + unixFolder + "\" \"" + m_link + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    return ::CreateProcessA("\\\\?\\unix\\bin\\ln", &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &process) &&
           ProgramRun::WaitUntil(shows);
}
