/*
 * Finds embedded resources by a path built from type and id, and hands out their bytes in place,
 * without a copy. Strings are the exception, copied out as text.
 */
#include "platform/resources.h"

#include <QResource>

#include "platform/qt/resource_path.h"

// Type RT_STRING and id 7 give ":/contoura/RT_STRING/7".
std::string ResourcePath(std::string_view type, int id) {
    return ":/contoura/" + std::string(type) + "/" + std::to_string(id);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int id) {
    const QResource resource(QString::fromStdString(ResourcePath(type, id)));
    // Resources are embedded uncompressed, so their bytes can be handed out in place.
    if (!resource.isValid() || resource.data() == nullptr ||
        resource.compressionAlgorithm() != QResource::NoCompression) {
        return std::nullopt;
    }
    // The span outlives the local QResource because it points into the embedded data itself.
    return std::span(reinterpret_cast<const std::uint8_t*>(resource.data()),
                     static_cast<std::size_t>(resource.size()));
}

std::string LoadString(int id) {
    const auto bytes = FindResource(RT_STRING, id);
    if (!bytes) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}
