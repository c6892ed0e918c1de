#pragma once
// A UTF-16 file given to the line reader as UTF-8, a piece at a time, so that
// its lines are cut and carried as those of a UTF-8 file are.
#include <memory>
#include <string>

#include "charset/unicode.h"
#include "platform/byte_io.h"

namespace tht {

class Utf16Source final : public ByteSource {
public:
    // `pending`: bytes already read from source, after the byte-order mark.
    Utf16Source(std::unique_ptr<ByteSource> source, Utf16Order order, std::string pending);
    std::size_t read(char* buf, std::size_t n) override;
    const std::string& name() const override { return source_->name(); }

private:
    std::unique_ptr<ByteSource> source_;
    Utf16Order order_;
    std::string in_;   // UTF-16 not decoded yet
    std::string out_;  // UTF-8 not given yet
    std::size_t given_ = 0;
    bool atEnd_ = false;
};

}  // namespace tht
