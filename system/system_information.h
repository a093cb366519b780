// The system information screen /IS: one screen about the machine (the kernel release as
// the DOS version, the firmware's date and text, memory, the Ctrl-Break and
// verify states, the ports, the network numbers when a network shell is
// offered) and the environment, sorted and paged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"
#include "platform/system_info.h"

namespace tuvo {

// The version as major "." minor in decimal, from a kernel release
// ("6.1.0-18-amd64" is 6.1, "3.10.0" is 3.10); empty when it names none.
std::string dos_version_text(std::string_view kernel_release);

// The firmware date in 8 characters: mm/dd/yyyy becomes mm/dd/yy; another form
// is taken from two characters before its first "/" (from its start without one).
std::string rom_date_text(std::string_view firmware_date);

// The identification text: the firmware's vendor and version, printable
// characters only, at most 69.
std::string bios_text(const platform::SystemInfo& info);

// The environment strings as the report lists them: in code page 437, PATH in
// DOS form, each cut to 77 characters, in ascending character order.
std::vector<std::string> environment_lines(const std::vector<std::string>& strings,
                                           const platform::Drives& drives);

// /IS: paints the report and pages the environment; the screen is then restored.
void run_system_information(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
