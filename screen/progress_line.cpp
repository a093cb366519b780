/*
 * Builds the progress text and decides when it is laid over the screen and when it is removed. A
 * Pass or Piece sets up the shared view, and the checks made during the work update it, feed the
 * estimate and draw once enough time has gone by. Only the outermost Pass and the outermost Piece
 * set up and clear that state, so nested work cannot end the line early. Pauses arrive through a
 * keyboard listener, and their length is kept out of the time the estimate sees.
 */
#include "screen/progress_line.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "screen/backend.h"
#include "screen/cell.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {
namespace {

// Black on light grey: the line stands apart from what the screen shows.
constexpr std::uint8_t kLineAttribute = 0x70;

// A name that from_normalized does not accept is shown as it stands.
std::string plain_name(std::string_view name) {
    if (const auto dos = platform::DosName::from_normalized(name)) return dos->plain();
    return std::string(name);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

std::string progress_text(const ProgressView& view) {
    std::vector<std::string> parts;
    parts.push_back(view.verb + " " + plain_name(view.name));
    if (view.bytes) {
        if (view.total) {
            const std::uint64_t total = *view.total;
            // Work may report more than the total it announced; the cap keeps the line at 100%, so
            // 300 of 200 shows as 200 of 200.
            const std::uint64_t done = std::min(view.done, total);
            // An empty total counts as finished, which avoids a division by zero. The product is
            // formed in floating point so that it cannot overflow 64 bits, and the cast rounds
            // down: 199 of 200 shows 99%.
            const std::uint64_t percent =
                total == 0 ? 100
                           : static_cast<std::uint64_t>(static_cast<double>(done) * 100.0 /
                                                        static_cast<double>(total));
            parts.push_back(platform::format_amount(done) + " of " +
                            platform::format_amount(total));
            parts.push_back(std::to_string(percent) + "%");
        } else {
            parts.push_back(platform::format_amount(view.done));
        }
    }
    // During a pause the notice takes the place of the rate and the time left.
    if (view.paused) {
        parts.emplace_back("paused, press a key");
    } else if (view.bytes) {
        if (view.rate) parts.push_back(platform::format_rate(*view.rate));
        if (view.seconds_left)
            parts.push_back(platform::format_duration(*view.seconds_left) + " left");
    }
    if (view.file > 0) {
        std::string which = view.unit + " " + std::to_string(view.file);
        if (view.files > 0) which += " of " + std::to_string(view.files);
        parts.push_back(std::move(which));
    }
    std::string text = " " + joined(parts, "  ");
    // A text too long for the row first gives up its double spacing, and is cut only if that is
    // not enough. One byte is one column in code page 437, so the size is the width.
    if (text.size() > static_cast<std::size_t>(Screen::kColumns)) text = " " + joined(parts, " ");
    if (text.size() > static_cast<std::size_t>(Screen::kColumns)) text.resize(Screen::kColumns);
    return text;
}

ProgressLine::ProgressLine(Backend& backend, const Screen& screen, Keyboard& keyboard,
                           ProgressSettings settings)
    : backend_(backend),
      screen_(screen),
      keyboard_(keyboard),
      settings_(settings),
      epoch_(Clock::now()) {
    // Nobody would see it: the screen is printed, not shown.
    if (!backend_.interactive()) settings_.shown = false;
    // The listener holds this object's address, so the destructor has to remove it before the
    // object goes.
    if (settings_.shown) keyboard_.set_pause_listener([this](bool on) { paused(on); });
}

ProgressLine::~ProgressLine() {
    if (settings_.shown) keyboard_.set_pause_listener({});
}

// The owner is settled before the flag is set, so the first Pass owns the line and a nested one
// leaves the view alone. The flag is set even for a hidden line.
ProgressLine::Pass::Pass(ProgressLine& line, std::string_view verb, std::size_t files,
                         std::string_view unit)
    : line_(line), owner_(!line.pass_) {
    if (!owner_) return;
    line_.pass_ = true;
    if (!line_.settings_.shown) return;
    line_.view_ = ProgressView{};
    line_.view_.verb = std::string(verb);
    line_.view_.files = files;
    line_.view_.unit = std::string(unit);
    line_.began_ms_ = line_.wall_ms();
    line_.paused_total_ms_ = 0;
}

ProgressLine::Pass::~Pass() {
    if (!owner_) return;
    line_.pass_ = false;
    line_.take_down();
}

// Inside a pass, the file count and the start time are kept, so the delay before the line shows
// runs from the start of the pass. A lone piece starts both afresh.
ProgressLine::Piece::Piece(ProgressLine& line, std::string_view verb, std::string_view name,
                           std::optional<std::uint64_t> total)
    : line_(line), owner_(!line.piece_) {
    if (!owner_) return;
    ProgressLine& l = line_;
    l.piece_ = true;
    // Nothing is kept for a line that is never shown: its checks cost a test and a branch.
    if (!l.settings_.shown) return;
    const std::int64_t wall = l.wall_ms();
    if (!l.pass_) {
        l.view_ = ProgressView{};
        l.began_ms_ = wall;
        l.paused_total_ms_ = 0;
    }
    l.view_.verb = std::string(verb);
    l.view_.name = std::string(name);
    l.view_.bytes = true;
    l.view_.total = total;
    l.view_.done = 0;
    // The estimate starts anew for each owning piece, on the clock that leaves pauses out.
    l.estimate_ = platform::ProgressEstimate(l.work_ms(wall));
}

ProgressLine::Piece::~Piece() {
    if (!owner_) return;
    line_.piece_ = false;
    // Until the next piece begins, a pass's line carries no byte figures, rate or time left.
    line_.view_.bytes = false;
    if (!line_.pass_) line_.take_down();
}

void ProgressLine::at_file(std::size_t index, std::string_view name) {
    slow_down();
    if (!settings_.shown) return;
    view_.file = index;
    view_.name = std::string(name);
    check(wall_ms());
}

void ProgressLine::advance(std::uint64_t done) {
    // The wait comes before the test for a hidden line, so slow checks work with the line off too.
    slow_down();
    if (!settings_.shown) return;
    view_.done = done;
    const std::int64_t wall = wall_ms();
    // Each check is recorded, even when it comes too soon to redraw, so the estimate does not
    // depend on the drawing.
    estimate_.record(work_ms(wall), done);
    check(wall);
}

void ProgressLine::slow_down() const {
    if (settings_.slow_checks_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settings_.slow_checks_ms));
    }
}

