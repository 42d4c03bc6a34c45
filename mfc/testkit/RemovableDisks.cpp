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
}

std::string RemovableDisks::FolderOf(const std::string& disk) const
{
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
    const std::string folder = FolderOf(disk);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    if (ReadWholeFile(folder + "\\" + kLabelFile) != disk + "\n" && !WriteWholeFile(folder + "\\" + kLabelFile, disk + "\n"))
        return false;
    return Point(CPeerServer::UnixPath(folder), [&disk] { return LabelOfDrive() == disk; });
}

bool RemovableDisks::Eject()
{
    return Point(CPeerServer::UnixPath(m_folder) + "/no disk",
                 [] { return ::GetFileAttributesA("R:\\") == INVALID_FILE_ATTRIBUTES; });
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
