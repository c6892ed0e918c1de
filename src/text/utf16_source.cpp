/*
 * Turns a UTF-16 byte source into UTF-8: each read pulls 64 KiB pieces into in_, converts what it
 * can into out_, keeps unused bytes for the next piece, and hands out_ out over as many calls as
 * needed.
 */
#include "text/utf16_source.h"

#include <algorithm>
#include <cstring>

namespace tht {

// pending holds bytes already read past the mark; they are converted first.
Utf16Source::Utf16Source(std::unique_ptr<ByteSource> source, Utf16Order order, std::string pending)
    : source_(std::move(source)), order_(order), in_(std::move(pending)) {}

std::size_t Utf16Source::read(char* buf, std::size_t n) {
    constexpr std::size_t kPiece = 1 << 16;
    // A piece may yield no output, so reading goes on until some appears or the source ends.
    while (given_ == out_.size()) {
        out_.clear();
        given_ = 0;
        if (atEnd_) return 0;
        const std::size_t held = in_.size();
        in_.resize(held + kPiece);
        const std::size_t got = source_->read(in_.data() + held, kPiece);
        in_.resize(held + got);
        atEnd_ = got == 0;
        const std::size_t used = appendUtf16AsUtf8(in_, order_, atEnd_, out_);
        in_.erase(0, used);
    }
    const std::size_t count = std::min(n, out_.size() - given_);
    std::memcpy(buf, out_.data() + given_, count);
    given_ += count;
    return count;
}

}  // namespace tht