// With a delay of 500 ms, work begun at 1000 first draws at a check at 1500 or later; after a
// drawing at 1500, a check at 1700 is skipped and one at 1750 draws.
void ProgressLine::check(std::int64_t wall) {
    if (wall - began_ms_ < settings_.after_ms) return;
    if (drawn_ && wall - drawn_ms_ < kRedrawMs) return;
    draw(wall);
}

// Pauses outside a pass or piece are ignored. The notice is drawn at once, without waiting for the
// redraw interval; after the pause, the next check that is due replaces it.
void ProgressLine::paused(bool on) {
    if (!pass_ && !piece_) return;
    const std::int64_t wall = wall_ms();
    view_.paused = on;
    if (on) {
        pause_began_ms_ = wall;
        if (wall - began_ms_ >= settings_.after_ms) draw(wall);
    } else {
        // The estimate's clock leaves the pause out: the rate is the work's own.
        paused_total_ms_ += wall - pause_began_ms_;
    }
}

std::int64_t ProgressLine::wall_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch_).count();
}

void ProgressLine::draw(std::int64_t wall) {
    if (view_.bytes && !view_.paused) {
        view_.rate = estimate_.rate();
        view_.seconds_left =
            view_.total ? estimate_.seconds_left(*view_.total) : std::optional<std::int64_t>{};
    }
    const std::string text = progress_text(view_);
    std::array<Cell, Screen::kColumns> cells{};
    // The cells past the text become blanks in the line's colour, so the bar spans the whole row
    // and a shorter text leaves nothing of a longer one.
    for (std::size_t col = 0; col < cells.size(); ++col) {
        cells[col].ch =
            col < text.size() ? cp437::to_unicode(static_cast<std::uint8_t>(text[col])) : U' ';
        cells[col].attr = kLineAttribute;
    }
    backend_.set_overlay(screen_.rows(), cells);
    backend_.flush(screen_);
    drawn_ = true;
    drawn_ms_ = wall;
}

void ProgressLine::take_down() {
    // Work that ended before its line appeared costs no flush.
    if (!drawn_) return;
    drawn_ = false;
    backend_.clear_overlay();
    backend_.flush(screen_);
}

}  // namespace tuvo
