#include "transfer/FtpCommandBinding.h"

namespace {

// Filled by its constructor as the program starts and cleared as it ends.
struct Binder
{
    Binder()
    {
        binding.hWininet = ::GetModuleHandleA("WININET.DLL");
        binding.pfnFtpCommand = nullptr;
        if (binding.hWininet != nullptr)
            binding.pfnFtpCommand = reinterpret_cast<PFNFTPCOMMANDA>(
                reinterpret_cast<void (*)()>(::GetProcAddress(binding.hWininet, "FtpCommandA")));
    }
    ~Binder() { binding = FtpCommandBinding(); }

    FtpCommandBinding binding;
};

// The program imports WinINet, so the library is loaded before any initializer runs.
Binder g_binder;

}  // namespace

const FtpCommandBinding& GetFtpCommandBinding()
{
    return g_binder.binding;
}
