// The pictures of one run of contoura-edges: which input goes to which output, in which format,
// checked before anything is read or written.
#pragma once

#include <string>
#include <vector>

#include "tools/edges/edge_picture.h"
#include "tools/edges/edges_options.h"

// The jobs the options ask for: IN to OUT, or each IN into the -o folder under its own stem
// with ".bmp" or ".png". False, with the reason, when the folder is not one or takes no new
// file, OUT's name is empty or OUT cannot be replaced (FindReplaceTarget), an input has no name
// to give its output or is standard input, two inputs would share an output, or an output
// would replace its own input (the same file under any name: another spelling, a link).
bool PlanPictureJobs(const EdgesOptions& options, std::vector<PictureJob>& jobs,
                     std::string& error);
