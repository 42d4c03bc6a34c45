// The component of the tiny program that a restore registers with regsvr32: registering writes
// one value under the program's own key, unregistering removes it.
#include <windows.h>

namespace {

const char g_szKey[] = "Software\\Zelvo Test\\TinyProgram";

}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, g_szKey, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    DWORD dwRegistered = 1;
    LONG lResult = ::RegSetValueExA(hKey, "Registered", 0, REG_DWORD, (const BYTE*)&dwRegistered, sizeof(dwRegistered));
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer()
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, g_szKey, 0, KEY_WRITE, &hKey) != ERROR_SUCCESS)
        return S_OK;
    ::RegDeleteValueA(hKey, "Registered");
    ::RegCloseKey(hKey);
    return S_OK;
}
