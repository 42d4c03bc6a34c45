/*
 * Checks the text that belongs to a zip error cause, the cause chosen for a zlib result, and what
 * an exception carries. Some texts depend on errno and the system's last error, which belong to
 * the thread and outlive a call, so the tests that look texts up by cause set that state first.
 * The last two tests build or throw an exception and look at its cut message, cause and file name.
 */
#include "zip/ZipException.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <string>

namespace {

struct Description
{
    int iCause;
    // Cause 100 shows the effect: with true the answer stops at "Unknown error", with false and
    // errno 12 it goes on to "Not enough space".
    bool bNoLoop;
    int iErrno;
    const char* text;
};

std::string Describe(const Description& d)
{
    // Both error sources are set for every row, since a value left by the row before could change
    // the text of a generic cause.
    errno = d.iErrno;
    ::SetLastError(0);
    return (LPCSTR)CZipException::GetErrorDescription(d.iCause, d.bNoLoop);
}

TEST(ZipExceptionTest, DescriptionsOfCauses)
{
    // Cause 502 reads errno even with noLoop: 13 gives "Permission denied". The row with errno 502
    // hands it its own number, and the lookup must still end, at "Unknown error".
    const Description table[] = {
        {101, false, 0, "Damaged or not a zip file"},
        {102, false, 0, "Crc mismatched"},
        {103, false, 0, "No disk-spanning callback functor set"},
        {104, false, 0, "Disk change aborted"},
        {105, false, 0, "Action aborted"},
        {106, false, 0, "Action aborted safely"},
        {107, false, 0, "The device selected for the disk spanning archive is non removable"},
        {108, false, 0, "Limit of the maximum volumes reached (999)"},
        {109, false, 0, "The filename of the file being added to the archive is too long"},
        {110, false, 0, "Incorrect password set for the file being decrypted"},
        {111, false, 0, "During testing found the directory with the size greater than 0"},
        {112, false, 0, "Internal error"},
        {115, false, 0, "Cannot create the file for the specified platform"},
        {116, false, 0,
         "The central directory was not found in the archive (or you were trying to open not the last disk of "
         "a multi-disk archive)"},
        {500, false, 0, "Zlib Library error (end of stream)"},
        {503, false, 0, "Zlib library error (stream error)"},
        {504, false, 0, "Zlib library error (data error)"},
        {505, false, 0, "Not enough memory"},
        {506, false, 0, "Zlib library error (buffer error)"},
        {507, false, 0, "Zlib library error (version error)"},
        {2, false, 0, "No such file or directory"},
        {28, true, 0, "No space left on device"},
        {30, false, 0, "Read-only file system"},
        // Generic causes with noLoop, and the errno-based cause.
        {3, true, 0, "Unknown error"},
        {100, true, 0, "Unknown error"},
        {117, true, 0, "Unknown error"},
        {501, true, 0, "Unknown error"},
        {502, false, 2, "No such file or directory"},
        {502, true, 13, "Permission denied"},
        {502, true, 502, "Unknown error"},
        // Without noLoop and without a system error, a generic cause describes errno.
        {100, false, 12, "Not enough space"},
        {26, false, 0, "Unknown error"},
        {113, false, 17, "Error while removing a file (File exists)"},
        {114, false, 18, "Error while renaming a file (Cross-device link)"},
    };
    for (const Description& d : table) {
        SCOPED_TRACE(d.iCause);
        EXPECT_EQ(d.text, Describe(d));
    }
}

TEST(ZipExceptionTest, GenericCauseWithASystemErrorAsksTheSystem)
{
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    // The last error set above must still stand here, so no other system call may come between.
    CString text = CZipException::GetErrorDescription(501, false);
    // The text comes from the system; only its presence is ours to check.
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_NE("Unknown error", std::string((LPCSTR)text));
}

TEST(ZipExceptionTest, ZlibResultsMapToCauses)
{
    // Pairs of a zlib result and its cause: -3 gives 504. Both 0 and 7 end at the generic cause
    // 100.
    const int pairs[][2] = {{-6, 507}, {-5, 506}, {-4, 505}, {-3, 504}, {-2, 503},
                            {-1, 502}, {1, 500},  {2, 501},  {0, 100},  {7, 100}};
    for (const auto& p : pairs)
        EXPECT_EQ(p[1], CZipException::ZlibErrToZip(p[0])) << p[0];
}

TEST(ZipExceptionTest, MessageIsCutToTheBuffer)
{
    CZipException e(CZipException::badZipFile, "C:\\a.zip");
    char buffer[10];
    memset(buffer, 'x', sizeof(buffer));
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof(buffer)));
    // Ten bytes hold nine characters and the closing zero, so the text stops inside its second
    // word.
    EXPECT_STREQ("Damaged o", buffer);
    char one[1] = {'x'};
    EXPECT_TRUE(e.GetErrorMessage(one, 1));
    EXPECT_EQ('\0', one[0]);
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));
    EXPECT_FALSE(e.GetErrorMessage(buffer, 0));
    char whole[100];
    EXPECT_TRUE(e.GetErrorMessage(whole, sizeof(whole)));
    EXPECT_STREQ("Damaged or not a zip file", whole);
}

TEST(ZipExceptionTest, ThrownAsAPointerWithCauseAndFile)
{
    try {
        CZipException::ThrowError(CZipException::badPassword, "C:\\backup.zbm");
        FAIL();
    } catch (CException* pe) {
        ASSERT_TRUE(pe->IsKindOf(RUNTIME_CLASS(CZipException)));
        CZipException* e = static_cast<CZipException*>(pe);
        EXPECT_EQ(110, e->m_iCause);
        EXPECT_EQ("C:\\backup.zbm", std::string((LPCSTR)e->m_szFileName));
        // The exception was caught as a pointer, so the catcher has to delete it, after the last
        // use of e.
        e->Delete();
    }
}

}  // namespace
