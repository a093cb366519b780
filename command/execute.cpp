// Command execution: the output side, the input specifications, the drive
// passes, the tree passes, the directory step around each handler call, and
// the putting back of every current directory. Each command's handler is
// named by its row of the command table.
#include "command/execute.h"

#include <algorithm>
#include <array>
#include <vector>

#include "command/command_handlers.h"
#include "command/vocabulary/messages.h"
#include "files/tree/directory_commands.h"
#include "platform/text.h"
#include "screen/questions.h"
#include "system/disks.h"
#include "system/drive_services.h"

namespace tuvo {

namespace {

// One input specification of the operand, as the user wrote it.
struct InputSpecification {
    std::string text;
    // Starts at the opening parenthesis when there is one, and stays empty for commands other than
    // Copy.
    std::string line_selection;
};

// The operand taken apart at commas outside quotes; Copy's "(" part is kept apart.
std::vector<InputSpecification> split_specifications(std::string_view operand, bool copy) {
    // Quotes stay in the pieces, since they are only tracked here to protect commas: "A,B",C gives
    // "A,B" and C. An empty operand still gives one specification with empty text, because the
    // last piece is finished after the loop.
    std::vector<InputSpecification> specifications;
    std::string piece;
    char quote = 0;
    const auto finish = [&] {
        InputSpecification spec;
        // With no parenthesis, paren is npos and substr(0, npos) takes the whole piece. For Copy,
        // X.TXT(1 becomes X.TXT and (1.
        const auto paren = copy ? piece.find('(') : std::string::npos;
        spec.text = piece.substr(0, paren);
        if (paren != std::string::npos) spec.line_selection = piece.substr(paren);
        specifications.push_back(std::move(spec));
        piece.clear();
    };
    for (const char c : operand) {
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            finish();
            continue;
        }
        piece += c;
    }
    finish();
    return specifications;
}

Message directory_not_found(char drive, std::string_view path) {
    std::string item(1, drive);
    item += ':';
    item += path;
    return Message{MessageId::directory_not_found, item};
}

// The 11-character DOS name of a normalized filespec's name part.
std::string dos_name11(const ParsedFilespec& spec) {
    return spec.name_pattern + spec.extension_pattern;
}

// One object serves one command, so its flags start false and its context starts from the parse.
// Three flags end work at different depths: context_.quit and abandoned_ stop the whole command,
// skip_specification_ only the remaining drives of the current specification.
class CommandRun {
  public:
    CommandRun(ProgramState& state, const ParseResult& parse)
        : state_(state),
          row_(command_row(parse.command)),
          handler_(command_handler(parse.command)),
          context_(parse) {}

    void run() {
        // A failed output side skips the inputs but not end_of_command, because the output drive's
        // directory may already have been saved or changed by then.
        if (set_up_output()) run_specifications();
        end_of_command();
    }

  private:
    const ParseResult& parse() const { return context_.parse; }

    // Returns false once it has shown why the command cannot go on; a command without an output
    // succeeds at once.
    bool set_up_output() {
        if (!parse().output_given) return true;
        const char drive = parse().output.drive_letter();
        context_.output_drive = drive;
        (void)state_.drives.select_drive(drive);
        context_.output_directory_saved = state_.drives.current_directory(drive);
        // Set as soon as the old directory is saved and before the change is tried, so that
        // end_of_command puts it back on the failing paths too.
        output_changed_ = true;
        context_.output_directory = context_.output_directory_saved;
        if (!parse().output.no_path) {
            if (state_.drives.change_directory(drive, parse().output.path) !=
                platform::DosStatus::ok) {
                show_message_line(state_, directory_not_found(drive, parse().output.path));
                return false;
            }
            // Read back from the drive instead of taken from the operand, so that directory_step
            // can compare it with an input directory read in the same way.
            context_.output_directory = state_.drives.current_directory(drive);
        }
        if (row_.has(CommandFlag::spool_file)) {
            const std::string name = dos_name11(parse().output);
            // A spool file needs one definite name, so a name with a ? is refused before any
            // attempt to open it.
            if (name.find('?') != std::string::npos ||
                !context_.spool_file.open(state_, drive, name)) {
                show_message_line(state_, Message{MessageId::cannot_create_spool_file, ""});
                return false;
            }
        }
        return true;
    }

