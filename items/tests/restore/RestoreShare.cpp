/*
 * Carries registry trees and named texts between the two halves of the tests as line-based text
 * files. SaveTrees flattens the nested maps into tagged lines, and LoadTrees rebuilds them by
 * remembering the last tree and key it met, so the order of the lines carries the nesting. Key
 * names, value names and value data travel as hex, which keeps tabs, line breaks and zero bytes in
 * them from splitting a line. A change to what a saver writes needs the same change in its loader.
 */
#include "items/tests/restore/RestoreShare.h"

#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdlib.h>

using namespace ItemsTest;

namespace RestoreTest
{

namespace {

std::string ToHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // Unsigned, so that a byte such as 0xE9 indexes the digits with 14 and 9, giving "e9", and not
    // with a negative number.
    for (unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

std::string FromHex(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += (char)strtol(text.substr(i, 2).c_str(), nullptr, 16);
    return bytes;
}

// Dumps the characters' memory as it lies, so writer and reader must agree on the size and byte
// order of wchar_t.
std::string WideHex(const std::wstring& strText)
{
    return ToHex(std::string(reinterpret_cast<const char*>(strText.data()), strText.size() * sizeof(wchar_t)));
}

std::wstring HexWide(const std::string& text)
{
    std::string bytes = FromHex(text);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

// An empty field in the middle is kept, but one after the last tab is dropped: "K", tab, end of
// line gives one field, not two.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

}  // namespace

std::string ShareFolder()
{
    const char* pszShare = getenv("ZELVO_RESTORE_SHARE");
    // This check does not end the test: the caller goes on with an empty folder name.
    EXPECT_NE(nullptr, pszShare) << "ZELVO_RESTORE_SHARE names the folder both halves share";
    return pszShare != nullptr ? pszShare : "";
}

std::string SharePath(const std::string& relative)
{
    return ShareFolder() + "\\" + relative;
}

bool SaveTrees(const std::string& path, const LabelledTrees& trees)
{
    std::ostringstream out;
    for (const auto& labelled : trees) {
        // The label is written raw, so it must not be empty or hold a tab or line break.
        out << "T\t" << labelled.first << "\n";
        for (const auto& key : labelled.second) {
            out << "K\t" << WideHex(key.first) << "\n";
            for (const auto& value : key.second)
                out << "V\t" << WideHex(value.first) << "\t" << value.second.dwType << "\t" << ToHex(value.second.bytes) << "\n";
        }
    }
    return WriteWholeFile(path, out.str());
}

LabelledTrees LoadTrees(const std::string& path)
{
    LabelledTrees trees;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    RegTree* pTree = nullptr;
    RegValues* pValues = nullptr;
    while (std::getline(in, line)) {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() == 2 && fields[0] == "T") {
            // Indexing creates the entry, so a tree without keys survives the trip too.
            pTree = &trees[fields[1]];
        } else if (fields.size() >= 1 && fields[0] == "K" && pTree != nullptr) {
            // A key with an empty name arrives as a single field; the same goes for empty value
            // data, which leaves a V line with three.
            pValues = &(*pTree)[HexWide(fields.size() > 1 ? fields[1] : "")];
        } else if (fields.size() >= 3 && fields[0] == "V" && pValues != nullptr) {
            RegValue& value = (*pValues)[HexWide(fields[1])];
            value.dwType = (DWORD)strtoul(fields[2].c_str(), nullptr, 10);
            value.bytes = FromHex(fields.size() > 3 ? fields[3] : "");
        }
    }
    return trees;
}

bool SaveTexts(const std::string& path, const std::map<std::string, std::string>& texts)
{
    std::ostringstream out;
    for (const auto& text : texts)
        out << text.first << "\t" << text.second << "\n";
    return WriteWholeFile(path, out.str());
}

std::map<std::string, std::string> LoadTexts(const std::string& path)
{
    std::map<std::string, std::string> texts;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line)) {
        // Only the first tab separates, so a text may hold tabs but its name may not; a line break
        // fits in neither.
        size_t nTab = line.find('\t');
        if (nTab != std::string::npos)
            texts[line.substr(0, nTab)] = line.substr(nTab + 1);
    }
    return texts;
}

}  // namespace RestoreTest
