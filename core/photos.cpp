#include "core/photos.h"

namespace morvane {

std::vector<std::string> FindPhotos(const std::string&, bool)
{
    return {};
}

} // namespace morvane