    void run_specifications() {
        const bool copy = parse().command == CommandId::copy;
        // The pieces own their text, so the upper-cased operand may vanish once the split is done.
        for (const InputSpecification& spec :
             split_specifications(upper_cased(parse().input_operand), copy)) {
            if (context_.quit) return;
            FilespecContext files;
            files.drive_list = state_.drives.drive_list();
            // The saved drive is used because the selected one may by now be the output's, or that
            // of an earlier specification.
            files.current_drive = state_.loop.saved_drive;
            files.directory_operand = row_.has(CommandFlag::directory_operand);
            Result<ParsedFilespec> parsed =
                parse_filespec(spec.text, false, !row_.has(CommandFlag::no_all_drives), files);
            if (!parsed.ok()) {
                show_message_line(state_, parsed.error());
                // A specification that does not parse costs only itself; those after the next
                // comma still run.
                continue;
            }
            context_.line_selection = spec.line_selection;
            // Set anew here, so an answer of "all" lasts through the remaining directories and
            // drives of one specification but not into the next.
            context_.tree_without_asking = parse().tree_without_asking;
            run_drives(parsed.value(), files.drive_list);
            if (abandoned_) return;
        }
    }

    // Runs one pass for each letter in the drive string. A * stands for the drive list less the
    // drives named in the no_disk setting; a drive named outright is not filtered.
    void run_drives(const ParsedFilespec& spec, const std::string& drive_list) {
        context_.all_drives = spec.drive == "*";
        std::string drives = context_.all_drives ? drive_list : spec.drive;
        if (context_.all_drives)
            std::erase_if(drives, [&](char d) {
                return state_.settings.no_disk.find(d) != std::string::npos;
            });
        for (const char drive : drives) {
            if (context_.quit || abandoned_ || skip_specification_) break;
            // Copied afresh for each pass, so nothing a handler did to the input specification
            // reaches the next drive. The pass's letter then replaces the * or letter in both the
            // drive and the normalized form.
            context_.input = spec;
            context_.input.drive = std::string(1, drive);
            if (context_.input.normalized.size() > 0) context_.input.normalized[0] = drive;
            context_.input_drive = drive;
            (void)state_.drives.select_drive(drive);
            drive_pass();
        }
        skip_specification_ = false;
    }

    void drive_pass() {
        const char drive = context_.input_drive;
        // Handlers with this flag are called once per drive, with no directory saved, changed or
        // put back around them.
        if (row_.has(CommandFlag::direct_call)) {
            handler_(state_, context_);
            return;
        }
        if (parse().output_given && drive == context_.output_drive) {
            // set_up_output has already moved this drive to the output directory, so asking for
            // the current directory would give the wrong one. With \WORK current and output to
            // \OUT, the input must still start from \WORK.
            context_.input_directory_saved = context_.output_directory_saved;
        } else if (parse().output_given && parse().command == CommandId::move_files) {
            show_message_line(state_, Message{MessageId::devices_must_be_same, ""});
            skip_specification_ = true;
            return;
        } else {
            context_.input_directory_saved = state_.drives.current_directory(drive);
        }
        if (!context_.has(SwitchId::use_tree)) {
            directory_step(context_.input.path);
            return;
        }
        tree_pass();
    }

    void tree_pass() {
        const char drive = context_.input_drive;
        // Without a tree for this drive the whole command ends, not just this pass: abandoned_
        // stops the later drives and specifications as well.
        if (!state_.tree.holds_tree_of(drive)) {
            show_message_line(state_,
                              Message{MessageId::tree_required, std::string(1, drive) + ":"});
            abandoned_ = true;
            return;
        }
        // This handler gets one call for the whole tree, not one per directory.
        if (parse().command == CommandId::duplicates) {
            handler_(state_, context_);
            return;
        }
        show_left_out_line(state_);
        // The paths are copied, so the loop does not depend on the tree's own list staying
        // unchanged while handlers run.
        std::vector<std::string> paths;
        for (const TreeDirectory& directory : state_.tree.directories)
            paths.push_back(directory.path);
        // Reverse order puts \A\B before \A, so subdirectories are dealt with before the directory
        // that holds them. Trailing blanks do not disturb this, as a blank sorts before a
        // backslash.
        if (parse().command == CommandId::remove_directory) {
            std::sort(paths.begin(), paths.end());
            std::reverse(paths.begin(), paths.end());
        }
        for (std::string& path : paths) {
            if (context_.quit || abandoned_) return;
            // Strips trailing blanks. For a path of blanks only, the search gives npos, which plus
            // one wraps to 0, and the path becomes empty.
            path.erase(path.find_last_not_of(' ') + 1);
            state_.screen.write(path);
            if (context_.tree_without_asking) {
                state_.screen.newline();
            } else if (!ask_for_directory()) {
                // Reached for both "no" and cancel; after a cancel the check at the top of the
                // loop ends the pass.
                continue;
            }
            directory_step(path);
        }
        if (parse().command == CommandId::short_listing && !context_.quit && !abandoned_)
            show_free_space_line(state_, drive);
    }

