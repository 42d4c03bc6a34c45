// The engine's files that hold objects, written by the engine itself and then damaged as a
// crafted or broken file would be: the job file's folder records, a folder list file, an item's
// list of records, a list of programs, the catalog index and a file of program definitions. Each damaged copy is
// refused and the reader keeps what it held, with nothing read left over and nothing freed twice;
// seeded runs of mutated copies end without a fault.
#include "engine/AddInfo.h"
#include "engine/BackupItem.h"
#include "engine/CDObject.h"
#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/DataApp_Files.h"
#include "engine/DataApp_Links.h"
#include "engine/DataApp_Registry.h"
#include "engine/DataApplicationList.h"
#include "engine/DataApplicationObject.h"
#include "engine/FolderListFile.h"
#include "engine/ProjectData.h"
#include "engine/WildCardFolder.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/OwnedMapValues.h"
#include "mfc/Exception.h"
#include "mfc/testkit/ReaderChecks.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace EngineTest;

namespace {

// Items that read and write lists the way the items of the program do.
class ListItem : public CBackupItem
{
public:
    // As the programs item writes its chosen programs: an object array that owns nothing.
    BOOL SavePrograms(LPCSTR pszFileName, const COwnedObArray& programs)
    {
        return SaveListWith(pszFileName, FALSE, [&programs](CArchive& ar) {
            CObArray chosen;
            // Append copies pointers only, so both arrays name the same programs during the call.
            // An owning array here would delete them on leaving, and the caller's array would
            // delete them again.
            chosen.Append(programs);
            chosen.Serialize(ar);
        });
    }
    static BOOL LoadPrograms(LPCSTR pszPath, COwnedObArray& programs)
    {
        return LoadRecords(pszPath, programs, RUNTIME_CLASS(CDataApplicationObject), "open failed", "read failed");
    }
};

// Builds a program whose lists differ in length with n: n % 3 + 1 registry keys and as many files,
// and one link. The caller owns the result.
CDataApplicationObject* MakeProgram(int n)
{
    // Held here until release, so an exception on the way frees the half-built program.
    std::unique_ptr<CDataApplicationObject> pProgram(new CDataApplicationObject);
    CString strName;
    strName.Format("Program %d", n);
    pProgram->m_strName = strName;
    pProgram->m_strMainFileName = "main.exe";
    for (int i = 0; i <= n % 3; ++i) {
        CDataApp_Registry* pKey = new CDataApp_Registry;
        // Added before it is filled, so the program already holds it should the formatting throw.
        pProgram->m_registryKeys.Add(pKey);
        pKey->m_strKey.Format("HKEY_CURRENT_USER\\Software\\P%d\\K%d", n, i);
        CDataApp_Files* pFile = new CDataApp_Files;
        pProgram->m_files.Add(pFile);
        pFile->m_strFrom.Format("$$P_APPPATH$$\\file%d.ini", i);
    }
    CDataApp_Links* pLink = new CDataApp_Links;
    pProgram->m_links.Add(pLink);
    pLink->m_strTarget = "$$P_APPPATHEXE$$";
    return pProgram.release();
}

// Gives each program as name:keys/files/links, for example "Program 2:3/3/1;", so that two states
// can be compared as text. An empty array gives an empty text.
std::string DescribePrograms(const COwnedObArray& programs)
{
    std::string text;
    for (INT_PTR i = 0; i < programs.GetSize(); ++i) {
        const auto* pProgram = static_cast<const CDataApplicationObject*>(programs[i]);
        text += std::string(pProgram->m_strName) + ":" + std::to_string(pProgram->m_registryKeys.GetSize()) + "/" +
                std::to_string(pProgram->m_files.GetSize()) + "/" + std::to_string(pProgram->m_links.GetSize()) + ";";
    }
    return text;
}

// Keeps intact files and damaged copies apart: a test saves into one folder or takes the bytes
// from elsewhere, and the reader under test sees only the other.
class DamagedStoredFiles : public DataFolderTest
{
protected:
    // Loads the bytes as the named file of the input folder through `read`, which may throw.
    std::function<bool(const std::string&)> Loader(const char* pszName, const std::function<BOOL(const std::string&)>& read)
    {
        // The function is captured by value because the one passed in may be a temporary that is
        // gone before the loader runs. The name is captured as a pointer, so it must outlive the
        // loader, as a string literal does.
        return [this, pszName, read](const std::string& bytes) {
            if (!m_in.WriteBytes(pszName, bytes))
                return false;
            // A reader may refuse by returning FALSE or by throwing, and both become false here.
            // An exception of another kind than CException passes through.
            try {
                return read(m_in.PathOf(pszName)) != FALSE;
            } catch (CException* e) {
                // MFC exceptions are caught by pointer and have to be deleted by the catcher, or
                // each refused copy would leak one.
                e->Delete();
                return false;
            }
        };
    }

