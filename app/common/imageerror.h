#pragma once
// A picture file that cannot be read: the message says why, in words a
// player can act on (the decoder's own message where there is one).

#include <stdexcept>
#include <string>

namespace morvane {

class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace morvane
