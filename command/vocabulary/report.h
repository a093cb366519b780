// The report routine: the one result line a command writes for each file (or
// directory, or drive) it has processed, chosen by command number from a table
// of line forms, and the heading line of spool files. Nothing is reported
// while /NW is on; the caller decides that and where the line goes.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/command_table.h"

namespace tuvo {

// What a report line may name; each command's form uses some of these.
struct ReportItems {
    std::string file;         // full file specification of the file processed
    std::string output;       // full output specification (copy, move, compare)
    std::string output_name;  // the 14-character output name (rename)
    std::string letters;      // the attribute letters of /AC, /AS
    std::string verb;         // " cleared" or " set"
    char drive = 'C';         // drive of a directory, label or disk report
    std::string path;         // directory path of /CD, /TD, /MD, /RD
    std::string label;        // volume label of /MV
    std::string heading;      // the heading line of /LD, /SD, the "File: " line of /TF
    bool to_trash = false;    // a delete moved the file to the Trash
};

// The result line of a command without its line end; empty for commands that report nothing.
std::string report_line(CommandId command, const ReportItems& items);

// The heading line of a spool file: the op name without trailing blanks, a
// blank, the drive, ":", the path ("\" after it unless it is the root), and the
// name and extension patterns without trailing blanks joined by ".".
std::string spool_heading(std::string_view op_name, char drive, std::string_view path,
                          std::string_view name_pattern, std::string_view extension_pattern);

}  // namespace tuvo
