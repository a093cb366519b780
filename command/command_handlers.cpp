// One slot a command, in command-number order, holding the function that runs it.
#include "command/command_handlers.h"

#include <array>

#include "command/copy_engine.h"
#include "command/viewer/display_print.h"
#include "files/compare_search.h"
#include "files/directory_compare.h"
#include "files/duplicates.h"
#include "files/file_actions.h"
#include "files/file_deletion.h"
#include "files/listings.h"
#include "files/per_file_loop.h"
#include "files/run_command_file.h"
#include "files/stored_commands.h"
#include "files/tree/directory_commands.h"
#include "system/config.h"
#include "system/disks.h"
#include "system/system_information.h"
#include "tools/ascii_table.h"
#include "tools/editor/editor.h"
#include "tools/help.h"

namespace tuvo {
namespace {

using C = CommandId;

// The command is stored beside its handler only so that the order can be checked at compile time;
// the lookup reads the handler alone.
struct HandlerSlot {
    CommandId command;
    CommandHandler handler;
};

// A row's place decides which command it serves, so a new command goes in at its number, here and
// in kCommands alike. The null slot belongs to the command that run_tuvo_command answers through
// evaluate_command, without reaching the executor.
constexpr std::array<HandlerSlot, kCommandCount> kHandlers = {{
    {C::copy, run_copy},
    {C::display, run_display_files},
    {C::print, run_print_files},
    {C::move_files, run_move_files},
    {C::clear_attributes, run_clear_attributes},
    {C::set_attributes, run_set_attributes},
    {C::compare_files, run_compare_files},
    {C::delete_files, run_delete_files},
    {C::destroy_files, run_destroy_files},
    {C::edit_file, run_edit_file},
    {C::rename_files, run_rename_files},
    {C::search_files, run_search_files},
    {C::long_listing, run_long_listing},
    {C::short_listing, run_short_listing},
    {C::compare_directories, run_compare_directories},
    {C::duplicates, run_duplicates},
    {C::change_directory, run_change_directory},
    {C::make_directory, run_make_directory},
    {C::remove_directory, run_remove_directory},
    {C::tree, run_tree},
    {C::make_volume_label, run_make_volume_label},
    {C::change_drive, run_change_drive},
    {C::free_space, run_free_space},
    {C::disk_information, run_disk_information},
    {C::system_information, run_system_information},
    {C::ascii_table, run_ascii_table},
    {C::stored_commands, run_stored_commands},
    {C::command_file, run_command_file},
    {C::save_configuration, run_save_configuration},
    {C::evaluate, nullptr},
    {C::help, run_help},
}};
// All handlers have the same signature, so two swapped rows would still compile and run the wrong
// command; this check stops the build instead.
static_assert(in_command_order(kHandlers), "the handlers are indexed by command number");

}  // namespace

// Command numbers start at 1 and slots at 0: copy, number 1, is in slot 0, and help, number 31, is
// in slot 30. The id is not checked against the range, so it must be one of the table's commands,
// and a caller that may pass evaluate has to expect null.
CommandHandler command_handler(CommandId id) {
    return kHandlers[static_cast<std::size_t>(command_number(id) - 1)].handler;
}

}  // namespace tuvo
