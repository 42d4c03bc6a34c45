// Reading .dbx test files as the mail viewer reads a message file, and reads bounded in time, for
// the tests of the .dbx reader and of the mail items.
#pragma once

#include "mfc/File.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace DbxTest
{

// One message as read: its fields 2, 8, 13 and 26 (absent: no entry) and its text.
struct Message
{
    std::map<int, std::string> fields;
    std::string text;
    std::string textWithoutCR;
    bool operator==(const Message& other) const
    {
        return fields == other.fields && text == other.text && textWithoutCR == other.textWithoutCR;
    }
};

// The header, the index tree, then each record in index order with its fields and text.
std::vector<Message> ReadMessages(CFile& file);
// The messages a manifest of the fixture script lists.
std::vector<Message> ExpectedMessages(const std::string& manifestPath);
// A file of fixtures\dbx\.
std::string DbxFixture(const std::string& name);

// Runs the read on a thread of its own, waiting at most 20 s for it: "" when it ended normally,
// the CDbx5Exception's text when it threw one, "unexpected exception" for anything else and
// "no end" (a failure of the test) when it did not end in time.
std::string BoundedRead(const std::function<void()>& read);

}  // namespace DbxTest
