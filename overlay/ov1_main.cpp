// The entry of tuvo.ov1, the program that runs a shell command while tuvo is
// out of memory. Started by tuvo with the carried state in an inherited memory
// file, it runs the command in tuvo's screen, records where the command left the
// current drive and directory, and chains back to the tuvo beside it.
#include <iostream>
#include <string>

#include "command/hand_over/hand_over.h"
#include "command/main_loop.h"
#include "command/session.h"
#include "command/shell/shell_command.h"
#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "platform/program_chain.h"
#include "platform/termination.h"

namespace {

constexpr const char* kNameLine = "TUVO.OV1 6.01  Shell commands for TUVO";

int refuse_direct_start() {
    std::cout << "\n"
              << kNameLine << "\nThis program cannot be run directly - it is used by TUVO.EXE\n";
    // A script that starts it by mistake learns that nothing was done.
    return 1;
}

// Runs the carried command and chains back; returns only when tuvo cannot be started.
void run_and_chain_back(tuvo::ProgramState& state, const std::string& command) {
    using namespace tuvo;
    run_resident_command(state, command);
    after_dos_command(state);
    if (platform::termination_signal() != 0) return;  // ended from outside: no chain back
    chain_to_program_beside(state, "tuvo");
    show_message_line(state, Message{MessageId::overlay_not_beside_program, {}});
    state.command_file.reset();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tuvo;
    if (argc != 3 || std::string(argv[1]) != platform::kCarriedStateOption) {
        return refuse_direct_start();
    }
    std::string error;
    auto bytes = platform::receive_chained_bytes(argv[2], error);
    std::optional<CarriedState> carried;
    if (bytes) carried = decode_carried_state(*bytes, error);
    if (!carried) {
        std::cerr << "tuvo.ov1: the state handed over by tuvo is refused: " << error << '\n';
        return 1;
    }
    if (!carried->overlay) return refuse_direct_start();

    ProgramOptions options;
    restore_session_options(*carried, options);
    auto state = open_session(options, carried_drive_mappings(*carried), carried->script,
                              carried->scripted, error);
    if (!state) {
        std::cerr << "tuvo.ov1: " << error << '\n';
        return 1;
    }
    apply_carried_state(*carried, *state);
    try {
        run_and_chain_back(*state, carried->current_command);
    } catch (const ScriptEnded&) {
        // The key script ran out while the command ran: the session ends here.
    } catch (const Terminated&) {
        // A termination signal: the session closes and the terminal is put back.
    }
    close_session(*state);
    return session_exit_code(0);
}
