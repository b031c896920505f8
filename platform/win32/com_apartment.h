// COM on the calling thread, which WIC needs: started once for each thread that decodes or
// encodes a picture and never ended, as the dialog's thread and the batch tool's workers decode
// again and again, and ending COM on a thread unloads the codecs it loaded.
#pragma once

#include <string>

// Makes sure COM is up on this thread: a thread without it gets a single-threaded apartment,
// as a window's thread needs for drag and drop and the shell's dialogs anyway, so a later
// OleInitialize there still succeeds; a thread that has COM keeps it as it is. False, with
// the reason, when COM cannot start.
bool EnsureComOnThisThread(std::string& reason);
