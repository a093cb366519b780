// The guard is a byte-at-a-time copy of the states of libvterm's parser, so that
// it knows, for every byte, what libvterm would take it for.
#include "command/shell/terminal_guard.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tuvo {
namespace {

constexpr char kBel = 0x07;
constexpr char kCan = 0x18;
constexpr char kSub = 0x1A;
constexpr char kEsc = 0x1B;
constexpr char kDel = 0x7F;
constexpr std::uint32_t kFirstC1 = 0x80;
constexpr std::uint32_t kLastC1 = 0x9F;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kMaxSequenceBytes = 256;

bool in_range(char byte, int first, int last) {
    auto code = static_cast<unsigned char>(byte);
    return code >= first && code <= last;
}

bool is_intermediate(char byte) {
    return in_range(byte, 0x20, 0x2F);
}
bool is_leader(char byte) {
    return in_range(byte, 0x3C, 0x3F);
}
bool is_argument(char byte) {
    return in_range(byte, '0', '9') || byte == ':' || byte == ';';
}
bool is_final(char byte) {
    return in_range(byte, 0x40, 0x7E);
}

struct ParsedSequence {
    std::string text;  // rewritten with every number capped
    int parameters = 0;
    long first_number = -1;  // -1: missing
    bool plain = true;       // no leader and no intermediates
};

ParsedSequence parse(const std::string& sequence) {
    ParsedSequence parsed;
    std::size_t i = 0;
    for (; i < sequence.size() && is_leader(sequence[i]); ++i) {
        parsed.text += sequence[i];
        parsed.plain = false;
    }
    parsed.parameters = 1;
    long number = -1;
    for (; i < sequence.size() && is_argument(sequence[i]); ++i) {
        char byte = sequence[i];
        if (byte == ':' || byte == ';') {
            if (number >= 0) parsed.text += std::to_string(number);
            if (parsed.parameters == 1) parsed.first_number = number;
            parsed.text += byte;
            ++parsed.parameters;
            number = -1;
            continue;
        }
        number = std::min(TerminalGuard::kMaxNumber, std::max(number, 0L) * 10 + (byte - '0'));
    }
    if (number >= 0) parsed.text += std::to_string(number);
    if (parsed.parameters == 1) parsed.first_number = number;
    for (; i < sequence.size(); ++i) {
        parsed.text += sequence[i];
        parsed.plain = false;
    }
    return parsed;
}

}  // namespace

void TerminalGuard::set_last_character(char ascii) {
    last_character_.assign(1, ascii);
}

void TerminalGuard::set_size(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
}

std::string TerminalGuard::take_replies() {
    std::string replies;
    replies.swap(replies_);
    return replies;
}

void TerminalGuard::pass(std::span<const char> input, std::string& out) {
    for (char byte : input)
        take(byte, out);
}

void TerminalGuard::take(char byte, std::string& out) {
    auto code = static_cast<unsigned char>(byte);
    if (state_ != State::ground || code < 0x20 || byte == kDel) end_utf8(out);
    bool dropping = state_ == State::dc_string || state_ == State::escape_in_dc_string;
    if (byte == 0 || byte == kDel) {
        if (!dropping && state_ != State::control_sequence) out += byte;
        return;
    }
    if (byte == kCan || byte == kSub) {
        state_ = State::ground;
        out += byte;
        return;
    }
    if (byte == kEsc) {
        state_ = state_ == State::os_string   ? State::escape_in_os_string
                 : state_ == State::dc_string ? State::escape_in_dc_string
                                              : State::escape;
        if (state_ != State::escape_in_dc_string) out += byte;
        return;
    }
    bool string_end = byte == kBel && (state_ == State::os_string || state_ == State::dc_string);
    if (!string_end && static_cast<unsigned char>(byte) < 0x20) {
        out += byte;  // carried out wherever it comes
        return;
    }
    switch (state_) {
        case State::escape_in_dc_string:
            if (byte == '\\') {
                state_ = State::ground;
                return;
            }
            out += kEsc;  // the escape that ends the string starts another
            state_ = State::escape;
            escape(byte, out);
            return;
        case State::escape_in_os_string:
            if (byte == '\\') {
                out += byte;
                state_ = State::ground;
                return;
            }
            state_ = State::escape;
            escape(byte, out);
            return;
        case State::escape:
            escape(byte, out);
            return;
        case State::control_sequence:
            control_sequence(byte, out);
            return;
        case State::os_string:
            if (string_end) state_ = State::ground;
            out += byte;
            return;
        case State::dc_string:
            if (string_end) state_ = State::ground;
            return;
        case State::ground:
            text(static_cast<unsigned char>(byte), out);
            return;
    }
}

