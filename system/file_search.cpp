// The file list builder over the directory search, and the directory
// comparison filter of /QD.
#include "system/file_search.h"

#include <algorithm>
#include <string_view>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "screen/questions.h"
#include "system/drive_services.h"

namespace tuvo {

namespace {

// Both patterns are blank-padded to their widths, so the result has 12 characters, such as "REPORT
// .TXT".
std::string input_name12(const ParsedFilespec& input) {
    return input.name_pattern + "." + input.extension_pattern;
}

std::string input_specification(const ListRequest& request) {
    return full_file_specification(request.input->drive_letter(), request.input_path,
                                   input_name12(*request.input));
}

// The entries a list is built from: a search of the directory, or its entries read before.
class EntrySource {
  public:
    EntrySource(ProgramState& state, const ListRequest& request) : entries_(request.entries) {
        if (entries_ == nullptr) {
            const ParsedFilespec& input = *request.input;
            search_.emplace(state.drives, input.drive_letter(),
                            input.name_pattern + input.extension_pattern, request.detail);
        }
    }

    std::optional<DirectoryHit> next() {
        if (search_) return search_->next();
        if (next_ == entries_->size()) return std::nullopt;
        return (*entries_)[next_++];
    }

  private:
    const std::vector<DirectoryHit>* entries_;
    std::optional<RecordSearch> search_;
    std::size_t next_ = 0;
};

// The next entry of the source that passes the selection.
std::optional<DirectoryHit> next_selected(EntrySource& search, const ListRequest& request,
                                          char& kind, bool& any_match) {
    while (std::optional<DirectoryHit> hit = search.next()) {
        any_match = true;
        if (const std::optional<char> selected =
                select_entry(hit->name, hit->record, request.command, request.criteria)) {
            kind = *selected;
            return hit;
        }
    }
    return std::nullopt;
}

// The exact byte counts decide too: beyond eight digits the size field is rounded.
bool same_stamp_and_size(const DirectoryRecord& a, const EntryFields& b, std::uint64_t b_bytes) {
    return a.date == b.date && a.time == b.time && a.size == b.size && a.bytes == b_bytes;
}

// The output directory's entries by name, looked up for each input file: a search for
// each file's namesake would read the whole directory again every time.
class OutputIndex {
  public:
    // Of entries that share a name (the volume label and a file of the root) the first in
    // directory order is found, as a search would find it.
    explicit OutputIndex(const std::vector<DirectoryHit>& entries) {
        order_.reserve(entries.size());
        for (const DirectoryHit& entry : entries)
            order_.push_back(&entry);
        std::stable_sort(
            order_.begin(), order_.end(),
            [](const DirectoryHit* a, const DirectoryHit* b) { return a->name < b->name; });
    }

    // The entry of that 11-character name (derived names hold no "?": each takes the
    // input name's character at its place).
    const DirectoryHit* find(std::string_view name11) const {
        const auto at = std::lower_bound(
            order_.begin(), order_.end(), name11,
            [](const DirectoryHit* entry, std::string_view name) { return entry->name < name; });
        return at != order_.end() && (*at)->name == name11 ? *at : nullptr;
    }

