// Vaultra.exe in its own process, run as a schedule runs it (-e -job), killed at the steps where it
// has just made a file or a folder of its own (a part, an update's copy of the backup, the folder
// a volume set is written into) or has written into it; then the person's own file or folder takes
// that name in place of the leftover, keeping its file number (file systems give a freed number to
// the next file made, and a file saved over another keeps that file's). The next run removes what
// it finds of its own, and leaves the person's file or folder byte for byte: what shows a thing as
// the run's is the mark or the bytes the run put there, never its number.
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

namespace ProgramOwnNamesTests
{

class ProgramMarksTest : public OwnNamesJobTest
{
protected:
    // The person saves their own bytes over the file under the name: it keeps its number.
    static void SaveOver(const std::string& path, const std::string& bytes)
    {
        const FileIdentity before = EngineTest::IdentityOf(path);
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        ASSERT_TRUE(before == EngineTest::IdentityOf(path)) << "the file system gave the file a number of its own";
    }
};

// A backup in parts: a run killed while it writes, over whose part the person saves a file of
// their own, then a run killed just after it made its first part. The next run leaves the person's
// file as it is, and no part of the killed runs'.
TEST_F(ProgramMarksTest, APartOfAKilledRunGoesAndThePersonsFileSavedOverItStays)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Parts"), 1000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    const Files users = {{"Docs.000.new", "the person's own Docs.000.new"}};
    WriteSources(2, nBig);
    ASSERT_NO_FATAL_FAILURE(KillAt("archive-chunk#30"));
    ASSERT_NO_FATAL_FAILURE(SaveOver(InDestination("Docs.000.new"), users.at("Docs.000.new")));
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(2, nBig, users);

    WriteSources(3, nBig);
    ASSERT_NO_FATAL_FAILURE(KillAt("part-made#1"));
    ASSERT_TRUE(Exists(InDestination("Docs.000.new1"))) << "the run made no part";
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(3, nBig, users);
}

// An update of a one-file backup killed once it copied the backup: over the copy the person saves
// a file of their own, which the next run leaves as it is, updating the backup beside it. Then an
// update killed once it made its copy: that copy goes with the next run.
TEST_F(ProgramMarksTest, AnUpdatesCopyGoesAndThePersonsFileSavedOverItStays)
{
    const size_t nBig = 1500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Update"), 100000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    GetCurrentJob().m_nBackupType = 1;
    ASSERT_TRUE(SaveCurrentJob());
    const Files users = {{"Docs.zbm.new", "the person's own Docs.zbm.new"}};
    WriteSources(2, nBig);
    ASSERT_NO_FATAL_FAILURE(KillAt("update-copy#1"));
    ASSERT_NO_FATAL_FAILURE(SaveOver(InDestination("Docs.zbm.new"), users.at("Docs.zbm.new")));
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(2, nBig, users);

    WriteSources(3, nBig);
    ASSERT_NO_FATAL_FAILURE(KillAt("copy-made#1"));
    ASSERT_TRUE(Exists(InDestination("Docs.zbm.new1"))) << "the update made no copy";
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(3, nBig, users);
}

// A volume set: a full run killed once its copies were in its folder beside the set, which the
// person empties and keeps files of their own in; the next run leaves them as they are. Then a
// full run killed once it made its folder: that folder goes with the next run.
TEST_F(ProgramMarksTest, ASetRunsFolderGoesAndThePersonsFolderInItsPlaceStays)
{
    const size_t nBig = 30000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Set"), 0);
    ASSERT_EQ(0u, RunJob()) << Report();
    const std::string persons = SetFolder() + ".zbnew";
    WriteSources(2, nBig);
    ASSERT_NO_FATAL_FAILURE(KillAt("set-swap#1"));
    const FileIdentity folder = EngineTest::IdentityOf(persons);
    for (const std::string& file : FilesBelow(persons))
        ASSERT_TRUE(::DeleteFileA((persons + "\\" + file).c_str())) << file;
    ASSERT_TRUE(WriteWholeFile(persons + "\\plan.txt", "the person's plan"));
    ASSERT_TRUE(folder == EngineTest::IdentityOf(persons));
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_EQ((Files{{"plan.txt", "the person's plan"}}), EngineTest::ReadFolderFiles(persons));
    EXPECT_TRUE(ReadWholeFile(SetFolder() + "\\" + StoredName("big.bin")) == BigOf(2, nBig));

    WriteSources(3, nBig);
    ASSERT_NO_FATAL_FAILURE(KillAt("staging-made#1"));
    ASSERT_TRUE(Exists(persons + "1")) << "the run made no folder";
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_FALSE(Exists(persons + "1"));
    EXPECT_TRUE(ReadWholeFile(SetFolder() + "\\" + StoredName("big.bin")) == BigOf(3, nBig));
}

}  // namespace ProgramOwnNamesTests