// The ESC itself has gone out already; a sequence left out is ended with CAN.
void TerminalGuard::escape(char byte, std::string& out) {
    if (byte == 'P') {
        state_ = State::dc_string;
        out += kCan;
        return;
    }
    if (byte == '[') {
        state_ = State::control_sequence;
        phase_ = Phase::leader;
        sequence_.clear();
        sequence_too_long_ = false;
        return;
    }
    out += byte;
    if (byte == ']') {
        state_ = State::os_string;
    } else if (in_range(byte, 0x30, 0x7E)) {
        state_ = State::ground;  // a C1 control or an escape sequence of its own
    }
    // Intermediates and other bytes leave the escape sequence open.
}

// libvterm reads the leader, then the arguments, then the intermediates; a byte
// out of that order ends the sequence as malformed.
void TerminalGuard::control_sequence(char byte, std::string& out) {
    if (phase_ == Phase::leader && !is_leader(byte)) phase_ = Phase::arguments;
    if (phase_ == Phase::arguments && !is_argument(byte)) phase_ = Phase::intermediates;
    if (phase_ != Phase::intermediates || is_intermediate(byte)) {
        if (sequence_.size() < kMaxSequenceBytes) {
            sequence_ += byte;
        } else {
            sequence_too_long_ = true;
        }
        return;
    }
    state_ = State::ground;
    if (is_final(byte) && !sequence_too_long_) {
        finish_control_sequence(byte, out);
        return;
    }
    out += kCan;  // malformed: libvterm drops it too
}

void TerminalGuard::finish_control_sequence(char final_byte, std::string& out) {
    ParsedSequence parsed = parse(sequence_);
    if (parsed.parameters > kMaxParameters) {
        out += kCan;
        return;
    }
    if (final_byte == 't' && parsed.plain) {
        out += kCan;  // window operations: CSI 8;rows;cols t would resize libvterm's screen
        if (parsed.parameters == 1 && (parsed.first_number == 18 || parsed.first_number == 19)) {
            replies_ += "\x1b[" + std::to_string(parsed.first_number - 10) + ';' +
                        std::to_string(rows_) + ';' + std::to_string(columns_) + 't';
        }
        return;
    }
    if (final_byte == 'b' && parsed.plain) {
        out += kCan;
        long count = std::clamp(parsed.first_number, 1L, static_cast<long>(kMaxRepeat));
        for (long n = 0; n < count; ++n)
            out += last_character_;
        return;
    }
    out += '[';
    out += parsed.text;
    out += final_byte;
}

// libvterm decodes UTF-8 with more than one decoder (which one depends on the
// first byte of each run of text) and each keeps a sequence it has begun across
// controls and escape sequences; a C2 left waiting in one and an 80 to 9F given
// to it later make a C1 control. So only whole, valid sequences are passed on:
// a sequence cut short, a stray continuation byte or an invalid lead byte shows
// as U+FFFD, and a C1 control written in UTF-8 is left out.
void TerminalGuard::text(unsigned char code, std::string& out) {
    if (!utf8_.empty()) {
        if (code >= 0x80 && code < 0xC0) {
            utf8_ += static_cast<char>(code);
            if (utf8_.size() == utf8_length_) finish_utf8(out);
            return;
        }
        end_utf8(out);
    }
    if (code < 0x80) {
        emit_character(std::string(1, static_cast<char>(code)), out);
        return;
    }
    utf8_length_ = code >= 0xC2 && code <= 0xDF   ? 2
                   : code >= 0xE0 && code <= 0xEF ? 3
                   : code >= 0xF0 && code <= 0xF4 ? 4
                                                  : 0;
    if (utf8_length_ == 0) {
        emit_character(kReplacement, out);
        return;
    }
    utf8_.assign(1, static_cast<char>(code));
}

void TerminalGuard::end_utf8(std::string& out) {
    if (utf8_.empty()) return;
    utf8_.clear();
    emit_character(kReplacement, out);
}

void TerminalGuard::finish_utf8(std::string& out) {
    auto lead = static_cast<unsigned char>(utf8_[0]);
    std::uint32_t value = lead & (utf8_length_ == 2 ? 0x1F : utf8_length_ == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < utf8_.size(); ++i) {
        value = (value << 6) | (static_cast<unsigned char>(utf8_[i]) & 0x3F);
    }
    const std::uint32_t smallest = utf8_length_ == 2 ? 0x80 : utf8_length_ == 3 ? 0x800 : 0x10000;
    std::string character;
    character.swap(utf8_);
    if (value >= kFirstC1 && value <= kLastC1) return;
    bool valid = value >= smallest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    emit_character(valid ? character : std::string(kReplacement), out);
}

void TerminalGuard::emit_character(std::string_view character, std::string& out) {
    out += character;
    last_character_ = character;
}

}  // namespace tuvo
