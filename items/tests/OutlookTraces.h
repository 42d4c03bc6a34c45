// The traces Outlook leaves for a user, laid out for a test: the Office version keys, the Options,
// Categories and account manager keys, mail profiles whose store entries name PST files (as
// Outlook 2003 keeps them, UTF-16 in a binary value, or as 2002 does, a string), both Outlook
// folders with a store, a kept ".xbak", numbered leftovers and a plain file, and stores outside
// them. Everything made is removed again when the object goes.
#pragma once

#include "items/tests/ItemsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace ItemsTest
{

class OutlookTraces
{
public:
    // The version keys below Software\Microsoft\Office ("11.0", "Common"...).
    explicit OutlookTraces(const std::vector<std::string>& versions, bool bFolders = true);
    ~OutlookTraces();
    OutlookTraces(const OutlookTraces&) = delete;
    OutlookTraces& operator=(const OutlookTraces&) = delete;

    // A store entry of the profile (made with the profile) naming the path; bWide: Outlook 2003's form.
    void AddStore(const std::string& profile, const std::string& entry, const std::string& path, bool bWide = true);
    // A file of the given size (a sparse one beyond memory sizes).
    void AddFile(const std::string& path, const std::string& bytes);
    void AddSparseFile(const std::string& path, unsigned long long uSize);
    // The same in a section of the profile's own (a subkey of the profile key), where Outlook
    // itself reads its stores.
    void AddSectionStore(const std::string& profile, const std::string& section, const std::string& path, bool bWide);
    // The path a store entry (a section) of the profile names now; empty when it has none.
    static std::string StorePath(const std::string& profile, const std::string& entry);
    static std::string SectionStorePath(const std::string& profile, const std::string& section);

    static std::string RoamingFolder();
    static std::string LocalFolder();
    // The folder of the stores kept outside the Outlook folders.
    static std::string OutsideFolder();
    static std::wstring ProfilesKey();

private:
    void AddStoreAt(const std::wstring& key, const std::string& path, bool bWide);
    static std::string StorePathAt(const std::wstring& key);

    std::vector<std::unique_ptr<ScopedKey>> m_keys;
    std::vector<std::unique_ptr<ScopedFile>> m_files;
    std::vector<std::string> m_sparse;
};

}  // namespace ItemsTest
