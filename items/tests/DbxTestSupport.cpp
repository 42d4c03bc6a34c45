/*
 * Reads .dbx files into plain Message values that a test can compare with a manifest, and runs a
 * read so that one that never returns becomes a test failure. ReadMessages goes from the header to
 * the index tree and from there to each record and its text, while ExpectedMessages builds the
 * same structure from hex lines. BoundedRead hands the read to a second thread and shares one
 * BoundedCall with it, whose result may be used only once that thread has ended.
 */
#include "items/tests/DbxTestSupport.h"

#include "items/Dbx5Exception.h"
#include "items/DbxFileHeader.h"
#include "items/DbxIndexTree.h"
#include "items/DbxItemInfo.h"
#include "items/DbxMessageText.h"
#include "mfc/Exception.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace DbxTest
{

namespace {

// Takes two digits per byte, so "610d0a" gives "a", CR and LF. An odd last digit is dropped, and
// empty input gives an empty string.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t n = 0; n + 1 < hex.size(); n += 2)
        bytes += (char)std::stoi(hex.substr(n, 2), nullptr, 16);
    return bytes;
}

struct BoundedCall
{
    const std::function<void()>* pRead;
    std::string result;
};

// No exception may leave a thread procedure, so each one ends here as text in the shared result.
DWORD WINAPI BoundedThread(LPVOID pParam)
{
    BoundedCall& call = *static_cast<BoundedCall*>(pParam);
    try {
        (*call.pRead)();
    } catch (const CDbx5Exception& e) {
        call.result = (LPCSTR)e.GetText();
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers, and whoever catches one has to delete it.
        e->Delete();
        call.result = "unexpected exception";
    } catch (...) {
        call.result = "unexpected exception";
    }
    return 0;
}

}  // namespace

std::vector<Message> ReadMessages(CFile& file)
{
    CDbxFileHeader header;
    header.Read(file);
    CDbxIndexTree tree(file, header.GetMessageRoot(), header.GetMessageCount());
    std::vector<Message> messages;
    for (DWORD i = 0; i < tree.GetCount(); ++i) {
        CDbxItemInfo record(file, tree.GetValue(i));
        Message message;
        for (int nField : {2, 8, 13, 26}) {
            DWORD nLength = 0;
            const BYTE* pBytes = record.GetString(nField, nLength);
            if (pBytes != nullptr)
                message.fields[nField] = std::string(reinterpret_cast<const char*>(pBytes), nLength);
        }
        CDbxMessageText text(file, record.GetValue(4));
        // Copied by length, so zero bytes inside the text survive. This copy must come before
        // RemoveCR, which changes the text in place.
        message.text.assign(text.GetText(), text.GetLength());
        EXPECT_EQ('\0', text.GetText()[text.GetLength()]);
        text.RemoveCR();
        message.textWithoutCR.assign(text.GetText(), text.GetLength());
        messages.push_back(message);
    }
    return messages;
}

std::vector<Message> ExpectedMessages(const std::string& manifestPath)
{
    std::vector<Message> messages;
    std::ifstream in(manifestPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        size_t nIndex;
        std::string kind, hex;
        fields >> nIndex >> kind >> hex;
        if (messages.size() <= nIndex)
            messages.resize(nIndex + 1);
        // The line "0 text 610d0a" gives message 0 the text "a\r\n" and, without CR, "a\n". A
        // field given as "-" gets no entry, yet its line still makes the message exist.
        Message& message = messages[nIndex];
        if (kind == "text") {
            message.text = FromHex(hex);
            for (char ch : message.text) {
                if (ch != '\r')
                    message.textWithoutCR += ch;
            }
        } else if (hex != "-") {
            message.fields[std::stoi(kind)] = FromHex(hex);
        }
    }
    return messages;
}

std::string DbxFixture(const std::string& name)
{
    return TestFixturePath("dbx\\" + name);
}

std::string BoundedRead(const std::function<void()>& read)
{
    BoundedCall call{&read, std::string()};
    HANDLE hThread = ::CreateThread(nullptr, 0, BoundedThread, &call, 0, nullptr);
    if (hThread == nullptr)
        return "no thread";
    if (::WaitForSingleObject(hThread, 20000) != WAIT_OBJECT_0) {
        // A reader that loops must fail the test, not hang it.
        ::TerminateThread(hThread, 1);
        ::CloseHandle(hThread);
        ADD_FAILURE() << "the read did not end";
        return "no end";
    }
    ::CloseHandle(hThread);
    return call.result;
}

}  // namespace DbxTest
