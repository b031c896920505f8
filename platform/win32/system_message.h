// The system's own words for an error code, for messages.
#pragma once

#include <string>

// The text Windows has for a GetLastError() code or an HRESULT, in UTF-8 without the final
// full stop and line break; the code in hexadecimal when Windows has none.
std::string SystemMessage(unsigned long code);
