// The page-aligned buffer, from the aligned form of operator new.
#include "platform/read_buffer.h"

#include <new>

namespace tuvo::platform {
namespace {

constexpr std::align_val_t kPageAlignment{4096};

}  // namespace

ReadBuffer::ReadBuffer(std::size_t size)
    : data_(static_cast<char*>(::operator new[](size, kPageAlignment))), size_(size) {}

void ReadBuffer::Release::operator()(char* data) const {
    ::operator delete[](data, kPageAlignment);
}

}  // namespace tuvo::platform