  private:
    std::vector<const DirectoryHit*> order_;
};

// Drops the entries that /BO or /DI leaves out; false when the command is to end.
bool compare_with_output_directory(ProgramState& state, const ListRequest& request) {
    FileList& list = state.file_list;
    const char input_drive = request.input->drive_letter();
    const char output_drive = request.output_drive;
    (void)state.drives.select_drive(output_drive);
    (void)state.drives.change_directory(output_drive, request.output_directory);
    const std::string drives = state.drives.drive_list();
    // Every name derived from an input name matches the output side's pattern, so the
    // entries it selects are all the lookups need, and the output list is built from them.
    std::vector<DirectoryHit> read_here;
    std::vector<DirectoryHit>& entries =
        request.output_entries != nullptr ? *request.output_entries : read_here;
    RecordSearch search(state.drives, output_drive, request.output_side_pattern, request.detail);
    while (std::optional<DirectoryHit> hit = search.next())
        entries.push_back(std::move(*hit));
    const OutputIndex output_index(entries);
    const auto put_back = [&] {
        (void)state.drives.change_directory(output_drive, request.output_directory_saved);
        (void)state.drives.select_drive(input_drive);
    };
    for (std::size_t index = list.count(); index >= 1; --index) {
        const EntryFields fields = list.unpack(index);
        const std::string entry_name =
            std::string(1, input_drive) + ":" + std::string(fields.name.begin(), fields.name.end());
        Result<std::string> derived =
            derive_output_name(request.output_pattern, entry_name, drives);
        if (!derived.ok()) {
            show_message_line(state, derived.error());
            put_back();
            return false;
        }
        const std::string& name = derived.value();
        const std::string name11 = name.substr(2, 8) + name.substr(11, 3);
        const DirectoryHit* found = output_index.find(name11);
        bool drop = false;
        if (found == nullptr)
            drop = request.compare_both;
        else
            drop = request.compare_differences &&
                   same_stamp_and_size(found->record, fields, list.entry(index).bytes);
        if (drop && found && request.identical_outputs != nullptr)
            request.identical_outputs->push_back(list_name(name11));
        if (drop) list.remove(index);
    }
    if (!request.use_tree)
        put_back();
    else
        (void)state.drives.select_drive(input_drive);
    if (list.empty()) {
        show_message_line(
            state, Message{MessageId::no_file_meets_selection, input_specification(request)});
        return false;
    }
    return true;
}

// The commands that read the files' contents and nothing else of them: their listings need
// no stored attributes unless the files are marked on the file-list screen (which shows
// everything of them) or selected by an attribute, and no look at a regular file unless
// they are also selected by date or sorted by size or date.
constexpr std::array kContentOnlyCommands{CommandId::search_files, CommandId::compare_files};

platform::EntryDetail entry_detail(const ExecutionContext& context, const ListRequest& request) {
    const bool content_only = std::find(kContentOnlyCommands.begin(), kContentOnlyCommands.end(),
                                        context.parse.command) != kContentOnlyCommands.end();
    const SelectionCriteria& criteria = request.criteria;
    if (!content_only || context.has(SwitchId::mark) || criteria.must_be_set != 0 ||
        criteria.must_be_clear != 0) {
        return platform::EntryDetail::full;
    }
    const bool by_stamp_or_size = criteria.after.given || criteria.before.given ||
                                  request.sort_key == SortKey::size ||
                                  request.sort_key == SortKey::date_time;
    return by_stamp_or_size ? platform::EntryDetail::no_stored_attributes
                            : platform::EntryDetail::kinds_only;
}

}  // namespace

ListRequest list_request(const ExecutionContext& context) {
    ListRequest request;
    request.command = context.parse.command;
    request.input = &context.input;
    request.input_path = context.input_path;
    request.criteria = selection_criteria(context.parse, context.input);
    request.sort_key = context.parse.sort_key;
    request.use_tree = context.has(SwitchId::use_tree);
    request.detail = entry_detail(context, request);
    request.compare_both = context.has(SwitchId::both);
    request.compare_differences = context.has(SwitchId::differences);
    request.output_drive = context.output_drive;
    request.output_directory = context.output_directory;
    request.output_directory_saved = context.output_directory_saved;
    request.output_pattern = context.parse.output.normalized;
    return request;
}

// Takes only the sortable size text from the record; the exact byte count is handed to the list
// separately.
EntryFields entry_fields(const DirectoryHit& hit, char kind) {
    EntryFields fields;
    fields.kind = kind;
    fields.name = list_name(hit.name);
    fields.date = hit.record.date;
    fields.time = hit.record.time;
    fields.attributes = hit.record.attributes;
    fields.size = hit.record.size;
    return fields;
}

bool continue_question(ProgramState& state) {
    return ask_continue(state.screen, state.keyboard);
}

SelectionCriteria selection_criteria(const ParseResult& parse, const ParsedFilespec& input) {
    // A bound or attribute whose switch is absent keeps its default in the criteria. The name and
    // extension filters are copied over in either case.
    SelectionCriteria criteria;
    if (parse.has(SwitchId::select_set)) criteria.must_be_set = parse.select_set_attribute;
    if (parse.has(SwitchId::select_clear)) criteria.must_be_clear = parse.select_clear_attribute;
    if (parse.has(SwitchId::after))
        parse_date_bound(parse.after_date, parse.after_time, criteria.after);
    if (parse.has(SwitchId::before))
        parse_date_bound(parse.before_date, parse.before_time, criteria.before);
    criteria.name_filter = input.name_filter;
    criteria.extension_filter = input.extension_filter;
    return criteria;
}

BuildOutcome build_file_list(ProgramState& state, const ListRequest& request) {
    FileList& list = state.file_list;
    const ParsedFilespec& input = *request.input;
    EntrySource search(state, request);
    bool any_match = false;
    char kind = kKindFile;
    std::optional<DirectoryHit> hit = next_selected(search, request, kind, any_match);
    if (!hit) {
        if (!request.use_tree)
            show_message_line(state, Message{any_match ? MessageId::no_file_meets_selection
                                                       : MessageId::no_file_matching,
                                             input_specification(request)});
        return BuildOutcome::empty;
    }
    list.clear(request.sort_key);
    while (hit) {
        if (list.full()) {
            show_message_line(state, too_many_files_message(input.normalized));
            if (!continue_question(state)) return BuildOutcome::cancelled;
            break;
        }
        list.append(entry_fields(*hit, kind), hit->record.bytes, std::move(hit->listed));
        hit = next_selected(search, request, kind, any_match);
    }
    if (request.sort_key != SortKey::unsorted) list.sort();
    if (request.command == CommandId::compare_directories &&
        (request.compare_both || request.compare_differences) &&
        !compare_with_output_directory(state, request))
        return BuildOutcome::empty;
    list.current = 1;
    return BuildOutcome::built;
}

}  // namespace tuvo