    // Runs both kinds of damage over one reader. The seed is fixed for each test, so a failing
    // mutation comes up again on the next run.
    void Check(const StoredStream& stream, const StreamReader& reader, unsigned nSeed)
    {
        // With fewer records there would be little to damage, and the checks below could pass
        // without showing much.
        ASSERT_GE(stream.Records().size(), 3u);
        ExpectDamagedCopiesRefused(stream, reader);
        ExpectMutationsRefusedOrLoaded(stream, reader, nSeed, 2000);
    }

    // Messages (an unknown version of the job file) are counted, not kept.
    UnattendedPrompts m_prompts{UnattendedPrompts::countOnly};
    TempFolder m_out;
    TempFolder m_in;
};

}  // namespace

TEST_F(DamagedStoredFiles, JobFileWithItsFolderRecords)
{
    CProjectData saved;
    saved.m_strName = "Weekly";
    for (const char* pszFolder : {"C:\\Data\\Letters", "C:\\Data\\Photos", "D:\\Music", "E:\\Work"}) {
        CWildCardFolder* pFolder = new CWildCardFolder;
        pFolder->m_strPath = pszFolder;
        pFolder->m_strFilter = "*.doc;*.jpg";
        saved.m_mapWildCardFolders.SetAt(pszFolder, pFolder);
    }
    // The first function writes the file and the second fetches the finished bytes, so the path
    // they use must be the same.
    StoredStream stream = StoreAndRecord([&]() { ASSERT_TRUE(saved.Save(m_out.Path().c_str())); },
                                         [&]() { return m_out.ReadBytes("ProjectData.xdat"); });
    // Let go of whole at the end of the run.
    auto pJob = std::make_unique<CProjectData>();
    StreamReader reader;
    // Load takes the folder and finds the file itself, so the name given to Loader must be the one
    // Save used. One job takes all the copies, so anything left from a refused one shows in its
    // state.
    reader.load = Loader("ProjectData.xdat", [&pJob, this](const std::string&) { return pJob->Load(m_in.Path().c_str()); });
    // The text starts with the job name and goes on with each folder and its filter, as in
    // "Weekly:D:\Music=*.doc;*.jpg;".
    reader.state = [&pJob]() {
        std::string text = std::string(pJob->m_strName) + ":";
        POSITION pos = pJob->m_mapWildCardFolders.GetStartPosition();
        while (pos != nullptr) {
            CString strKey;
            CObject* pValue = nullptr;
            pJob->m_mapWildCardFolders.GetNextAssoc(pos, strKey, pValue);
            text += std::string(strKey) + "=" + std::string(static_cast<CWildCardFolder*>(pValue)->m_strFilter) + ";";
        }
        return text;
    };
    // The job is gone after this, and neither load nor state checks for that, so neither may be
    // called afterwards.
    reader.clear = [&pJob]() { pJob.reset(); };
    Check(stream, reader, 4142);
}

TEST_F(DamagedStoredFiles, FolderListFile)
{
    CMapStringToOb saved;
    for (const char* pszFolder : {"C:\\Data\\Letters", "C:\\Data\\Photos", "D:\\Music", "E:\\Work", "<All folders>"}) {
        CWildCardFolder* pFolder = new CWildCardFolder;
        pFolder->m_strPath = pszFolder;
        pFolder->m_strFilter = "*.doc;*.jpg";
        pFolder->m_strFilter2 = "~*.tmp";
        saved.SetAt(pszFolder, pFolder);
    }
    std::string path = m_out.PathOf("folders.zex");
    StoredStream stream = StoreAndRecord([&]() { ASSERT_TRUE(CFolderListFile::Save(path.c_str(), saved)); },
                                         [&]() { return ReadWholeFile(path); });
    // The map holds bare pointers and does not delete them, so the records are freed here, once
    // the file has been stored.
    DeleteMapValues(saved);
    // Made by the first load, let go of whole at the end of the run.
    std::unique_ptr<CFolderListFile> pLoaded;
    StreamReader reader;
    reader.load = Loader("folders.zex", [&pLoaded](const std::string& pathIn) {
        // Making the list on demand also lets a load follow clear, which leaves the pointer null.
        if (pLoaded == nullptr)
            pLoaded = std::make_unique<CFolderListFile>();
        // Load answers with a status, and any value but loaded counts as a refusal.
        return pLoaded->Load(pathIn.c_str()) == CFolderListFile::loaded;
    });
    reader.state = [&pLoaded]() {
        std::string text;
        // The null test comes first because the state may be asked for before any load; it is then
        // empty.
        for (int i = 0; pLoaded != nullptr && i < pLoaded->GetCount(); ++i)
            text += std::string(pLoaded->GetFolder(i)) + "=" + std::string(pLoaded->GetRecord(i).m_strFilter) + "/" +
                    std::string(pLoaded->GetRecord(i).m_strFilter2) + ";";
        return text;
    };
    reader.clear = [&pLoaded]() { pLoaded.reset(); };
    Check(stream, reader, 4188);
}