    // The question after a tree directory; true when the directory is to be done.
    bool ask_for_directory() {
        state_.screen.write(" ? ");
        switch (confirm_answer(state_.screen, state_.keyboard.wait())) {
            case ConfirmAnswer::cancel:
                quit_command(state_, context_);
                return false;
            case ConfirmAnswer::all:
                context_.tree_without_asking = true;
                return true;
            case ConfirmAnswer::yes:
                return true;
            case ConfirmAnswer::no:
                return false;
        }
        return false;
    }

    // Makes the directory current, calls the handler and puts the old directory back. The path is
    // taken by value because a "." is replaced in it.
    void directory_step(std::string path) {
        const char drive = context_.input_drive;
        // The handler receives the path through input_path, and no directory is made current for
        // it.
        if (parse().command == CommandId::remove_directory) {
            context_.input_path = path;
            handler_(state_, context_);
            return;
        }
        if (path == ".") path = context_.input_directory_saved;
        // Going to the saved directory first gives a relative path the right start: with \WORK
        // saved, SUB means \WORK\SUB even if the drive now stands in the output directory.
        if (state_.drives.change_directory(drive, context_.input_directory_saved) !=
                platform::DosStatus::ok ||
            state_.drives.change_directory(drive, path) != platform::DosStatus::ok) {
            show_message_line(state_, directory_not_found(drive, path));
            (void)state_.drives.change_directory(drive, context_.input_directory_saved);
            // Only this directory is given up; the other directories, drives and specifications go
            // on.
            return;
        }
        context_.input_path = state_.drives.current_directory(drive);
        context_.same_directory = parse().output_given && drive == context_.output_drive &&
                                  context_.input_path == context_.output_directory;
        if (parse().command == CommandId::copy && context_.has(SwitchId::use_tree) &&
            !recreate_path_on_output()) {
            abandoned_ = true;
            return;
        }
        handler_(state_, context_);
        put_back_input_directory();
    }

    // Copy over the tree: the input path made on the output drive, which becomes the output
    // directory.
    bool recreate_path_on_output() {
        const char output = context_.output_drive;
        if (output == context_.input_drive) {
            show_message_line(state_, Message{MessageId::devices_must_differ, ""});
            return false;
        }
        (void)state_.drives.select_drive(output);
        const std::string& path = context_.input_path;
        // Makes the path from the top down, since a parent must exist before its child. \A\B gives
        // \A, then \A\B, where the search returns npos and the loop breaks. The root gives a part
        // of one character, which is skipped.
        for (std::size_t end = path.find('\\', 1);; end = path.find('\\', end + 1)) {
            const std::string part = path.substr(0, end);
            if (part.size() > 1 && make_directory(state_.drives, output, part)) {
                state_.screen.write("Made directory " + std::string(1, output) + ":" + part);
                state_.screen.newline();
            }
            if (end == std::string::npos) break;
        }
        if (state_.drives.change_directory(output, path) == platform::DosStatus::ok)
            context_.output_directory = state_.drives.current_directory(output);
        (void)state_.drives.select_drive(context_.input_drive);
        return true;
    }

    void put_back_input_directory() {
        // The handler may have left another drive selected.
        const char drive = context_.input_drive;
        (void)state_.drives.select_drive(drive);
        const bool changed =
            parse().output_given || !context_.input.no_path || context_.has(SwitchId::use_tree);
        // When input and output share a directory, the drive is left there for the next pass, and
        // end_of_command restores it.
        if (!changed || context_.same_directory) return;
        if (state_.drives.change_directory(drive, context_.input_directory_saved) ==
            platform::DosStatus::ok)
            return;
        // A rename can change the name of the saved directory itself, so that the old path is no
        // longer found; the message then gives the directory the drive is in now.
        if (parse().command == CommandId::rename_files) {
            show_message_line(state_, Message{MessageId::renamed_current_directory,
                                              state_.drives.current_directory(drive)});
            return;
        }
        show_message_line(state_, directory_not_found(drive, context_.input_directory_saved));
    }

    void end_of_command() {
        // Called for every command, including those that opened no spool file.
        context_.spool_file.finish(state_);
        if (output_changed_) {
            (void)state_.drives.select_drive(context_.output_drive);
            (void)state_.drives.change_directory(context_.output_drive,
                                                 context_.output_directory_saved);
        }
    }

    ProgramState& state_;
    const CommandRow& row_;
    CommandHandler handler_;
    ExecutionContext context_;
    bool output_changed_ = false;
    bool abandoned_ = false;
    bool skip_specification_ = false;
};

}  // namespace

void execute_command(ProgramState& state, const ParseResult& parse) {
    CommandRun(state, parse).run();
}

}  // namespace tuvo
