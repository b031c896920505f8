// The Win32 build's codec seam encodes PNG only: no files in other formats here.
#include "tests/app/picture_files.h"

bool CanWriteJpeg() {
    return false;
}

bool WriteOtherFormat(const TestPicture&, const std::filesystem::path&) {
    return false;
}