TEST_F(DamagedStoredFiles, ItemListOfRecords)
{
    // SaveList is given a bare file name and writes into the temporary folder of the host, so the
    // host must exist before the store.
    TestHost host;
    CBackupItem saved;
    for (int i = 0; i < 5; ++i) {
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath.Format("C:\\Data\\file%d.txt", i);
        pRecord->m_nSize = (DWORD)(100 * i);
        saved.m_backupList.Add(pRecord);
    }
    StoredStream stream = StoreAndRecord([&]() { ASSERT_TRUE(saved.SaveList("Desktop.zdat", FALSE)); },
                                         [&]() { return ReadWholeFile(std::string(host.m_strTempDir) + "\\Desktop.zdat"); });
    CBackupItem loaded;
    StreamReader reader;
    // Unlike SaveList, LoadList gets the full path, here that of the damaged copy.
    reader.load = Loader("Desktop.zdat", [&loaded](const std::string& path) { return loaded.LoadList(path.c_str()); });
    reader.state = [&loaded]() {
        std::string text;
        for (INT_PTR i = 0; i < loaded.m_backupList.GetSize(); ++i)
            text += std::string(static_cast<CAddInfo*>(loaded.m_backupList[i])->m_strPath) + ";";
        return text;
    };
    // The item itself lives on; only its records are dropped.
    reader.clear = [&loaded]() { loaded.ClearData(); };
    Check(stream, reader, 4170);
}

TEST_F(DamagedStoredFiles, ListOfPrograms)
{
    TestHost host;
    COwnedObArray programs;
    // Four programs cover each list length and one repeat: keys and files number 1, 2, 3 and 1.
    for (int i = 0; i < 4; ++i)
        programs.Add(MakeProgram(i));
    ListItem item;
    StoredStream stream = StoreAndRecord([&]() { ASSERT_TRUE(item.SavePrograms("AppObj.xdat", programs)); },
                                         [&]() { return ReadWholeFile(std::string(host.m_strTempDir) + "\\AppObj.xdat"); });
    COwnedObArray loaded;
    StreamReader reader;
    // The records go into an array outside any item, so the same array can be checked after each
    // load.
    reader.load = Loader("AppObj.xdat", [&loaded](const std::string& path) { return ListItem::LoadPrograms(path.c_str(), loaded); });
    reader.state = [&loaded]() { return DescribePrograms(loaded); };
    reader.clear = [&loaded]() { loaded.RemoveAll(); };
    Check(stream, reader, 4175);
}

TEST_F(DamagedStoredFiles, CatalogIndex)
{
    TestHost host;
    CCDTOCItemManager saved;
    for (int i = 0; i < 6; ++i) {
        // New volumes start at i = 0 and i = 3, so each holds three files and the index has more
        // than one volume to damage.
        if (i % 3 == 0)
            saved.NewVolume();
        CString strName;
        strName.Format("file%d.txt", i);
        ASSERT_TRUE(saved.AddEntry("C:\\Src\\" + strName, strName, (DWORD)i, -1, ""));
    }
    std::string path = m_out.PathOf("index.zdx");
    StoredStream stream = StoreAndRecord(
        [&]() {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            // The archive is declared after the file and so is destroyed before it, which it needs
            // because it writes through the file.
            CArchive ar(&file, CArchive::store, 4096);
            saved.Serialize(ar);
            // Close flushes what is still buffered, so the file is complete when it is read back.
            ar.Close();
        },
        [&]() { return ReadWholeFile(path); });
    CCDTOCItemManager loaded;
    StreamReader reader;
    reader.load = Loader("index.zdx", [&loaded, this](const std::string&) { return loaded.LoadIndex(m_in.Path().c_str()); });
    // An intact load gives "2:" and then the six stored names; after a refusal the text must be
    // what it was before.
    reader.state = [&loaded]() {
        std::string text = std::to_string(loaded.GetVolumeCount()) + ":";
        CCDObject entry;
        // GetEntry copies into the one entry object, and the loop stops at the first number it
        // refuses.
        for (int i = 0; i < loaded.GetCount() && loaded.GetEntry(i, entry); ++i)
            text += std::string(entry.m_strStoredName) + ";";
        return text;
    };
    reader.clear = [&loaded]() { loaded.Reset(); };
    Check(stream, reader, 4107);
}

TEST_F(DamagedStoredFiles, ProgramDefinitionsFile)
{
    CDataApplicationList saved;
    for (int i = 0; i < 3; ++i)
        saved.m_definitions.Add(MakeProgram(i));
    // StoreBytes removes its temporary file before it returns, so the bytes are kept here for the
    // second function to hand over.
    std::string bytes;
    StoredStream stream = StoreAndRecord([&]() { bytes = StoreBytes([&](CArchive& ar) { saved.Serialize(ar); }); },
                                         [&]() { return bytes; });
    auto pLoaded = std::make_unique<CDataApplicationList>();
    StreamReader reader;
    reader.load = Loader("programs.zpc", [&pLoaded](const std::string& path) { return pLoaded->LoadZpcFile(path.c_str()); });
    // The definitions are described in the same form as in the test of the program list, since
    // both hold programs from MakeProgram.
    reader.state = [&pLoaded]() { return DescribePrograms(pLoaded->m_definitions); };
    // The list keeps the version text of the last file too.
    reader.clear = [&pLoaded]() { pLoaded.reset(); };
    Check(stream, reader, 4173);
}
