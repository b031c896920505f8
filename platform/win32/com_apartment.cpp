#include "platform/win32/com_apartment.h"

#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"

#include <objbase.h>

bool EnsureComOnThisThread(std::string& reason) {
    // RPC_E_CHANGED_MODE: the thread is already in the multithreaded apartment, which WIC
    // works in as well.
    thread_local const HRESULT started =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (SUCCEEDED(started) || started == RPC_E_CHANGED_MODE) {
        return true;
    }
    reason = "COM cannot start: " + SystemMessage(static_cast<unsigned long>(started));
    return false;
}
